/*
 * Reads the input of the override report. One field table pairs each object string key with an
 * OverrideData text or list member. clearLists and fromString both walk that table, so a key added
 * there is cleared and parsed alike. The six per-user total maps are not in the table; the report
 * fills them while it prints.
 */
#include "reports/status/Overridedata.h"

#include <string>

#include "reports/core/Objectstring.h"

namespace qv::reports {

namespace {
constexpr char kTagOverrideData[] = "<>OverrideData<>";
// Six texts, then thirteen lists. Each key matches its member's name.
constexpr ObjectString::Field<OverrideData> kFields[] = {
    ObjectString::text("bankName", &OverrideData::bankName),
    ObjectString::text("startDate", &OverrideData::startDate),
    ObjectString::text("endDate", &OverrideData::endDate),
    ObjectString::text("reportRegion", &OverrideData::reportRegion),
    ObjectString::text("sortBy", &OverrideData::sortBy),
    ObjectString::text("mode", &OverrideData::mode),
    ObjectString::list("branch", &OverrideData::branch),
    ObjectString::list("productType", &OverrideData::productType),
    ObjectString::list("appId", &OverrideData::appId),
    ObjectString::list("lName", &OverrideData::lName),
    ObjectString::list("fName", &OverrideData::fName),
    ObjectString::list("amt", &OverrideData::amt),
    ObjectString::list("date", &OverrideData::date),
    ObjectString::list("appEnt", &OverrideData::appEnt),
    ObjectString::list("decision", &OverrideData::decision),
    ObjectString::list("status", &OverrideData::status),
    ObjectString::list("reason", &OverrideData::reason),
    ObjectString::list("userId", &OverrideData::userId),
    ObjectString::list("score", &OverrideData::score),
};
} // namespace

// Clearing at construction gives every column list a known empty start before fromString runs.
OverrideData::OverrideData() {
    clearLists();
}

OverrideData::~OverrideData() = default;

void OverrideData::clearLists() {
    ObjectString::clearLists(*this, kFields);
}

void OverrideData::fromString(const std::string& text) {
    // Fields whose keys are absent from the text keep whatever they held before.
    ObjectString::readObject(text, kTagOverrideData, "an", *this, kFields);
}

} // namespace qv::reports
