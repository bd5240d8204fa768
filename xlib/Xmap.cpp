/*
 * Keeps a sorted text map and converts it to and from the separator-delimited map text of Xmask.h.
 * set() only inserts absent keys, so a parse keeps each key's first occurrence. fromString() scans
 * every entry with depth counters, so separators inside nested list or map texts stay part of the
 * value.
 */
#include "xlib/Xmap.h"

#include "platform/vcl/Messages.h"
#include "xlib/Xmask.h"

XMap::XMap(std::string_view text) {
    if (!text.empty()) fromString(text);
}

XMap::~XMap() {
    entries.clear();
}

void XMap::set(std::string_view key, std::string_view value) {
    // One search finds both an existing key and the insertion hint.
    auto it = entries.lower_bound(key);
    if (it != entries.end() && it->first == key) return;
    entries.emplace_hint(it, std::string(key), std::string(value));
}

std::string XMap::get(std::string_view key) const {
    auto it = entries.find(key);
    return it == entries.end() ? std::string() : it->second;
}

bool XMap::remove(std::string_view key) {
    auto it = entries.find(key);
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
}

std::string XMap::toString() const {
    std::string out;
    if (serialForm) {
        // Room for mapBegin and mapEnd, plus keySep, itemSep and a blank for each entry.
        size_t size = 2;
        for (const auto& [k, v] : entries)
            size += k.size() + v.size() + 3;
        out.reserve(size);
        out += mapBegin;
        bool first = true;
        for (const auto& [k, v] : entries) {
            if (!first) out.append(itemSep).append(" ");
            first = false;
            out.append(k).append(keySep).append(v);
        }
        out += mapEnd;
    } else {
        out += "{";
        bool first = true;
        for (const auto& [k, v] : entries) {
            if (!first) out += ", ";
            first = false;
            out.append(k).append("=").append(v);
        }
        out += "}";
    }
    return out;
}

void XMap::fromString(std::string_view text) {
    entries.clear();
    const size_t len = text.size();
    if (len == 0 || (text[0] != mapBegin[0] && text[0] != '{')) return;
    if (len <= 2) return;

    size_t p = 1;
    while (p < len) {
        while (p < len && text[p] == ' ')
            ++p; // blanks only at an entry's start
        const size_t keyStart = p;
        size_t keyLen = 0, valueStart = p, valueLen = 0;
        bool inKey = true;
        // Both depths start at 1 for the enclosing map. Separators count only at depth 1, and the
        // mapEnd that takes mapDepth from 1 to 0 ends the entry.
        long listDepth = 1, mapDepth = 1;
        while (p < len) {
            // E.g. FS a CAN 1 ENQ blank b CAN 2 GS gives a=1, ended by ENQ; then the blank is
            // skipped and b=2 is ended by GS.
            const char c = text[p++];
            if (listDepth == 1 && mapDepth == 1) {
                if (c == keySep[0]) {
                    // A further top-level separator starts the value again: the value
                    // is what follows the last one, up to the entry's terminator.
                    inKey = false;
                    valueStart = p;
                    valueLen = 0;
                    continue;
                }
                if (c == itemSep[0]) break;
            }
            if (c == mapEnd[0]) {
                if (mapDepth-- == 1) break;
            } else if (c == mapBegin[0]) {
                ++mapDepth;
            } else if (c == vectorBegin[0]) {
                ++listDepth;
            } else if (c == vectorEnd[0]) {
                --listDepth;
            }
            // Every character that is not a top-level separator, nested brackets included, counts
            // towards the current key or value.
            ++(inKey ? keyLen : valueLen);
        }
        set(text.substr(keyStart, keyLen), text.substr(valueStart, valueLen));
        platform::processMessages();
    }
}
