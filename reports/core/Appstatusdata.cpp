/*
 * Reads the application-status input from its object string through one table, kFields, that binds
 * each key to a member, either a single text or a row list. The constructor, clearLists and
 * fromString all hand that same table to ObjectString, so a key added to the table is read and
 * cleared with no further change. The summary maps are not in the table, so neither reading nor
 * clearing touches them.
 */
#include "reports/core/Appstatusdata.h"

#include "reports/core/Objectstring.h"
#include "reports/core/Qvrconsts.h"

namespace qv::reports {

namespace {
// Each key is the object string's name for the member beside it. The `text` entries hold one value
// each, and the `list` entries are the row lists.
constexpr ObjectString::Field<AppStatusData> kFields[] = {
    ObjectString::text("bankName", &AppStatusData::bankName),
    ObjectString::text("startDate", &AppStatusData::startDate),
    ObjectString::text("endDate", &AppStatusData::endDate),
    ObjectString::text("sortBy", &AppStatusData::sortBy),
    ObjectString::text("reportRegion", &AppStatusData::reportRegion),
    ObjectString::text("product", &AppStatusData::product),
    ObjectString::text("mode", &AppStatusData::mode),
    ObjectString::list("branch", &AppStatusData::branch),
    ObjectString::list("productType", &AppStatusData::productType),
    ObjectString::list("appId", &AppStatusData::appId),
    ObjectString::list("lName", &AppStatusData::lName),
    ObjectString::list("fName", &AppStatusData::fName),
    ObjectString::list("amt", &AppStatusData::amt),
    ObjectString::list("date", &AppStatusData::date),
    ObjectString::list("appEnt", &AppStatusData::appEnt),
    ObjectString::list("statChgDate", &AppStatusData::statChgDate),
    ObjectString::list("status", &AppStatusData::status),
};
} // namespace

AppStatusData::AppStatusData() {
    // Starts every object with its row lists empty, by the same table that fromString fills.
    clearLists();
}

AppStatusData::~AppStatusData() = default;

void AppStatusData::clearLists() {
    ObjectString::clearLists(*this, kFields);
}

std::span<const ObjectString::Field<AppStatusData>> AppStatusData::fields() {
    return kFields;
}

void AppStatusData::fromString(const std::string& text) {
    // The tag and the "an" argument are passed through unchanged to ObjectString::readObject,
    // which does the parsing.
    ObjectString::readObject(text, kTagAppStatusData, "an", *this, kFields);
}

} // namespace qv::reports
