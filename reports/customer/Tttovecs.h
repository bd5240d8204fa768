#pragma once
// TTToVecs: a table the host sends as a "<>TableTransaction<>" object string, laid out
// column by column (one list per field, one item per record), so the summary sheet can
// print it row by row into the stops a section set (PrintBSK::printTTHeader, printTTLines).
#include <cstddef>
#include <string>
#include <vector>

#include "reports/core/Tabletransaction.h"
#include "xlib/Xvector.h"

namespace qv::reports {

class TTToVecs {
public:
    // Every column holds exactly one item per record, in record order.
    std::vector<XVector> columns;
    TableTransaction table;

    explicit TTToVecs(const std::string& text);
    ~TTToVecs();
    TTToVecs(const TTToVecs&) = delete;
    TTToVecs& operator=(const TTToVecs&) = delete;

    // Parses a table text ("<" first; any other text, "null" or empty, leaves the table
    // empty) and fills the columns. A record without recordData entries reads its value
    // list by position; a position past its end reads "***".
    void build(const std::string& text);
    void clear();

    const std::vector<std::string>& fieldNames() const { return table.fields; }
    size_t fieldCount() const { return table.fields.size(); }
    size_t recordCount() const { return table.records.size(); }
    // Column k's value for record i; empty past either end.
    std::string item(size_t column, size_t record) const;
};

} // namespace qv::reports
