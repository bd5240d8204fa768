/*
 * Reads the loan minutes object string through a key-to-member table. The same table is used to
 * empty the row lists. columns() returns the twelve row lists as an array in its own fixed order,
 * so callers can walk them by index.
 */
#include "reports/decisioning/Loanmindata.h"

#include "reports/core/Objectstring.h"

namespace qv::reports {

namespace {
constexpr char kTagLoanMinutesData[] = "<>LoanMinutesData<>";
// Seven report texts and twelve row lists, each key spelled like its member. readObject and
// clearLists both work from this table, so a list missing here is neither read nor cleared.
constexpr ObjectString::Field<LoanMinData> kFields[] = {
    ObjectString::text("bankName", &LoanMinData::bankName),
    ObjectString::text("startDate", &LoanMinData::startDate),
    ObjectString::text("endDate", &LoanMinData::endDate),
    ObjectString::text("sortBy", &LoanMinData::sortBy),
    ObjectString::text("reportRegion", &LoanMinData::reportRegion),
    ObjectString::text("product", &LoanMinData::product),
    ObjectString::text("mode", &LoanMinData::mode),
    ObjectString::list("appId", &LoanMinData::appId),
    ObjectString::list("lName", &LoanMinData::lName),
    ObjectString::list("fName", &LoanMinData::fName),
    ObjectString::list("branch", &LoanMinData::branch),
    ObjectString::list("productType", &LoanMinData::productType),
    ObjectString::list("date", &LoanMinData::date),
    ObjectString::list("amt", &LoanMinData::amt),
    ObjectString::list("intRate", &LoanMinData::intRate),
    ObjectString::list("loanPurpose", &LoanMinData::loanPurpose),
    ObjectString::list("prmClCode", &LoanMinData::prmClCode),
    ObjectString::list("status", &LoanMinData::status),
    ObjectString::list("undrWriter", &LoanMinData::undrWriter),
};
} // namespace

LoanMinData::LoanMinData() = default;

LoanMinData::~LoanMinData() = default;

// The order here is not the table's order. Index 5 is amt and 6 is date, though "date" precedes
// "amt" in kFields, and status comes at 7, before intRate. Code that picks a column by number must
// follow this array.
std::array<XVector*, LoanMinData::kColumns> LoanMinData::columns() {
    return {&appId, &lName,  &fName,   &branch,      &productType, &amt,
            &date,  &status, &intRate, &loanPurpose, &prmClCode,   &undrWriter};
}

// Works from the same table as fromString, so it covers exactly the lists the reader can fill.
void LoanMinData::clearLists() {
    ObjectString::clearLists(*this, kFields);
}

void LoanMinData::fromString(const std::string& text) {
    // Keys the text carries replace their members; absent keys leave earlier values in place.
    ObjectString::readObject(text, kTagLoanMinutesData, "a", *this, kFields);
}

} // namespace qv::reports
