#pragma once
// OverrideData: the input of the override report, read from an "<>OverrideData<>"
// object string: header texts, thirteen column lists (row i is item i of each) and the
// per-user totals that the report fills while it prints.
#include <map>
#include <string>

#include "xlib/Xvector.h"

namespace qv::reports {

class OverrideData {
public:
    std::string bankName;
    std::string startDate;
    std::string endDate;
    std::string sortBy;
    std::string reportRegion;
    std::string mode = "c";

    XVector branch;
    XVector productType;
    XVector appId;
    XVector lName;
    XVector fName;
    XVector amt;
    XVector date;
    XVector appEnt;
    XVector decision;
    XVector status;
    XVector reason;
    XVector userId;
    XVector score;

    // Keyed by user ID; the six maps always hold the same keys.
    std::map<std::string, int> deniedCounts;
    std::map<std::string, double> deniedDollars;
    std::map<std::string, int> approvedCounts;
    std::map<std::string, double> approvedDollars;
    std::map<std::string, int> conditionedCounts;
    std::map<std::string, double> conditionedDollars;

    OverrideData();
    ~OverrideData();

    // Empties the thirteen column lists.
    void clearLists();
    // Fills texts and lists from an object string. A text without the tag changes
    // nothing and is reported in one log line (length and first bytes only).
    void fromString(const std::string& text);
};

} // namespace qv::reports
