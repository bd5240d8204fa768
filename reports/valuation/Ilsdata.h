#pragma once
// ILSData: one ILS automated collateral assessment, read from the vendor's XML. Only
// attributes are read: those of "HeaderInfo", "AvmResponse", "ResponseStatus" and of
// up to 15 "Comp" elements, each into its map. Attributes of any other element wait
// and join the map of the next of these elements (a name already waiting wins).
#include <cstdint>
#include <string>
#include <string_view>

#include "reports/valuation/Valuationxml.h"
#include "xlib/Xmap.h"

namespace qv::reports {

class ILSData : public AttributeCollection {
public:
    static constexpr std::uint32_t maxComps = 15;

    XMap headerInfo;
    XMap avmResponse;
    XMap comps[maxComps]; // in document order
    XMap responseStatus;
    std::uint32_t compCount = 0;
    std::string elementName;
    // "Comp" elements past the 15th, dropped with their attributes.
    std::uint32_t extraCompCount = 0;

    ILSData();
    ~ILSData();
    ILSData(const ILSData&) = delete;
    ILSData& operator=(const ILSData&) = delete;

    void clear();
    // Replaces the content with what the response holds. A damaged response keeps
    // what was read before the damage; the error goes to the log.
    void fromXML(const std::string& xml);
    void onStartElement(std::string_view name);
};

} // namespace qv::reports
