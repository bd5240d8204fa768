/*
 * Turns a table object string into one column list per field, so a caller can read it cell by
 * cell. The constructor builds the columns, the destructor empties them, and item reads one cell
 * by column and record index.
 */
#include "reports/customer/Tttovecs.h"

#include "xlib/Xmap.h"

namespace qv::reports {

namespace {
// What a record without map data shows for a field its value list does not reach.
const char* const kMissing = "***";
} // namespace

TTToVecs::TTToVecs(const std::string& text) {
    build(text);
}

TTToVecs::~TTToVecs() {
    clear();
}

void TTToVecs::build(const std::string& text) {
    if (!text.empty() && text[0] == '<') table.fromString(text);
    columns.assign(table.fields.size(), XVector());
    for (const auto& record : table.records) {
        // A record with any recordData entry is read by field name for every field. Otherwise its
        // value list is read by position: with three fields and two values, the third column gets
        // "***", so every column still gains one item per record.
        const bool byName = record->recordData.count() > 0;
        for (size_t k = 0; k < table.fields.size(); ++k) {
            if (byName)
                columns[k].add(record->recordData.get(table.fields[k]));
            else
                columns[k].add(k < record->cd.items.size() ? record->cd.items[k] : kMissing);
        }
    }
}

void TTToVecs::clear() {
    columns.clear();
}

std::string TTToVecs::item(size_t column, size_t record) const {
    if (column >= columns.size() || record >= columns[column].items.size()) return {};
    return columns[column].items[record];
}

} // namespace qv::reports
