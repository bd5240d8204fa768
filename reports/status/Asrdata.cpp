#include "reports/status/Asrdata.h"

#include <array>

#include "reports/core/Objectstring.h"
#include "reports/status/Statusreport.h"

namespace {
const std::string kTagAppStatusSummary = "<>AppStatusSummary<>";
}

ASRData::ASRData() = default;

ASRData::~ASRData() = default;

void ASRData::fromString(const std::string& text) {
    if (!ObjectString::hasTag(text, kTagAppStatusSummary)) {
        StatusReport::logWrongTag("a", kTagAppStatusSummary, text);
        return;
    }
    const std::array<ObjectString::TextField, 4> texts{
        {{"bankName", &bankName}, {"startDate", &startDate}, {"endDate", &endDate}, {"mode", &mode}}};
    const std::array<ObjectString::ListField, 13> lists{{{"days", &days},
                                                         {"incomplete", &incomplete},
                                                         {"imported", &imported},
                                                         {"verify", &verify},
                                                         {"decline", &decline},
                                                         {"approve", &approve},
                                                         {"review", &review},
                                                         {"finalReview", &finalReview},
                                                         {"close", &close},
                                                         {"fund", &fund},
                                                         {"book", &book},
                                                         {"file", &file},
                                                         {"total", &total}}};
    ObjectString::readFields(ObjectString::body(text, kTagAppStatusSummary), texts, lists);
}
