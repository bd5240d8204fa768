#pragma once
// OTRData: the override tracking report, read from an "<>OverrideTracking<>" object
// string: six header texts, the mode, up to 75 table rows ("dataRow_0" to "dataRow_74")
// and the total row ("dataRow_Total"), each row a list of its ten cells as texts.
#include <array>
#include <string>

#include "xlib/Xvector.h"

namespace qv::reports {

class OTRData {
public:
    static constexpr size_t kRows = 75;

    std::string bankName;
    std::string startDate;
    std::string endDate;
    std::string desc;
    std::string product;
    std::string reportRegion;
    std::string mode = "c"; // carried, printed nowhere

    std::array<XVector, kRows> rows;
    XVector totalRow;

    OTRData();
    ~OTRData();

    // Fills texts and rows from an object string. A row key's suffix is read as a whole
    // number (so "dataRow_07" is row 7); numbers outside 0 to 74 are ignored. A text
    // without the tag changes nothing and is reported in one log line.
    void fromString(const std::string& text);
};

} // namespace qv::reports
