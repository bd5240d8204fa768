/*
 * Fills PSRData from a tagged object string through one field table: each entry ties a key to a
 * member as a text or a list, and ObjectString::readObject does the tag check and the filling. The
 * constructor and destructor are defaulted here, out of line.
 */
#include "reports/decisioning/Psrdata.h"

#include "reports/core/Objectstring.h"

namespace qv::reports {

namespace {
constexpr char kTagPopulationStability[] = "<>PopulationStability<>";
// Keys match member names; a member missing from this table is never read, so a new field needs
// its entry here.
constexpr ObjectString::Field<PSRData> kFields[] = {
    ObjectString::text("bankName", &PSRData::bankName),
    ObjectString::text("characteristic", &PSRData::characteristic),
    ObjectString::text("startDate", &PSRData::startDate),
    ObjectString::text("endDate", &PSRData::endDate),
    ObjectString::text("stabilityIndex", &PSRData::stabilityIndex),
    ObjectString::text("product", &PSRData::product),
    ObjectString::text("mode", &PSRData::mode),
    ObjectString::list("Vec1", &PSRData::Vec1),
    ObjectString::list("Vec2", &PSRData::Vec2),
    ObjectString::list("Vec3", &PSRData::Vec3),
    ObjectString::list("Vec4", &PSRData::Vec4),
    ObjectString::list("Vec5", &PSRData::Vec5),
    ObjectString::list("Vec6", &PSRData::Vec6),
    ObjectString::list("Vec7", &PSRData::Vec7),
    ObjectString::list("Vec8", &PSRData::Vec8),
    ObjectString::list("Vec9", &PSRData::Vec9),
    ObjectString::list("Vec10", &PSRData::Vec10),
};
} // namespace

PSRData::PSRData() = default;

PSRData::~PSRData() = default;

void PSRData::fromString(const std::string& text) {
    ObjectString::readObject(text, kTagPopulationStability, "a", *this, kFields);
}

} // namespace qv::reports
