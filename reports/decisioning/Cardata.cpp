/*
 * Reads one characteristic of the analysis report from its object string. It hands a key-to-member
 * table to ObjectString::readObject, which fills the matching texts and lists of this object.
 */
#include "reports/decisioning/Cardata.h"

#include "reports/core/Objectstring.h"

namespace qv::reports {

namespace {
constexpr char kTagCharacteristicAnalysis[] = "<>CharacteristicAnalysis<>";
// Each object string key names the member it fills: the six header texts as text, and Vec1 to Vec9
// as lists. The table is the only place that ties keys to members, so a new member needs a row
// here before it can be read.
constexpr ObjectString::Field<CARData> kFields[] = {
    ObjectString::text("bankName", &CARData::bankName),
    ObjectString::text("startDate", &CARData::startDate),
    ObjectString::text("endDate", &CARData::endDate),
    ObjectString::text("reportChar", &CARData::reportChar),
    ObjectString::text("product", &CARData::product),
    ObjectString::text("mode", &CARData::mode),
    ObjectString::list("Vec1", &CARData::Vec1),
    ObjectString::list("Vec2", &CARData::Vec2),
    ObjectString::list("Vec3", &CARData::Vec3),
    ObjectString::list("Vec4", &CARData::Vec4),
    ObjectString::list("Vec5", &CARData::Vec5),
    ObjectString::list("Vec6", &CARData::Vec6),
    ObjectString::list("Vec7", &CARData::Vec7),
    ObjectString::list("Vec8", &CARData::Vec8),
    ObjectString::list("Vec9", &CARData::Vec9),
};
} // namespace

CARData::CARData() = default;

CARData::~CARData() = default;

void CARData::fromString(const std::string& text) {
    // The tag check happens inside readObject, so a text without it leaves every member as it was.
    ObjectString::readObject(text, kTagCharacteristicAnalysis, "a", *this, kFields);
}

} // namespace qv::reports
