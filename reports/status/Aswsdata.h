#pragma once
// ASwSData: the input of the application status lists with a score column, read from
// an "<>AppStatusDataWithScore<>" object string: the application status data and one
// more row list, the scores.
#include <string>

#include "reports/core/Appstatusdata.h"
#include "xlib/Xvector.h"

namespace qv::reports {

class ASwSData : public AppStatusData {
public:
    XVector score;

    ASwSData();
    ~ASwSData();

    // Empties the eleven row lists.
    void clearLists();
    // Fills texts and row lists from an object string. A text without the tag changes
    // nothing and is reported in one log line (length and first bytes only).
    void fromString(const std::string& text);
};

} // namespace qv::reports
