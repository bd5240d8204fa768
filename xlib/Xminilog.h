#pragma once
// XMiniLog: the smallest log the system keeps, one text file with one time-stamped
// line per call ("mm/dd/yyyy hh:nn:ss text" CR LF). In auto-close mode the file is
// opened and closed around every write, so that nothing is held open between calls.
// Nothing is ever reported: a file that cannot be opened just loses the line.
#include <string>
#include <string_view>

class XMiniLog {
public:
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

private:
    int handle = -1;
    std::string fileName;
    bool autoClose = false;
};
