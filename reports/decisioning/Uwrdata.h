#pragma once
// UWRData: one Underwriter's Worksheet, read from a "<>UnderwritersWorksheet<>" object
// string: the bank name, the borrowers, the application's fields, fees, comments,
// approval conditions and the table of the applicant's debts. Collateral,
// disbursements, payments, reasons and the period are carried but printed nowhere.
#include <string>

#include "reports/core/Tabletransaction.h"
#include "xlib/Xmap.h"
#include "xlib/Xvector.h"

namespace qv::reports {

class UWRData {
public:
    std::string bankName;
    std::string startDate;
    std::string endDate;
    std::string mode = "c";
    XVector borrowers; // XMap texts; item 0 the applicant, item 1 the co-borrower
    XMap classificationData;
    XVector collateral;
    XVector fees; // XMap texts: anFeeDesc, anFeeAct, anFeeFinC, anFeePct
    XVector disbursements;
    XVector payments;
    XVector comments; // XMap texts: cmtTypD, cmtA
    XVector reasons;
    TableTransaction trades; // the applicant's debts, one record per debt
    XVector requirements;    // one text per approval condition

    UWRData();
    ~UWRData();
    UWRData(const UWRData&) = delete;
    UWRData& operator=(const UWRData&) = delete;

    // Fills the members the text names. A text without the tag changes nothing and is
    // reported in one log line (length and first bytes only); false then.
    bool fromString(const std::string& text);
};

} // namespace qv::reports
