/*
 * Holds the shared parts of the valuation data classes. parseVendorXml runs a caller-configured
 * parser and logs a truncated response instead of failing. AttributeCollection buffers attributes
 * until the class moves them into an element's map. logDroppedComparables reports comparables cut
 * off by a class's limit.
 */
#include "reports/valuation/Valuationxml.h"

#include <string>

#include "platform/vcl/LogSink.h"
#include "reports/core/Reportlog.h"

namespace qv::reports {

bool parseVendorXml(platform::XmlParser& parser, std::string_view xml, std::string_view reportType) {
    if (parser.parseMemory(xml)) return true;
    logDataNotice(std::string(reportType) + ": vendor XML ends in an error (" + parser.errorText() +
                  "), printing what was read before it; data " + platform::dataExcerpt(xml));
    return false;
}

// The parser's specified flag is ignored, so defaulted and explicit attributes are treated alike.
void AttributeCollection::onAttribute(std::string_view name, std::string_view value, bool) {
    attrName = name;
    attrValue = value;
    pendingAttrs.set(attrName, attrValue);
}

void AttributeCollection::moveAttributes(XMap& target) {
    for (const auto& [key, value] : pendingAttrs.entries)
        target.set(key, value);
    // Emptying the buffer keeps these attributes from also reaching the next selected element.
    pendingAttrs.entries.clear();
}

void logDroppedComparables(std::string_view reportType, unsigned dropped, unsigned kept) {
    // A response within the limit logs nothing; 3 dropped with 25 kept gives "PrintValuePoint: 3
    // comparable(s) after the 25th left out".
    if (dropped == 0) return;
    logDataNotice(std::string(reportType) + ": " + std::to_string(dropped) + " comparable(s) after the " +
                  std::to_string(kept) + "th left out");
}

} // namespace qv::reports
