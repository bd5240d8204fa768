#pragma once
// PSRData: the population stability report, read from a "<>PopulationStability<>"
// object string: six header texts (the stability index among them), the mode and ten
// column lists, one item per score interval; the last item of Vec1 labels the totals
// row. Every figure is a text.
#include <string>

#include "xlib/Xvector.h"

namespace qv::reports {

class PSRData {
public:
    std::string bankName;
    std::string characteristic;
    std::string startDate;
    std::string endDate;
    std::string stabilityIndex; // printed as delivered
    std::string product;
    std::string mode = "c"; // carried, printed nowhere

    XVector Vec1; // interval labels; its item count is the row count
    XVector Vec2; // accepts: counts, group %, total %
    XVector Vec3;
    XVector Vec4;
    XVector Vec5; // declines: counts, group %, total %
    XVector Vec6;
    XVector Vec7;
    XVector Vec8; // totals: counts, total %
    XVector Vec9;
    XVector Vec10; // standard population %

    PSRData();
    ~PSRData();

    // Fills texts and lists from an object string. A text without the tag changes
    // nothing and is reported in one log line.
    void fromString(const std::string& text);
};

} // namespace qv::reports
