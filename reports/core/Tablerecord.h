#pragma once
// TableRecord: one row of a table in report data, read from a "<>TableRecord<>"
// object string: its values by column name (recordData) and by position (cd).
#include <string>

#include "xlib/Xmap.h"
#include "xlib/Xvector.h"

namespace qv::reports {

class TableRecord {
public:
    std::string c;
    XMap recordData;
    XVector cd;

    TableRecord() = default;
    ~TableRecord();

    // Fills the members from an object string. "null" changes nothing; a text with
    // another class tag changes nothing and is reported (standard output, mini log).
    void fromString(const std::string& text);
};

} // namespace qv::reports
