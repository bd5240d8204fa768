/*
 * Reads a boarding data sheet's object string into BDSData through a table of fields. The table
 * ties each name in the string to one member, so a new field is one row in kFields and fromString
 * needs no change.
 */
#include "reports/boarding/Bdsdata.h"

#include "reports/core/Objectstring.h"
#include "reports/core/Qvrconsts.h"

namespace qv::reports {

namespace {
using O = ObjectString;
// Each row pairs a name used in the object string with the member it fills and the kind of value
// it holds: a text, a list or a map. A name the string carries but no row lists fills no member.
constexpr O::Field<BDSData> kFields[] = {
    O::text("bankName", &BDSData::bankName),
    O::text("startDate", &BDSData::startDate),
    O::text("endDate", &BDSData::endDate),
    O::text("mode", &BDSData::mode),
    O::list("borrowers", &BDSData::borrowers),
    O::map("classificationData", &BDSData::classificationData),
    O::list("collateral", &BDSData::collateral),
    O::list("fees", &BDSData::fees),
    O::list("disbursements", &BDSData::disbursements),
    O::list("payments", &BDSData::payments),
    O::list("comments", &BDSData::comments),
    O::list("reasons", &BDSData::reasons),
    O::list("stipulations", &BDSData::stipulations),
    O::map("contractData", &BDSData::contractData),
};
} // namespace

BDSData::BDSData() = default;

BDSData::~BDSData() = default;

// The class tag and the table go to readObject together, so this one call does both the tag check
// and the member reads.
void BDSData::fromString(const std::string& text) {
    // The sheet's own words name the class without its "<>" marks.
    ObjectString::readObject(text, kTagBoardingDataSheet, "an", *this, kFields, "BoardingDataSheet");
}

} // namespace qv::reports
