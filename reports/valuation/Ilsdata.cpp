/*
 * Reads an ILS response from the vendor's XML with a streaming parser. fromXML routes the parser's
 * element and attribute callbacks into this object, clears all state, parses, then logs how many
 * Comp elements were dropped. Each start element with a known name moves the waiting attributes
 * into that element's map. Comp elements fill comps in document order until maxComps is reached.
 */
#include "reports/valuation/Ilsdata.h"

#include "reports/valuation/Valuationxml.h"

namespace qv::reports {

ILSData::ILSData() {
    clear();
}

ILSData::~ILSData() {
    clear();
}

void ILSData::clear() {
    headerInfo.entries.clear();
    avmResponse.entries.clear();
    for (XMap& comp : comps)
        comp.entries.clear();
    responseStatus.entries.clear();
    pendingAttrs.entries.clear();
    compCount = 0;
    extraCompCount = 0;
    elementName.clear();
    attrName.clear();
    attrValue.clear();
}

void ILSData::fromXML(const std::string& xml) {
    platform::XmlParser parser;
    parser.onStartElement = [this](std::string_view name) { onStartElement(name); };
    parser.onAttribute = [this](std::string_view name, std::string_view value, bool specified) {
        onAttribute(name, value, specified);
    };
    // Clearing happens after the callbacks are wired and before parsing, so nothing from an
    // earlier response mixes into this one.
    clear();
    parseVendorXml(parser, xml, "PrintILS");
    logDroppedComparables("PrintILS", extraCompCount, maxComps);
}

void ILSData::onStartElement(std::string_view name) {
    elementName = name;
    if (name == "HeaderInfo") {
        moveAttributes(headerInfo);
    } else if (name == "AvmResponse") {
        moveAttributes(avmResponse);
    } else if (name == "Comp") {
        if (compCount < maxComps) {
            moveAttributes(comps[compCount]);
            ++compCount;
        } else {
            ++extraCompCount;
            // Comp elements past the limit are only counted, and their waiting attributes are
            // dropped so they cannot spill into the next kept map.
            pendingAttrs.entries.clear();
        }
    } else if (name == "ResponseStatus") {
        moveAttributes(responseStatus);
    }
}

} // namespace qv::reports
