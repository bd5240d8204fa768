#pragma once
// TableTransaction: a table in report data, read from a "<>TableTransaction<>" object
// string: name, default row, key flags and column names, one TableRecord per row, and
// one justification code per column.
#include <memory>
#include <string>
#include <vector>

#include "reports/core/Tablerecord.h"
#include "xlib/Xvector.h"

namespace qv::reports {

class TableTransaction {
public:
    std::string tableName;
    std::string defaultRow;
    std::vector<std::string> keyFlags;
    std::vector<std::string> fields;
    std::vector<std::unique_ptr<TableRecord>> records;
    XVector just;

    TableTransaction() = default;
    ~TableTransaction();

    // Fills the members from an object string. "null" changes nothing; a text with
    // another class tag changes nothing and is reported (standard output, mini log).
    // Afterwards `just` holds at least one code per key flag ("L" where none came).
    void fromString(const std::string& text);
};

} // namespace qv::reports
