#include "reports/core/Appstatusdata.h"

#include <array>
#include <string_view>
#include <utility>

#include "reports/core/Objectstring.h"
#include "reports/core/Qvrconsts.h"
#include "reports/core/Reportlog.h"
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
        // The service's application log when a service runs, else the library's mini log.
        const std::string line = ObjectString::wrongTagLine("an", kTagAppStatusData, text);
        if (ServiceContext* ctx = serviceContext())
            ctx->appLog(line);
        else
            logDataMessage(line);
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
