/*
 * Builds a VPRData from a ValuePoint response with an event-driven parse. fromXML wires the parser
 * callbacks to onStartElement and onCharData, resets all state, and then parses. The start-element
 * handler tracks the current element name and which map receives text. The character-data handler
 * stores the text in that map.
 */
#include "reports/valuation/Vprdata.h"

#include "reports/valuation/Valuationxml.h"

namespace qv::reports {

void VPRData::clear() {
    subject.entries.clear();
    for (XMap& comp : comps)
        comp.entries.clear();
    extraComp.entries.clear();
    compCount = 0;
    extraCompCount = 0;
    inSubject = true;
    elementName.clear();
}

void VPRData::fromXML(const std::string& xml) {
    platform::XmlParser parser;
    parser.onStartElement = [this](std::string_view name) { onStartElement(name); };
    parser.onCharData = [this](std::string_view text) { onCharData(text); };
    parser.onCDATASection = [this](std::string_view text) { onCharData(text); };
    // The reset must precede parsing, because the handlers only add to the maps and counters.
    clear();
    parseVendorXml(parser, xml, "PrintValuePoint");
    logDroppedComparables("PrintValuePoint", extraCompCount, maxComps);
}

void VPRData::onStartElement(std::string_view name) {
    elementName = name;
    if (name == "Comp") {
        inSubject = false;
        // With 0 comparables seen, the first "Comp" raises compCount to 1. The 26th finds
        // compCount at 25 and is counted as extra instead.
        if (compCount < maxComps) {
            ++compCount;
        } else {
            ++extraCompCount;
            // Emptying the scratch map at each extra comparable keeps its fields from mixing with
            // the previous one's.
            extraComp.entries.clear();
        }
    } else if (name == "ValueResults") {
        inSubject = true;
    }
}

void VPRData::onCharData(std::string_view text) {
    if (text.empty()) return;
    // While outside the subject, compCount is at least 1 because a "Comp" start tag came first.
    // Once any extra comparable is seen, non-subject text goes to the scratch map.
    XMap& target = inSubject ? subject : extraCompCount > 0 ? extraComp : comps[compCount];
    target.set(elementName, text);
}

} // namespace qv::reports
