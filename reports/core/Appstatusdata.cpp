#include "reports/core/Appstatusdata.h"

#include <array>
#include <string_view>
#include <utility>

#include "reports/core/Objectstring.h"
#include "reports/core/Qvrconsts.h"
#include "reports/core/Reportlog.h"

AppStatusData::AppStatusData() {
    clearLists();
}

AppStatusData::~AppStatusData() = default;

void AppStatusData::clearLists() {
    for (XVector* list :
         {&branch, &productType, &appId, &lName, &fName, &amt, &date, &appEnt, &statChgDate, &status})
        list->clear();
}

void AppStatusData::fromString(const std::string& text) {
    if (!ObjectString::hasTag(text, kTagAppStatusData)) {
        logDataNotice(ObjectString::wrongTagLine("an", kTagAppStatusData, text));
        return;
    }
    const std::array<ObjectString::TextField, 7> texts{{{"bankName", &bankName},
                                                        {"startDate", &startDate},
                                                        {"endDate", &endDate},
                                                        {"sortBy", &sortBy},
                                                        {"reportRegion", &reportRegion},
                                                        {"product", &product},
                                                        {"mode", &mode}}};
    const std::array<ObjectString::ListField, 10> lists{{{"branch", &branch},
                                                         {"productType", &productType},
                                                         {"appId", &appId},
                                                         {"lName", &lName},
                                                         {"fName", &fName},
                                                         {"amt", &amt},
                                                         {"date", &date},
                                                         {"appEnt", &appEnt},
                                                         {"statChgDate", &statChgDate},
                                                         {"status", &status}}};
    ObjectString::readFields(ObjectString::body(text, kTagAppStatusData), texts, lists);
}
