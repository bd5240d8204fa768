/*
 * Fills SPRData from a tagged object string through one field table: four header texts, the mode
 * and twelve column lists, each key tied to its member. ObjectString::readObject does the tag
 * check and the filling.
 */
#include "reports/decisioning/Sprdata.h"

#include "reports/core/Objectstring.h"

namespace qv::reports {

namespace {
constexpr char kTagSourcePerformance[] = "<>SourcePerformance<>";
// Keys match member names, two entries to a line; a member missing from the table is never read,
// so a new list needs its entry here.
constexpr ObjectString::Field<SPRData> kFields[] = {
    ObjectString::text("bankName", &SPRData::bankName), ObjectString::text("startDate", &SPRData::startDate),
    ObjectString::text("endDate", &SPRData::endDate),   ObjectString::text("title", &SPRData::title),
    ObjectString::text("mode", &SPRData::mode),         ObjectString::list("Vec1", &SPRData::Vec1),
    ObjectString::list("Vec2", &SPRData::Vec2),         ObjectString::list("Vec3", &SPRData::Vec3),
    ObjectString::list("Vec4", &SPRData::Vec4),         ObjectString::list("Vec5", &SPRData::Vec5),
    ObjectString::list("Vec6", &SPRData::Vec6),         ObjectString::list("Vec7", &SPRData::Vec7),
    ObjectString::list("Vec8", &SPRData::Vec8),         ObjectString::list("Vec9", &SPRData::Vec9),
    ObjectString::list("Vec10", &SPRData::Vec10),       ObjectString::list("Vec11", &SPRData::Vec11),
    ObjectString::list("Vec12", &SPRData::Vec12),
};
} // namespace

SPRData::SPRData() = default;

SPRData::~SPRData() = default;

void SPRData::fromString(const std::string& text) {
    ObjectString::readObject(text, kTagSourcePerformance, "a", *this, kFields);
}

} // namespace qv::reports
