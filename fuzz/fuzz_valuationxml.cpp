// The XML adapter and the three valuation data classes over vendor XML, which comes
// from outside the bank. The adapter's events are checked for the order the data
// classes rely on.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/xml/XmlParser.h"
#include "reports/valuation/Cnsdata.h"
#include "reports/valuation/Ilsdata.h"
#include "reports/valuation/Vprdata.h"

using namespace qv::reports;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Parse errors are reported on standard output; keep the run quiet.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void checkEvents(const std::string& xml, bool normalize) {
    platform::XmlParser parser;
    parser.normalizeData = normalize;
    long depth = 0;
    bool attributesWaiting = false, preserve = false;
    parser.onAttribute = [&](std::string_view name, std::string_view value, bool) {
        attributesWaiting = true;
        if (name == "xml:space") preserve = true; // normalising may be off below this point
    };
    parser.onStartElement = [&](std::string_view) {
        attributesWaiting = false;
        ++depth;
    };
    parser.onEndElement = [&](std::string_view) {
        // Attributes always belong to the start that follows them.
        if (attributesWaiting || --depth < 0) __builtin_trap();
    };
    parser.onCharData = [&](std::string_view text) {
        if (attributesWaiting || depth <= 0 || text.empty()) __builtin_trap();
        if (normalize && !preserve &&
            (isBlank(text.front()) || isBlank(text.back()) || text.find("  ") != std::string_view::npos))
            __builtin_trap();
    };
    parser.onCDATASection = [&](std::string_view) {
        if (attributesWaiting || depth <= 0) __builtin_trap();
    };
    bool ok = parser.parseMemory(xml);
    if (ok != parser.errorText().empty() || (ok && depth != 0)) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string xml(reinterpret_cast<const char*>(data), size);
    checkEvents(xml, true);
    checkEvents(xml, false);

    VPRData vpr;
    vpr.fromXML(xml);
    if (vpr.compCount > VPRData::maxComps || vpr.comps[0].count() != 0) __builtin_trap();

    ILSData ils;
    ils.fromXML(xml);
    if (ils.compCount > ILSData::maxComps) __builtin_trap();

    CNSData cns;
    cns.fromXML(xml);
    if (cns.resultType < CNSData::resultOrder || cns.resultType > CNSData::resultZipDefault) __builtin_trap();
    if (!cns.hveGrid || cns.hveGrid->rowCount() < 1 || cns.netValueSalesGrid->colCount() < 1)
        __builtin_trap();
    return 0;
}
