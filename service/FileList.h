#pragma once
// FileList: the names of the files that match a file-name mask, oldest first. The
// service's main window kept two hidden lists of this kind, for the request and the
// response log files.
//
// The mask is a folder and a name pattern ("/var/log/qv/Req*.TXT"; "\" reads as
// "/"). Only the last component may hold wildcards: "*" any run of characters, "?"
// one character, letters matched without regard to case. Only regular files count:
// no folders, no links to folders, no hidden (dot) files.
#include <string>
#include <vector>

class FileList {
public:
    std::string getFileNameMask() const { return fileNameMask; }
    // Stores the mask; the list keeps its items until updateFileList.
    void setFileNameMask(const std::string& mask) { fileNameMask = mask; }
    // Rebuilds the items: bare names ordered by modification time, oldest first, then by
    // name (case folded, then byte order). A folder that cannot be read gives no items.
    void updateFileList();
    const std::vector<std::string>& items() const { return items_; }
    // Puts the items in name order (case folded, then byte order).
    void sortByName();

    // Whether `name` matches `pattern` ("*", "?", letters without regard to case).
    static bool matches(const std::string& pattern, const std::string& name);

private:
    std::string fileNameMask;
    std::vector<std::string> items_;
};
