#pragma once
// LARData: the older HMDA loan/application register, read from a
// "<>LoanApplicationRegister<>" object string: the bank name, the mode and eighteen
// column lists (row i of the register is item i of each), printed as they come.
#include <string>

#include "xlib/Xvector.h"

namespace qv::reports {

class LARData {
public:
    std::string bankName;
    std::string mode = "c"; // carried, printed nowhere

    XVector appID;
    XVector appRcvDt;
    XVector loanType;
    XVector purpose;
    XVector ownerOcc;
    XVector loanAmt;
    XVector actionTaken;
    XVector dtActionTaken;
    XVector msaCode;
    XVector stateCode;
    XVector countyCode;
    XVector censusTNum;
    XVector raceApp;
    XVector raceCoApp;
    XVector sexApp;
    XVector sexCoApp;
    XVector gaIncome;
    XVector purchasedBy;

    LARData();
    ~LARData();

    // Fills texts and lists from an object string. A text without the tag changes
    // nothing and is reported in one log line (length and first bytes only).
    void fromString(const std::string& text);
};

} // namespace qv::reports
