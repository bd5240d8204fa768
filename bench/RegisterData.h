/*
 * Builds the register report's object text with its rows laid out column by column: one list per
 * field, where row i is the i-th item of each list, plus a bank name.
 */
#pragma once
// The data of a loan/application register report ("LoanApplicationRegister"): one row
// per application, every cell filled.
#include <string>
#include <vector>

#include "xlib/Xmask.h"

namespace qvbench {

// registerData makes this many rows per requested page, so 3 pages give 132 rows.
constexpr int kRegisterRowsPerPage = 44;

// Wraps the items in the vector markers, separated by itemSep and a blank; no items gives just the
// two markers.
inline std::string listText(const std::vector<std::string>& items) {
    std::string t = vectorBegin;
    for (size_t i = 0; i < items.size(); ++i)
        t += (i ? std::string(itemSep) + " " : "") + items[i];
    return t + vectorEnd;
}

// One row per application, every cell filled: the register fills exactly `pages` pages.
inline std::string registerData(int pages) {
    // The order must match row[] below, since the k-th key takes the k-th cell.
    const char* keys[] = {"appID",      "appRcvDt",    "loanType",      "purpose",   "ownerOcc",
                          "loanAmt",    "actionTaken", "dtActionTaken", "msaCode",   "stateCode",
                          "countyCode", "censusTNum",  "raceApp",       "raceCoApp", "sexApp",
                          "sexCoApp",   "gaIncome",    "purchasedBy"};
    std::vector<std::vector<std::string>> lists(std::size(keys));
    for (int i = 0; i < kRegisterRowsPerPage * pages; ++i) {
        const std::string n = std::to_string(i);
        // Two cells vary by row: loanAmt cycles from 90 to 489, and gaIncome grows by 17, so row 2
        // has 40034.
        const std::string row[] = {"A" + n,
                                   "01/15/2024",
                                   "Conv",
                                   "Purchase",
                                   "Y",
                                   std::to_string(90 + i % 400),
                                   "Approved",
                                   "02/20/2024",
                                   "5600",
                                   "32",
                                   "231",
                                   "0012.34",
                                   "White",
                                   "Asian",
                                   "Female",
                                   "Male",
                                   std::to_string(40000 + 17 * i),
                                   "FNMA"};
        for (size_t k = 0; k < std::size(keys); ++k)
            lists[k].push_back(row[k]);
    }
    std::string map = mapBegin + std::string("bankName") + keySep + "First Prairie Savings Bank";
    for (size_t k = 0; k < std::size(keys); ++k)
        map += std::string(itemSep) + " " + keys[k] + keySep + listText(lists[k]);
    // The class tag between "<>" marks comes first, then the map with bankName ahead of the field
    // lists.
    return "<>LoanApplicationRegister<>" + map + mapEnd;
}

} // namespace qvbench
