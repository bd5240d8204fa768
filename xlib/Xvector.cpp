/*
 * Parses peer list texts into the public items vector and searches it; fromString tracks list and
 * map nesting so separators inside nested texts stay within one element.
 */
#include "xlib/Xvector.h"

#include "platform/vcl/Encoding.h"
#include "platform/vcl/Messages.h"
#include "xlib/Xmask.h"

XVector::XVector(std::string_view text) {
    if (!text.empty()) fromString(text);
}

XVector::~XVector() {
    clear();
}

void XVector::fromString(std::string_view text) {
    items.clear();
    const size_t len = text.size();
    if (len == 0 || (text[0] != vectorBegin[0] && text[0] != '[')) return;
    if (len <= 2) return;

    // Every element is cut out of the text once, in one pass; an element starts where
    // the previous one's terminator was passed.
    size_t p = 1;
    while (p < len) {
        while (p < len && text[p] == ' ')
            ++p; // blanks only at an element's start
        const size_t start = p;
        size_t n = 0;
        // Depths start at 1 for the outer list, so only top-level separators end an element.
        long listDepth = 1, mapDepth = 1;
        while (p < len) {
            const char c = text[p++];
            if (c == itemSep[0] && listDepth == 1 && mapDepth == 1) break;
            if (c == vectorEnd[0]) {
                // Only the outer list's closer ends the last element; nested closers stay inside
                // it.
                if (listDepth-- == 1) break;
            } else if (c == vectorBegin[0]) {
                ++listDepth;
            } else if (c == mapBegin[0]) {
                ++mapDepth;
            } else if (c == mapEnd[0]) {
                --mapDepth;
            }
            // The terminator breaks before this count, so it never enters the element.
            ++n;
        }
        items.emplace_back(text.substr(start, n));
        platform::processMessages();
    }
    // The sentinel becomes one empty element, not an empty list.
    if (items.size() == 1 && items[0] == "!!_blank") items[0].clear();
}

void XVector::add(std::string text) {
    items.push_back(std::move(text));
}

int XVector::indexOf(std::string_view text, bool ignoreCase) const {
    for (size_t i = 0; i < items.size(); ++i) {
        if (ignoreCase ? platform::equalsIgnoreCaseCp1252(items[i], text) : items[i] == text)
            return static_cast<int>(i);
    }
    return -1;
}
