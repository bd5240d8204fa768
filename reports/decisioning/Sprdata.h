#pragma once
// SPRData: the source performance report, read from a "<>SourcePerformance<>" object
// string: four header texts, the mode and twelve column lists. Item 0 of Vec1 and Vec2
// is the first heading line, item 1 of every list the column headings, items 2 and
// later the rows, all as texts.
#include <string>

#include "xlib/Xvector.h"

namespace qv::reports {

class SPRData {
public:
    std::string bankName;
    std::string startDate;
    std::string endDate;
    std::string title;
    std::string mode = "c"; // carried, printed nowhere

    XVector Vec1; // the label column; its item count is the row count
    XVector Vec2;
    XVector Vec3;
    XVector Vec4;
    XVector Vec5;
    XVector Vec6;
    XVector Vec7;
    XVector Vec8;
    XVector Vec9;
    XVector Vec10;
    XVector Vec11;
    XVector Vec12;

    SPRData();
    ~SPRData();

    // Fills texts and lists from an object string. A text without the tag changes
    // nothing and is reported in one log line.
    void fromString(const std::string& text);
};

} // namespace qv::reports
