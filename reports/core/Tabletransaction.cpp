/*
 * Reads a table from an object string. Each "records" element becomes its own TableRecord, and
 * justification codes are padded so that every key flag has one.
 */
#include "reports/core/Tabletransaction.h"

#include "reports/core/Objectstring.h"
#include "reports/core/Qvrconsts.h"

namespace qv::reports {

TableTransaction::~TableTransaction() = default;

void TableTransaction::fromString(const std::string& text) {
    XMap map;
    if (!ObjectString::tableBody(text, kTagTableTransaction, map)) return;
    for (const auto& [key, value] : map.entries) {
        if (key == "tableName") {
            tableName = value;
        } else if (key == "defaultRow") {
            defaultRow = value;
        } else if (key == "records") {
            // A repeated "records" key replaces the rows read so far instead of adding to them.
            records.clear();
            for (const std::string& element : XVector(value).items) {
                auto record = std::make_unique<TableRecord>();
                record->fromString(element);
                records.push_back(std::move(record));
            }
        } else if (key == "fields") {
            fields = XVector(value).items;
        } else if (key == "keyFlags") {
            keyFlags = XVector(value).items;
        } else if (key == "just") {
            just.fromString(value);
        }
    }
    // Pads with "L" after all keys are read, so the order of the keys does not matter. With 3 key
    // flags and 1 code, "L" is added twice.
    while (just.items.size() < keyFlags.size())
        just.add("L");
}

} // namespace qv::reports
