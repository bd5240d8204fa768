#include "reports/status/Overridedata.h"

#include <array>

#include "reports/core/Objectstring.h"
#include "reports/status/Statusreport.h"

namespace {
const std::string kTagOverrideData = "<>OverrideData<>";
}

OverrideData::OverrideData() {
    clearLists();
}

OverrideData::~OverrideData() = default;

void OverrideData::clearLists() {
    for (XVector* list : {&branch, &productType, &appId, &lName, &fName, &amt, &date, &appEnt, &decision,
                          &status, &reason, &userId, &score})
        list->clear();
}

void OverrideData::fromString(const std::string& text) {
    if (!ObjectString::hasTag(text, kTagOverrideData)) {
        StatusReport::logWrongTag("an", kTagOverrideData, text);
        return;
    }
    const std::array<ObjectString::TextField, 6> texts{{{"bankName", &bankName},
                                                        {"startDate", &startDate},
                                                        {"endDate", &endDate},
                                                        {"reportRegion", &reportRegion},
                                                        {"sortBy", &sortBy},
                                                        {"mode", &mode}}};
    const std::array<ObjectString::ListField, 13> lists{{{"branch", &branch},
                                                         {"productType", &productType},
                                                         {"appId", &appId},
                                                         {"lName", &lName},
                                                         {"fName", &fName},
                                                         {"amt", &amt},
                                                         {"date", &date},
                                                         {"appEnt", &appEnt},
                                                         {"decision", &decision},
                                                         {"status", &status},
                                                         {"reason", &reason},
                                                         {"userId", &userId},
                                                         {"score", &score}}};
    ObjectString::readFields(ObjectString::body(text, kTagOverrideData), texts, lists);
}
