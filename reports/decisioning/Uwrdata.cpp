/*
 * Fills UWRData from a tagged object string in two passes. The field table covers the texts, the
 * lists and the classification map. The trades entry is then read on its own, because it carries
 * one nested table object string. fromString returns false when readObject does, and true
 * otherwise.
 */
#include "reports/decisioning/Uwrdata.h"

#include "reports/core/Objectstring.h"
#include "reports/core/Reportlog.h"

namespace qv::reports {

namespace {
constexpr char kTagUnderwritersWorksheet[] = "<>UnderwritersWorksheet<>";
constexpr ObjectString::Field<UWRData> kFields[] = {
    ObjectString::text("bankName", &UWRData::bankName),
    ObjectString::text("startDate", &UWRData::startDate),
    ObjectString::text("endDate", &UWRData::endDate),
    ObjectString::text("mode", &UWRData::mode),
    ObjectString::list("borrowers", &UWRData::borrowers),
    ObjectString::map("classificationData", &UWRData::classificationData),
    ObjectString::list("collateral", &UWRData::collateral),
    ObjectString::list("fees", &UWRData::fees),
    ObjectString::list("disbursements", &UWRData::disbursements),
    ObjectString::list("payments", &UWRData::payments),
    ObjectString::list("comments", &UWRData::comments),
    ObjectString::list("reasons", &UWRData::reasons),
    ObjectString::list("requirements", &UWRData::requirements),
};
} // namespace

UWRData::UWRData() = default;

UWRData::~UWRData() = default;

bool UWRData::fromString(const std::string& text) {
    // A false result from readObject ends here, before trades is looked at.
    if (!ObjectString::readObject(text, kTagUnderwritersWorksheet, "an", *this, kFields)) return false;
    // The debts arrive as a list holding one table object string; any other count of
    // items leaves the table as it was.
    const XMap body = ObjectString::body(text, kTagUnderwritersWorksheet);
    // A text with no trades key leaves the table as it was and logs nothing.
    const auto trades = body.entries.find("trades");
    if (trades != body.entries.end()) {
        const XVector items(trades->second);
        // Two items, for example, log "trades left out: 2 tables where one is expected", and the
        // result is still true.
        if (items.items.size() == 1)
            this->trades.fromString(items.items[0]);
        else
            logDataNotice("UnderwritersWorksheet: trades left out: " + std::to_string(items.items.size()) +
                          " tables where one is expected");
    }
    return true;
}

} // namespace qv::reports
