#pragma once
// XVector: an ordered list of texts, read from the list text that the peers write:
//   vectorBegin (or "[") elements separated by itemSep + " " vectorEnd
// An element may hold a whole nested list or map text, kept verbatim. A list of one
// empty element arrives as the single element "!!_blank". The system reads list texts
// and never writes them.
//
// Both libraries build this class from this source with the same behaviour; the
// letters library adds its list operations (list-text test, insert at an index,
// append a whole list, element access) on its own side as functions over `items`,
// which is why `items` is public and the class has no hidden state.
#include <string>
#include <string_view>
#include <vector>

class XVector {
public:
    std::vector<std::string> items;

    XVector() = default;
    // Empty list, then fromString(text) when the text is not empty.
    explicit XVector(std::string_view text);
    ~XVector();

    // Replaces the contents by the elements of a list text. A text that does not
    // begin with vectorBegin or "[", or that has two characters or fewer, leaves the
    // list empty. Never fails. processMessages() runs after every element.
    void fromString(std::string_view text);
    void add(std::string text);
    // Index of the first element equal to the text, -1 when none. With ignoreCase the
    // comparison folds the case of Windows-1252 letters (ASCII and accented ones).
    int indexOf(std::string_view text, bool ignoreCase = false) const;
    int count() const { return static_cast<int>(items.size()); }
    void clear() { items.clear(); }
};
