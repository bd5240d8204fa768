#pragma once
// BDSData: the input of one loan boarding data sheet, read from a
// "<>BoardingDataSheet<>" object string: four texts, the borrowers, two maps of
// single-valued loan fields and seven lists of rows. Every item of the lists is the
// map text of one row (one borrower, one collateral item, one fee...); the print
// classes read each item into a map when they print it. Values are kept exactly as
// they arrive.
#include <string>

#include "xlib/Xmap.h"
#include "xlib/Xvector.h"

namespace qv::reports {

class BDSData {
public:
    std::string bankName;
    std::string startDate;
    std::string endDate;
    std::string mode = "c";
    XVector borrowers;
    XMap classificationData;
    XVector collateral;
    XVector fees;
    XVector disbursements;
    XVector payments;
    XVector comments;
    XVector reasons;
    XVector stipulations;
    XMap contractData;

    BDSData();
    ~BDSData();

    // Replaces each member that the object string names (a list or map value is parsed
    // anew, never appended to); members it does not name keep their values. A text
    // with another class tag changes nothing and is reported in one log line (length
    // and first bytes only): to the service's application log where one runs, else to
    // the mini log.
    void fromString(const std::string& text);
};

} // namespace qv::reports
