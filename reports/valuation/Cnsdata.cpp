/*
 * Reads a valuation response through parser callbacks. Start tags pick the target map and the
 * key/value state, character data fills the pairs, and CDATA sections are read as HTML into grids.
 * resultType, inKey, inValue and propertyKey carry the state from one callback to the next, so
 * only the order of start tags and texts matters.
 */
#include "reports/valuation/Cnsdata.h"

#include "reports/valuation/Valuationxml.h"
#include "xlib/Htmlutil.h"

namespace qv::reports {

CNSData::CNSData() {
    clear();
    hveGrid = std::make_unique<platform::StringGrid>();
    netValueStatsGrid = std::make_unique<platform::StringGrid>();
    netValueSalesGrid = std::make_unique<platform::StringGrid>();
}

CNSData::~CNSData() = default;

void CNSData::clear() {
    for (XMap* map : {&orderMap, &netValueMap, &historyProMap, &hveMap, &zipDefaultMap, &pendingAttrs})
        map->entries.clear();
    resultType = resultOrder;
    elementName.clear();
    attrName.clear();
    attrValue.clear();
    propertyKey.clear();
    inKey = false;
    inValue = false;
}

void CNSData::fromXML(const std::string& xml) {
    platform::XmlParser parser;
    parser.onStartElement = [this](std::string_view name) { onStartElement(name); };
    parser.onEndElement = [this](std::string_view name) { onEndElement(name); };
    parser.onCharData = [this](std::string_view text) { onCharData(text); };
    parser.onCDATASection = [this](std::string_view text) { onCDATASection(text); };
    parser.onAttribute = [this](std::string_view name, std::string_view value, bool specified) {
        onAttribute(name, value, specified);
    };
    // clear does not reset the grids.
    clear();
    parseVendorXml(parser, xml, "PrintCNS");
}

XMap& CNSData::resultMap() {
    switch (resultType) {
    case resultNetValue:
        return netValueMap;
    case resultHistoryPro:
        return historyProMap;
    case resultHve:
        return hveMap;
    case resultZipDefault:
        return zipDefaultMap;
    default:
        return orderMap;
    }
}

void CNSData::onStartElement(std::string_view name) {
    elementName = name;
    if (name == "RESULT") {
        // Reads the ACTIONTYPE already collected for this element, so attributes must reach
        // pendingAttrs before their element's start callback.
        const std::string action = pendingAttrs.get("ACTIONTYPE");
        static constexpr struct {
            std::string_view action;
            std::uint8_t type;
        } kResults[] = {{"NETVALUE", resultNetValue},
                        {"HISTORYPRO", resultHistoryPro},
                        {"HVEXML", resultHve},
                        {"ZIPDEFAULT", resultZipDefault}};
        // A known action switches the target map and moves the RESULT's attributes into it:
        // ACTIONTYPE="HVEXML" sends the later pairs to hveMap. An unknown action keeps the
        // previous map, so its pairs go there.
        for (const auto& r : kResults)
            if (action == r.action) {
                resultType = r.type;
                moveAttributes(resultMap());
                break;
            }
    } else if (name == "PROPERTYKEY") {
        inKey = true;
    } else if (name == "PROPERTYVALUE") {
        inValue = true;
    } else if (name == "STARTED") {
        // STARTED needs no key element: its text is stored under the key "STARTED".
        propertyKey = "STARTED";
        inValue = true;
    } else if (name == "PROPERTY") {
        // The previous property's value never came: its key is not carried over.
        if (inValue) {
            inKey = false;
            propertyKey.clear();
            inValue = false;
        }
    }
    // Attributes of any element but a recognised result are dropped here.
    pendingAttrs.entries.clear();
}

void CNSData::onEndElement(std::string_view) {
    // Nesting plays no part: only the order of the start tags counts.
}

void CNSData::onCharData(std::string_view text) {
    attrValue = text;
    // PROPERTYKEY, text "Beds", PROPERTYVALUE, text "3": this stores Beds=3 in the current result
    // map and clears both flags.
    if (inValue) {
        resultMap().set(propertyKey, attrValue);
        inKey = false;
        propertyKey.clear();
        inValue = false;
    }
    // inKey stays set after the key's text, so any later text before the value starts replaces the
    // key.
    if (inKey) propertyKey = attrValue;
}

void CNSData::onCDATASection(std::string_view text) {
    HTMLUtil html;
    html.parse(text);
    // The current result picks the grid; a CDATA section of any other result is parsed and
    // dropped.
    if (resultType == resultHve) {
        html.fillGrid(*hveGrid, 11, 15, 0);
    } else if (resultType == resultNetValue) {
        html.fillGrid(*netValueStatsGrid, 5, 5, 0);
        html.fillGrid(*netValueSalesGrid, 8, 8, 0);
    }
}

} // namespace qv::reports
