#pragma once
// CARData: one characteristic of the characteristic analysis report, read from a
// "<>CharacteristicAnalysis<>" object string: five header texts, the mode and nine
// column lists (attribute labels, then counts and percentages as texts); row i is item
// i of every list and the last row is the section's total row.
#include <string>

#include "xlib/Xvector.h"

namespace qv::reports {

class CARData {
public:
    std::string bankName;
    std::string startDate;
    std::string endDate;
    std::string reportChar;
    std::string product;
    std::string mode = "c"; // carried, printed nowhere

    XVector Vec1; // attribute labels; its item count is the row count
    XVector Vec2; // accepts: counts, group %, total %
    XVector Vec3;
    XVector Vec4;
    XVector Vec5; // declines: counts, group %, total %
    XVector Vec6;
    XVector Vec7;
    XVector Vec8; // totals: counts, total %
    XVector Vec9;

    CARData();
    ~CARData();

    // Fills texts and lists from an object string. A text without the tag changes
    // nothing and is reported in one log line.
    void fromString(const std::string& text);
};

} // namespace qv::reports
