#pragma once
// XMiniLog: the smallest log the system keeps, one text file with one time-stamped
// line per call ("mm/dd/yyyy hh:nn:ss text" CR LF). The text's control bytes (below 32,
// and 127) are written escaped (platform::escapeControlChars: "\n", "\x1B"), so that no
// text breaks its entry or writes a line of its own; an empty text is an empty line,
// without a stamp. In auto-close mode the file is opened and closed around every write,
// so that nothing is held open between calls.
// Nothing is ever reported: a file that cannot be opened just loses the line.
// The file is bounded: a line that would take it past the size limit first moves it
// aside as "<name>.1" (replacing an older copy) and starts a new file.
#include <cstdint>
#include <string>
#include <string_view>

class XMiniLog {
public:
    static constexpr uint64_t kDefaultMaxSize = 4'000'000;
    // The smallest limit a setting may give (a few dozen lines).
    static constexpr uint64_t kMinMaxSize = 10'000;

    XMiniLog() = default;
    ~XMiniLog();
    XMiniLog(const XMiniLog&) = delete;
    XMiniLog& operator=(const XMiniLog&) = delete;

    // A non-empty path replaces the file name; an existing file is replaced by a new,
    // empty one, which stays open.
    void create(const std::string& path);
    void writeLine(std::string_view text);
    void close();
    // Opens for appending (creating when missing); on an existing file an empty line
    // separates this opening from the earlier content unless noBlankLine.
    void openAppend(const std::string& path, bool noBlankLine);
    bool isOpen() const { return handle >= 0; }
    // One line, opened and closed around it when the log is closed, never preceded
    // by an empty line.
    void appendLine(std::string_view text);
    void setFileName(const std::string& path) { fileName = path; }
    const std::string& getFileName() const { return fileName; }
    void setAutoClose(bool on) { autoClose = on; }
    // Bytes the file may hold; 0 leaves it unbounded.
    void setMaxSize(uint64_t bytes) { maxSize = bytes; }
    uint64_t getMaxSize() const { return maxSize; }
    // A size setting as a limit: a value below kMinMaxSize is raised to it.
    static uint64_t limitFromSetting(long value);

private:
    int handle = -1;
    std::string fileName;
    bool autoClose = false;
    uint64_t maxSize = kDefaultMaxSize;

    void keepWithinLimit(uint64_t adding);
};
