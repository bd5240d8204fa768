#pragma once
// HTFile: a small key/value dump file backed by an XMap, used to dump one letter's
// fields for diagnosis.
#include <memory>
#include <string>

#include "xlib/Xmap.h"
#include "xlib/Xvector.h"

class HTFile {
public:
    HTFile();
    ~HTFile();
    HTFile(const HTFile&) = delete;
    HTFile& operator=(const HTFile&) = delete;

    XMap& entries() { return *map_; }

    // Replaces fileName with one line per entry in key order: "key = value" (or
    // "key=value" when compact; value first when valueFirst), each ended by CR LF.
    // True when the file was created. The file is made with mode 0600: it holds
    // borrower data.
    bool save(const std::string& fileName, bool compact, bool valueFirst);

private:
    std::unique_ptr<XMap> map_;
    // Two lists the dump file has always carried; nothing fills them.
    std::unique_ptr<XVector> listA_, listB_;
};
