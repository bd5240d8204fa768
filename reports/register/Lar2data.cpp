/*
 * Reads the newer HMDA register's object string into LAR2Data. A constant table pairs each key
 * with the member it fills, four as single texts and thirty-four as lists, and fromString hands
 * the text, the register's tag and that table to the shared ObjectString reader.
 */
#include "reports/register/Lar2data.h"

#include "reports/core/Objectstring.h"
#include "reports/core/Qvrconsts.h"

namespace qv::reports {

namespace {
// Keys match the member names letter for letter. Each list holds one column for all applications,
// so a register row exists only as the same index across the lists, and PrintLAR2 counts rows by
// nAppId alone. A new column needs a member, an entry here and a cell in PrintLAR2::printBody.
constexpr ObjectString::Field<LAR2Data> kFields[] = {
    ObjectString::text("bankName", &LAR2Data::bankName),
    ObjectString::text("startDate", &LAR2Data::startDate),
    ObjectString::text("endDate", &LAR2Data::endDate),
    ObjectString::text("mode", &LAR2Data::mode),
    ObjectString::list("nAppId", &LAR2Data::nAppId),
    ObjectString::list("dtAppRcvd", &LAR2Data::dtAppRcvd),
    ObjectString::list("cLnTyp", &LAR2Data::cLnTyp),
    ObjectString::list("cPropTyp", &LAR2Data::cPropTyp),
    ObjectString::list("cPurp", &LAR2Data::cPurp),
    ObjectString::list("cOwnOcc", &LAR2Data::cOwnOcc),
    ObjectString::list("nRqAmt", &LAR2Data::nRqAmt),
    ObjectString::list("cPreappr", &LAR2Data::cPreappr),
    ObjectString::list("cActTaken", &LAR2Data::cActTaken),
    ObjectString::list("dtAction", &LAR2Data::dtAction),
    ObjectString::list("cMSA", &LAR2Data::cMSA),
    ObjectString::list("cSt", &LAR2Data::cSt),
    ObjectString::list("cCntyCd", &LAR2Data::cCntyCd),
    ObjectString::list("cCensusTr", &LAR2Data::cCensusTr),
    ObjectString::list("cAtEth", &LAR2Data::cAtEth),
    ObjectString::list("cCoatEth", &LAR2Data::cCoatEth),
    ObjectString::list("cAtRc", &LAR2Data::cAtRc),
    ObjectString::list("cAtRc2", &LAR2Data::cAtRc2),
    ObjectString::list("cAtRc3", &LAR2Data::cAtRc3),
    ObjectString::list("cAtRc4", &LAR2Data::cAtRc4),
    ObjectString::list("cAtRc5", &LAR2Data::cAtRc5),
    ObjectString::list("cCoatRc", &LAR2Data::cCoatRc),
    ObjectString::list("cCoatRc2", &LAR2Data::cCoatRc2),
    ObjectString::list("cCoatRc3", &LAR2Data::cCoatRc3),
    ObjectString::list("cCoatRc4", &LAR2Data::cCoatRc4),
    ObjectString::list("cCoatRc5", &LAR2Data::cCoatRc5),
    ObjectString::list("cAtGdr", &LAR2Data::cAtGdr),
    ObjectString::list("cCoatGdr", &LAR2Data::cCoatGdr),
    ObjectString::list("nIncome", &LAR2Data::nIncome),
    ObjectString::list("cPurchTyp", &LAR2Data::cPurchTyp),
    ObjectString::list("dclnRsn", &LAR2Data::dclnRsn),
    ObjectString::list("cRateSpread", &LAR2Data::cRateSpread),
    ObjectString::list("cHOEPA", &LAR2Data::cHOEPA),
    ObjectString::list("cLien", &LAR2Data::cLien),
};
} // namespace

LAR2Data::LAR2Data() = default;

LAR2Data::~LAR2Data() = default;

// Returns nothing, so callers cannot tell a missing tag from an empty register.
void LAR2Data::fromString(const std::string& text) {
    ObjectString::readObject(text, kTagNewLoanApplicationRegister, "a", *this, kFields);
}

} // namespace qv::reports
