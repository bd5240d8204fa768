/*
 * Reads the input of the application status summary. A fixed field table pairs each key of the
 * object string with one text or list member of ASRData. fromString passes the text, the summary
 * tag and that table to ObjectString::readObject, which does the parsing.
 */
#include "reports/status/Asrdata.h"

#include <string>

#include "reports/core/Objectstring.h"

namespace qv::reports {

namespace {
constexpr char kTagAppStatusSummary[] = "<>AppStatusSummary<>";
// The four header texts come first, then the thirteen lists in the same order as the report's
// columns.
constexpr ObjectString::Field<ASRData> kFields[] = {
    ObjectString::text("bankName", &ASRData::bankName),
    ObjectString::text("startDate", &ASRData::startDate),
    ObjectString::text("endDate", &ASRData::endDate),
    ObjectString::text("mode", &ASRData::mode),
    ObjectString::list("days", &ASRData::days),
    ObjectString::list("incomplete", &ASRData::incomplete),
    ObjectString::list("imported", &ASRData::imported),
    ObjectString::list("verify", &ASRData::verify),
    ObjectString::list("decline", &ASRData::decline),
    ObjectString::list("approve", &ASRData::approve),
    ObjectString::list("review", &ASRData::review),
    ObjectString::list("finalReview", &ASRData::finalReview),
    ObjectString::list("close", &ASRData::close),
    ObjectString::list("fund", &ASRData::fund),
    ObjectString::list("book", &ASRData::book),
    ObjectString::list("file", &ASRData::file),
    ObjectString::list("total", &ASRData::total),
};
} // namespace

// Defaulted: mode starts as "c" from its member initializer, and there is no clearLists step here.
ASRData::ASRData() = default;

ASRData::~ASRData() = default;

void ASRData::fromString(const std::string& text) {
    // Reads under the "<>AppStatusSummary<>" tag only.
    ObjectString::readObject(text, kTagAppStatusSummary, "a", *this, kFields);
}

} // namespace qv::reports
