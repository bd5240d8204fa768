#include "reports/status/Aswsdata.h"

#include <array>

#include "reports/core/Objectstring.h"
#include "reports/core/Qvrconsts.h"
#include "reports/status/Statusreport.h"

ASwSData::ASwSData() {
    clearLists();
}

ASwSData::~ASwSData() = default;

void ASwSData::clearLists() {
    for (XVector* list :
         {&branch, &productType, &appId, &lName, &fName, &amt, &date, &appEnt, &statChgDate, &status, &score})
        list->clear();
}

void ASwSData::fromString(const std::string& text) {
    if (!ObjectString::hasTag(text, kTagAppStatusDataWithScore)) {
        StatusReport::logWrongTag("an", kTagAppStatusDataWithScore, text);
        return;
    }
    const std::array<ObjectString::TextField, 7> texts{{{"bankName", &bankName},
                                                        {"startDate", &startDate},
                                                        {"endDate", &endDate},
                                                        {"sortBy", &sortBy},
                                                        {"reportRegion", &reportRegion},
                                                        {"product", &product},
                                                        {"mode", &mode}}};
    const std::array<ObjectString::ListField, 11> lists{{{"branch", &branch},
                                                         {"productType", &productType},
                                                         {"appId", &appId},
                                                         {"lName", &lName},
                                                         {"fName", &fName},
                                                         {"amt", &amt},
                                                         {"date", &date},
                                                         {"appEnt", &appEnt},
                                                         {"statChgDate", &statChgDate},
                                                         {"status", &status},
                                                         {"score", &score}}};
    ObjectString::readFields(ObjectString::body(text, kTagAppStatusDataWithScore), texts, lists);
}
