#pragma once
// VPRData: one ValuePoint valuation result, read from the vendor's XML. Only element
// text is read, each stored under the name of the element whose start tag came last:
// into `subject`, or, from a "Comp" start tag until the next "ValueResults" one, into
// that comparable's map. Within a map the first non-empty text under a name wins.
#include <cstdint>
#include <string>
#include <string_view>

#include "xlib/Xmap.h"

namespace qv::reports {

class VPRData {
public:
    static constexpr std::uint32_t maxComps = 25;

    XMap subject;
    XMap comps[maxComps + 1]; // comparable n is entry n; entry 0 is never written
    std::uint32_t compCount = 0;
    bool inSubject = true;
    std::string elementName;
    // Comparables past the 25th are read into this scratch map (emptied at each one)
    // and counted, so that none of their fields lands in the 25th.
    XMap extraComp;
    std::uint32_t extraCompCount = 0;

    VPRData() = default;
    ~VPRData() = default;
    VPRData(const VPRData&) = delete;
    VPRData& operator=(const VPRData&) = delete;

    // Replaces the content with what the response holds. A damaged response keeps
    // what was read before the damage; the error goes to the log.
    void fromXML(const std::string& xml);
    void onStartElement(std::string_view name);
    // Character data and CDATA sections alike.
    void onCharData(std::string_view text);

private:
    void clear();
};

} // namespace qv::reports
