#pragma once
// LoanMinData: the loan committee minutes from a "<>LoanMinutesData<>" object string:
// the report texts and twelve row lists (row i of the minutes is item i of each list;
// the branch list gives the row count).
#include <array>
#include <string>

#include "xlib/Xvector.h"

namespace qv::reports {

class LoanMinData {
public:
    std::string bankName;
    std::string startDate;
    std::string endDate;
    std::string sortBy;
    std::string reportRegion; // carried, printed nowhere
    std::string product;      // carried, printed nowhere
    std::string mode = "c";   // carried; the entry's mode chooses the layout

    XVector appId;
    XVector lName;
    XVector fName;
    XVector branch;
    XVector productType;
    XVector date;
    XVector amt;
    XVector intRate;
    XVector loanPurpose;
    XVector prmClCode;
    XVector status;
    XVector undrWriter;

    static constexpr int kColumns = 12;

    LoanMinData();
    ~LoanMinData();

    // The row list of a column: 0 appId, 1 lName, 2 fName, 3 branch, 4 productType,
    // 5 amt, 6 date, 7 status, 8 intRate, 9 loanPurpose, 10 prmClCode, 11 undrWriter.
    std::array<XVector*, kColumns> columns();
    void clearLists();
    // Fills the members whose keys the text carries (lists replaced, absent ones kept).
    // A text without the tag changes nothing and is one data notice.
    void fromString(const std::string& text);
};

} // namespace qv::reports
