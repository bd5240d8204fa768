/*
 * Reads the older HMDA register's object string into LARData: a constant table pairs two text keys
 * and eighteen list keys with their members, and fromString passes it, with this file's own tag,
 * to the shared reader.
 */
#include "reports/register/Lardata.h"

#include "reports/core/Objectstring.h"

namespace qv::reports {

namespace {
// Kept local here, while the newer register's tag comes from Qvrconsts.h.
constexpr char kTagLoanApplicationRegister[] = "<>LoanApplicationRegister<>";
// There are no period keys: LARData has no start or end date, so PrintLAR prints no reporting
// period.
constexpr ObjectString::Field<LARData> kFields[] = {
    ObjectString::text("bankName", &LARData::bankName),
    ObjectString::text("mode", &LARData::mode),
    ObjectString::list("appID", &LARData::appID),
    ObjectString::list("appRcvDt", &LARData::appRcvDt),
    ObjectString::list("loanType", &LARData::loanType),
    ObjectString::list("purpose", &LARData::purpose),
    ObjectString::list("ownerOcc", &LARData::ownerOcc),
    ObjectString::list("loanAmt", &LARData::loanAmt),
    ObjectString::list("actionTaken", &LARData::actionTaken),
    ObjectString::list("dtActionTaken", &LARData::dtActionTaken),
    ObjectString::list("msaCode", &LARData::msaCode),
    ObjectString::list("stateCode", &LARData::stateCode),
    ObjectString::list("countyCode", &LARData::countyCode),
    ObjectString::list("censusTNum", &LARData::censusTNum),
    ObjectString::list("raceApp", &LARData::raceApp),
    ObjectString::list("raceCoApp", &LARData::raceCoApp),
    ObjectString::list("sexApp", &LARData::sexApp),
    ObjectString::list("sexCoApp", &LARData::sexCoApp),
    ObjectString::list("gaIncome", &LARData::gaIncome),
    ObjectString::list("purchasedBy", &LARData::purchasedBy),
};
} // namespace

LARData::LARData() = default;

LARData::~LARData() = default;

void LARData::fromString(const std::string& text) {
    // Returns nothing, unlike UWRData's reader, whose false marks a missing tag.
    ObjectString::readObject(text, kTagLoanApplicationRegister, "a", *this, kFields);
}

} // namespace qv::reports
