#pragma once
// LAR2Data: the newer HMDA loan/application register, read from a
// "<>NewLoanApplicationRegister<>" object string: bank name, reporting period, mode
// and thirty-four column lists (row i is item i of each), kept as the texts that
// arrive.
#include <string>

#include "xlib/Xvector.h"

namespace qv::reports {

class LAR2Data {
public:
    std::string bankName;
    std::string startDate;
    std::string endDate;
    std::string mode = "c"; // carried, printed nowhere

    XVector nAppId;
    XVector dtAppRcvd;
    XVector cLnTyp;
    XVector cPropTyp;
    XVector cPurp;
    XVector cOwnOcc;
    XVector nRqAmt;
    XVector cPreappr;
    XVector cActTaken;
    XVector dtAction;
    XVector cMSA;
    XVector cSt;
    XVector cCntyCd;
    XVector cCensusTr;
    XVector cAtEth;
    XVector cCoatEth;
    XVector cAtRc;
    XVector cAtRc2;
    XVector cAtRc3;
    XVector cAtRc4;
    XVector cAtRc5;
    XVector cCoatRc;
    XVector cCoatRc2;
    XVector cCoatRc3;
    XVector cCoatRc4;
    XVector cCoatRc5;
    XVector cAtGdr;
    XVector cCoatGdr;
    XVector nIncome;
    XVector cPurchTyp;
    XVector dclnRsn;
    XVector cRateSpread;
    XVector cHOEPA;
    XVector cLien;

    LAR2Data();
    ~LAR2Data();

    // Fills texts and lists from an object string. A text without the tag changes
    // nothing and is reported in one log line (length and first bytes only).
    void fromString(const std::string& text);
};

} // namespace qv::reports
