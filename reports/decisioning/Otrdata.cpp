/*
 * Reads the override tracking report from a tagged object string: first the header texts through
 * the kFields table, then each "dataRow_" entry of the same object's body into a numbered table
 * row or the total row.
 */
#include "reports/decisioning/Otrdata.h"

#include "reports/core/Objectstring.h"
#include "xlib/Reputil.h"

namespace qv::reports {

namespace {
constexpr char kTagOverrideTracking[] = "<>OverrideTracking<>";
constexpr std::string_view kRowKey = "dataRow_";
constexpr size_t kMaxSuffix = 50;

constexpr ObjectString::Field<OTRData> kFields[] = {
    ObjectString::text("bankName", &OTRData::bankName),
    ObjectString::text("startDate", &OTRData::startDate),
    ObjectString::text("endDate", &OTRData::endDate),
    ObjectString::text("desc", &OTRData::desc),
    ObjectString::text("product", &OTRData::product),
    ObjectString::text("reportRegion", &OTRData::reportRegion),
    ObjectString::text("mode", &OTRData::mode),
};
} // namespace

OTRData::OTRData() = default;

OTRData::~OTRData() = default;

void OTRData::fromString(const std::string& text) {
    // When the header read fails, the body is not scanned, so the rows keep what they already
    // held.
    if (!ObjectString::readObject(text, kTagOverrideTracking, "a", *this, kFields)) return;
    const RepUtil util;
    for (const auto& [key, value] : ObjectString::body(text, kTagOverrideTracking).entries) {
        if (key.compare(0, kRowKey.size(), kRowKey) != 0) continue;
        // The suffix is capped at kMaxSuffix characters; "dataRow_12" gives "12".
        const std::string suffix = key.substr(kRowKey.size(), kMaxSuffix);
        if (suffix == "Total") {
            totalRow.fromString(value);
            continue;
        }
        // The -1 fallback puts an unreadable suffix below zero, so the range check drops it; it
        // drops "dataRow_75" too, since 75 is not below kRows.
        const int row = util.strToIntDef(suffix, -1);
        if (row >= 0 && static_cast<size_t>(row) < kRows) rows[static_cast<size_t>(row)].fromString(value);
    }
}

} // namespace qv::reports
