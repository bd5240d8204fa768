#pragma once
// What the three valuation data classes share: reading a vendor's XML response with
// the platform parser, and the attribute collection of the attribute-reading ones.
#include <string>
#include <string_view>

#include "platform/xml/XmlParser.h"
#include "xlib/Xmap.h"

namespace qv::reports {

// Runs the parser over the response. A response that ends in an error keeps what
// was read before it; the error goes to the log in one line naming the report type,
// the parser's reason and the response's length and first bytes. True when the
// whole response was read.
bool parseVendorXml(platform::XmlParser& parser, std::string_view xml, std::string_view reportType);

// The attribute collection of the data classes that read attributes: attributes are
// gathered as the parser reports them (a name already waiting keeps its first value)
// and wait for the start of an element the class selects.
class AttributeCollection {
public:
    std::string attrName, attrValue;
    XMap pendingAttrs; // attributes reported since the last selected element started

    void onAttribute(std::string_view name, std::string_view value, bool specified);
    // Moves the waiting attributes into the selected element's map, where a key it
    // already holds keeps its value; nothing waits afterwards.
    void moveAttributes(XMap& target);
};

// The one log line about comparables a response holds beyond what is kept.
void logDroppedComparables(std::string_view reportType, unsigned dropped, unsigned kept);

} // namespace qv::reports
