#pragma once
// AppStatusData: the input of the application-status lists, read from an
// "<>AppStatusData<>" object string. Element i of every row list belongs to row i.
// The summary maps are filled by the status report while it totals the rows.
#include <map>
#include <span>
#include <string>

#include "reports/core/Objectstring.h"
#include "xlib/Xvector.h"

namespace qv::reports {

class AppStatusData {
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

    std::map<std::string, int> branchCounts;
    std::map<std::string, double> branchDollars;
    std::map<std::string, int> productCounts;
    std::map<std::string, double> productDollars;

    AppStatusData();
    ~AppStatusData();

    // Empties the ten row lists.
    void clearLists();
    // Fills texts and row lists from an object string. A text without the tag (also
    // "null" and the empty text) changes nothing; its line goes to the service's
    // application log where one exists.
    void fromString(const std::string& text);
    // The object string's keys of the texts and row lists.
    static std::span<const ObjectString::Field<AppStatusData>> fields();
};

} // namespace qv::reports
