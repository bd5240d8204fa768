// Drives the list and map text parsers with arbitrary bytes. Besides memory errors it
// checks that elements are cut out of the text (never longer than it) and that a map
// whose keys and values hold no separator reads back from its own text unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "xlib/Xmap.h"
#include "xlib/Xmask.h"
#include "xlib/Xvector.h"

namespace {

bool holdsSeparator(std::string_view s) {
    for (const char* sepText : {mapBegin, mapEnd, vectorBegin, vectorEnd, itemSep, keySep})
        if (s.find(sepText[0]) != std::string_view::npos) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    XVector list(text);
    size_t total = 0;
    for (const auto& item : list.items)
        total += item.size();
    if (total > size) std::abort();

    XMap map(text);
    bool plain = true;
    for (const auto& [k, v] : map.entries) {
        if (k.size() + v.size() > size) std::abort();
        plain = plain && !holdsSeparator(k) && !holdsSeparator(v);
    }
    if (plain) {
        const XMap back(map.toString());
        if (back.entries != map.entries) std::abort();
    }

    // Each element of a letter-data list is itself a map text.
    for (const auto& item : list.items) {
        XMap inner(item);
        (void)inner.count();
    }
    return 0;
}
