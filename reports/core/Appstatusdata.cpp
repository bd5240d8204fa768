#include "reports/core/Appstatusdata.h"

#include <array>
#include <string_view>
#include <utility>

#include "reports/core/Objectstring.h"
#include "reports/core/Qvrconsts.h"
#include "service/ServiceContext.h"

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
        // Only the service build has an application log; the libraries drop the line.
        if (ServiceContext* ctx = serviceContext())
            ctx->appLog(ObjectString::wrongTagLine("an", kTagAppStatusData, text));
        return;
    }
    const std::array<std::pair<std::string_view, std::string*>, 7> texts{{{"bankName", &bankName},
                                                                          {"startDate", &startDate},
                                                                          {"endDate", &endDate},
                                                                          {"sortBy", &sortBy},
                                                                          {"reportRegion", &reportRegion},
                                                                          {"product", &product},
                                                                          {"mode", &mode}}};
    const std::array<std::pair<std::string_view, XVector*>, 10> lists{{{"branch", &branch},
                                                                       {"productType", &productType},
                                                                       {"appId", &appId},
                                                                       {"lName", &lName},
                                                                       {"fName", &fName},
                                                                       {"amt", &amt},
                                                                       {"date", &date},
                                                                       {"appEnt", &appEnt},
                                                                       {"statChgDate", &statChgDate},
                                                                       {"status", &status}}};
    XMap map = ObjectString::body(text, kTagAppStatusData);
    for (const auto& [key, value] : map.entries) {
        for (const auto& [name, member] : texts)
            if (key == name) *member = value;
        for (const auto& [name, member] : lists)
            if (key == name) member->fromString(value);
    }
}
