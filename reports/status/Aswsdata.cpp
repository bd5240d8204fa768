/*
 * Reads the scored status input. It reuses AppStatusData's field table with one extra "score" list
 * appended, so clearing and parsing both walk the same combined table.
 */
#include "reports/status/Aswsdata.h"

#include <vector>

#include "platform/vcl/NoDestructor.h"
#include "reports/core/Objectstring.h"
#include "reports/core/Qvrconsts.h"

namespace qv::reports {

namespace {
const std::vector<ObjectString::Field<ASwSData>>& withScoreFields() {
    // Built on the first call as a function-local static, then reused by every later call.
    static const platform::NoDestructor<std::vector<ObjectString::Field<ASwSData>>> table(
        ObjectString::extend<ASwSData>(AppStatusData::fields(),
                                       {ObjectString::list("score", &ASwSData::score)}));
    return *table;
}
} // namespace

ASwSData::ASwSData() {
    // Clearing at construction gives every row list an empty start before any fromString call.
    clearLists();
}

ASwSData::~ASwSData() = default;

void ASwSData::clearLists() {
    ObjectString::clearLists(*this, withScoreFields());
}

void ASwSData::fromString(const std::string& text) {
    ObjectString::readObject(text, kTagAppStatusDataWithScore, "an", *this, withScoreFields());
}

} // namespace qv::reports
