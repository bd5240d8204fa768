#pragma once
// ASRData: the input of the application status summary, read from an
// "<>AppStatusSummary<>" object string: the header texts and thirteen column lists
// (row i of the table is item i of each), printed as they come.
#include <string>

#include "xlib/Xvector.h"

namespace qv::reports {

class ASRData {
public:
    std::string bankName;
    std::string startDate;
    std::string endDate;
    std::string mode = "c";

    XVector days;
    XVector incomplete;
    XVector imported;
    XVector verify;
    XVector decline;
    XVector approve;
    XVector review;
    XVector finalReview;
    XVector close;
    XVector fund;
    XVector book;
    XVector file;
    XVector total;

    ASRData();
    ~ASRData();

    // Fills texts and lists from an object string. A text without the tag changes
    // nothing and is reported in one log line (length and first bytes only).
    void fromString(const std::string& text);
};

} // namespace qv::reports
