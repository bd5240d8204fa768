#pragma once
// What requests and responses share on the wire: lines ended by CR LF, decimal
// numbers, a list of lines after its count, the file-name section and the data bytes.
// Nothing is escaped: a text never holds a CR, which would end its line.
//
// The reader trusts nothing it reads: counts and lengths are checked against the
// bytes present before anything is kept, so a hostile count costs no memory.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The server's line limits; the client reads its lines whole.
inline constexpr size_t xqvNoLimit = std::string_view::npos;
inline constexpr size_t xqvOpCodeLimit = 200;
inline constexpr size_t xqvNumberLimit = 20; // parameter count and data length
inline constexpr size_t xqvFileNameLimit = 80;

// A whole decimal number (an optional sign, then digits only) within 32 bits;
// anything else is 0.
int xqvNumber(std::string_view text);

class XQVWireReader {
public:
    explicit XQVWireReader(std::string_view bytes) : bytes_(bytes) {}

    // The next line: up to the next CR, which is consumed with an LF directly after
    // it; a bare LF is part of the line; at the end of the bytes the rest is the line.
    // A line that reaches `limit` characters before its CR ends there, and the next
    // read starts right after them (a CR right there still ends this line).
    std::string line(size_t limit = xqvNoLimit);
    int number(size_t limit = xqvNoLimit) { return xqvNumber(line(limit)); }
    // The same line as a view into the bytes, copying nothing. ended: the line ended
    // before the bytes did (by its CR, or at its limit with bytes after it).
    std::string_view lineView(size_t limit, bool& ended);
    // Up to `count` lines (none for 0 or less), fewer when the bytes end first.
    // With runMessages the message loop runs after each line.
    void lines(int count, std::vector<std::string>& out, bool runMessages = false);
    // The file-name section. An empty first line names no file (false). A second
    // name is read only when more bytes remain than the data length announces.
    bool fileNames(int dataLength, size_t limit, std::string& fileName1, std::string& fileName2);
    // The data bytes: none for a length of 0 or less, at most the bytes present;
    // dataLength is set to the number taken.
    void data(int& dataLength, std::string& out);

    size_t position() const { return pos_; }
    size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ >= bytes_.size(); }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

class XQVWireWriter {
public:
    void line(std::string_view text);
    void number(long long value) { line(std::to_string(value)); }
    // The count, then each line.
    void lines(const std::vector<std::string>& texts);
    // One empty line when fileName1 is empty; else fileName1's line and, when not
    // empty, fileName2's line.
    void fileNames(const std::string& fileName1, const std::string& fileName2);
    // The data-length line, the file-name section and the data bytes. The announced
    // length is dataLength, but never below 0 nor beyond the bytes held, so the
    // length line always matches the bytes that follow.
    void dataSection(int dataLength, const std::string& data, const std::string& fileName1,
                     const std::string& fileName2);
    // The same without the file-name section (the response log file).
    void dataSection(int dataLength, const std::string& data);

    const std::string& bytes() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
    void dataSection(int dataLength, const std::string& data, const std::string* fileName1,
                     const std::string* fileName2);
};
