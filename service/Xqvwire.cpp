/*
 * Implements the shared wire format. XQVWireReader walks a view of received bytes with one cursor;
 * each read advances pos_ and clamps counts to the bytes that remain. XQVWireWriter appends lines,
 * numbers and sections to one string, which take() moves out. The two fileNames methods mirror
 * each other: the reader's test for a second name works because the writer sends that line only
 * when the name is not empty.
 */
#include "service/Xqvwire.h"

#include <algorithm>
#include <climits>

#include "platform/vcl/Messages.h"

int xqvNumber(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return 0;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        value = value * 10 + (text[i] - '0');
        // Letting the value reach INT_MAX + 1 admits "-2147483648" before negation and stops a
        // long run of digits from overflowing; "2147483648" passes here but fails the final range
        // check.
        if (value > static_cast<long long>(INT_MAX) + 1) return 0;
    }
    if (negative) value = -value;
    return value < INT_MIN || value > INT_MAX ? 0 : static_cast<int>(value);
}

std::string_view XQVWireReader::lineView(size_t limit, bool& ended) {
    const size_t start = pos_;
    const size_t span = std::min(limit, remaining());
    const size_t cr = bytes_.substr(start, span).find('\r');
    const size_t len = cr == std::string_view::npos ? span : cr;
    pos_ = start + len;
    ended = false;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\r') {
        ended = true;
        ++pos_;
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    } else if (len == limit && pos_ < bytes_.size()) {
        ended = true;
    }
    return bytes_.substr(start, len);
}

std::string XQVWireReader::line(size_t limit) {
    bool ended = false;
    return std::string(lineView(limit, ended));
}

void XQVWireReader::lines(int count, std::vector<std::string>& out, bool runMessages) {
    // Every line read takes at least one byte, so the bytes bound the loop, not the count.
    for (int i = 0; i < count && !atEnd(); ++i) {
        out.push_back(line());
        if (runMessages) platform::processMessages();
    }
}

bool XQVWireReader::fileNames(int dataLength, size_t limit, std::string& fileName1, std::string& fileName2) {
    fileName1 = line(limit);
    fileName2.clear();
    if (fileName1.empty()) return false;
    // The writers send the second line only for a second name; without one the data
    // follow at once, and a data block may itself begin like a line.
    if (remaining() > static_cast<size_t>(std::max(dataLength, 0))) fileName2 = line(limit);
    return true;
}

void XQVWireReader::data(int& dataLength, std::string& out) {
    // A length of 100 with 40 bytes left takes 40 and writes 40 back, so the caller sees the
    // shortfall.
    const size_t n = dataLength <= 0 ? 0 : std::min(static_cast<size_t>(dataLength), remaining());
    out.assign(bytes_.substr(pos_, n));
    pos_ += n;
    dataLength = static_cast<int>(n);
}

void XQVWireWriter::line(std::string_view text) {
    out_.append(text);
    out_.append("\r\n");
}

void XQVWireWriter::lines(const std::vector<std::string>& texts) {
    number(static_cast<long long>(texts.size()));
    for (const auto& t : texts)
        line(t);
}

void XQVWireWriter::fileNames(const std::string& fileName1, const std::string& fileName2) {
    if (fileName1.empty()) {
        line({});
        return;
    }
    line(fileName1);
    if (!fileName2.empty()) line(fileName2);
}

void XQVWireWriter::dataSection(int dataLength, const std::string& data, const std::string* fileName1,
                                const std::string* fileName2) {
    const size_t n = dataLength <= 0 ? 0 : std::min(static_cast<size_t>(dataLength), data.size());
    number(static_cast<long long>(n));
    // fileName2 is dereferenced whenever fileName1 is given; the public overloads pass both or
    // neither.
    if (fileName1) fileNames(*fileName1, *fileName2);
    out_.append(data, 0, n);
}

void XQVWireWriter::dataSection(int dataLength, const std::string& data, const std::string& fileName1,
                                const std::string& fileName2) {
    dataSection(dataLength, data, &fileName1, &fileName2);
}

void XQVWireWriter::dataSection(int dataLength, const std::string& data) {
    dataSection(dataLength, data, nullptr, nullptr);
}
