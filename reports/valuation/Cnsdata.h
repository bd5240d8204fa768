#pragma once
// CNSData: one C&S Marketing valuation response, read from the vendor's XML: the
// order's own property pairs, then one map per result product ("NETVALUE",
// "HISTORYPRO", "HVEXML", "ZIPDEFAULT") holding its RESULT attributes and property
// pairs, and the HTML tables the NetValue and Home Value Explorer results carry in
// CDATA sections, read into text grids.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/vcl/StringGrid.h"
#include "reports/valuation/Valuationxml.h"
#include "xlib/Xmap.h"

namespace qv::reports {

class CNSData : public AttributeCollection {
public:
    // Which map receives property pairs.
    enum : std::uint8_t { resultOrder = 1, resultNetValue, resultHistoryPro, resultHve, resultZipDefault };

    XMap orderMap;
    XMap netValueMap;
    XMap historyProMap;
    XMap hveMap;
    XMap zipDefaultMap;
    std::uint8_t resultType = resultOrder;
    std::string elementName;
    // attrValue (of the attribute collection) also takes each character-data text.
    bool inKey = false; // a PROPERTYKEY started and no value was stored since
    std::string propertyKey;
    bool inValue = false; // a PROPERTYVALUE (or STARTED) started and its text has not come
    std::unique_ptr<platform::StringGrid> hveGrid;           // HVEXML table 11, 15 columns
    std::unique_ptr<platform::StringGrid> netValueStatsGrid; // NETVALUE table 5, 5 columns
    std::unique_ptr<platform::StringGrid> netValueSalesGrid; // NETVALUE table 8, 8 columns

    CNSData();
    ~CNSData();
    CNSData(const CNSData&) = delete;
    CNSData& operator=(const CNSData&) = delete;

    // Empties the maps and the working state; the grids are not touched.
    void clear();
    // Replaces the maps' content with what the response holds. A damaged response
    // keeps what was read before the damage; the error goes to the log.
    void fromXML(const std::string& xml);
    void onStartElement(std::string_view name);
    void onEndElement(std::string_view name);
    void onCharData(std::string_view text);
    void onCDATASection(std::string_view text);

private:
    XMap& resultMap();
};

} // namespace qv::reports
