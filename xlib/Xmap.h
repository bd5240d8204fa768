#pragma once
// XMap: a text-to-text map kept in byte order of its keys (bytes compared as unsigned
// values, a prefix first), with its map text:
//   mapBegin (or "{") key keySep value, entries separated by itemSep + " ", mapEnd
// A value may hold a whole nested list or map text (or an object string), kept
// verbatim. The first occurrence of a key wins, on parsing and on set().
//
// Both libraries build this class from this source with the same behaviour. The one
// difference of the letters library, remove() telling whether an entry was erased,
// is kept in both builds: the reports side simply ignores the result.
#include <functional>
#include <map>
#include <string>
#include <string_view>

class XMap {
public:
    // std::less<> keeps std::string's byte order and allows look-ups by string_view.
    using Entries = std::map<std::string, std::string, std::less<>>;
    Entries entries;
    // true: toString() writes the map text; false: the readable form
    // "{key=value, key=value}", which is never read back.
    bool serialForm = true;

    XMap() = default;
    // Empty map, then fromString(text) when the text is not empty.
    explicit XMap(std::string_view text);
    ~XMap();

    // Inserts only when the key is absent: an existing key keeps its old value
    // (remove() first to overwrite).
    void set(std::string_view key, std::string_view value);
    // The value under the key, or the empty text; never inserts.
    std::string get(std::string_view key) const;
    // Erases the key's entry; true when there was one.
    bool remove(std::string_view key);
    std::string toString() const;
    int count() const { return static_cast<int>(entries.size()); }
    // Replaces the contents by the entries of a map text. A text that does not begin
    // with mapBegin or "{", or that has two characters or fewer, leaves the map empty.
    // Never fails. processMessages() runs after every entry.
    void fromString(std::string_view text);
};
