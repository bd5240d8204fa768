/*
 * Reads one table row from an object string. ObjectString::tableBody checks the class tag and
 * splits the body into keys. recordData and cd then parse their own values, c keeps its text, and
 * any other key is skipped.
 */
#include "reports/core/Tablerecord.h"

#include "reports/core/Objectstring.h"
#include "reports/core/Qvrconsts.h"

namespace qv::reports {

TableRecord::~TableRecord() = default;

void TableRecord::fromString(const std::string& text) {
    XMap map;
    if (!ObjectString::tableBody(text, kTagTableRecord, map)) return;
    for (const auto& [key, value] : map.entries) {
        if (key == "recordData") {
            recordData.fromString(value);
        } else if (key == "c") {
            c = value;
        } else if (key == "cd") {
            cd.fromString(value);
        }
    }
}

} // namespace qv::reports
