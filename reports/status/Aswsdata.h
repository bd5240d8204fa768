#pragma once
// ASwSData: the input of the application status lists with a score column, read from
// an "<>AppStatusDataWithScore<>" object string. Element i of every row list belongs
// to row i. The totals maps are filled by the report while it totals the rows.
#include <map>
#include <string>

#include "xlib/Xvector.h"

class ASwSData {
public:
    std::string bankName;
    std::string startDate;
    std::string endDate;
    std::string sortBy;
    std::string reportRegion;
    std::string product;
    std::string mode = "c";

    XVector branch;
    XVector productType;
    XVector appId;
    XVector lName;
    XVector fName;
    XVector amt;
    XVector date;
    XVector appEnt;
    XVector statChgDate;
    XVector status;
    XVector score;

    std::map<std::string, int> branchCounts;
    std::map<std::string, double> branchDollars;
    std::map<std::string, int> productTypeCounts;
    std::map<std::string, double> productTypeDollars;

    ASwSData();
    ~ASwSData();

    // Empties the eleven row lists.
    void clearLists();
    // Fills texts and row lists from an object string. A text without the tag changes
    // nothing and is reported in one log line (length and first bytes only).
    void fromString(const std::string& text);
};
