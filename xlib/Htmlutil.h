#pragma once
// HTMLUtil: splits the HTML that a valuation vendor embeds in its results into tags
// and texts, gathers the texts of each table as a flat list of cells, and fills a
// string grid from one of those lists. A small splitter, not an HTML parser: tags are
// found by "<" and ">" alone, and only "TD", "/TD" and a leading "TABLE" mean anything
// (compared with case).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/StringGrid.h"
#include "xlib/Xvector.h"

class HTMLUtil {
public:
    XVector tags;  // every tag met, without its angle brackets
    XVector texts; // every text met, prefixed with the decimal tableCount at that moment
    int tableCount = 0;
    // Cell lists: entry 0 holds the cells before the first TABLE tag, entry k those
    // after the k-th one. After a parse there are tableCount + 1 lists.
    std::vector<std::unique_ptr<XVector>> tables;

    HTMLUtil() = default;
    ~HTMLUtil();
    HTMLUtil(const HTMLUtil&) = delete;
    HTMLUtil& operator=(const HTMLUtil&) = delete;

    // Replaces the results of an earlier parse.
    void parse(std::string_view html);
    void clearTables();
    // The text with every "&" dropped together with the five characters after it.
    std::string cleanCell(std::string_view text) const;
    // Row count := cells / columns, column count := columns, then cells firstItem..
    // written row by row from column 0, row 0; the cells of a last, incomplete row go
    // to the row after the counted ones. Nothing happens for a table index past the
    // last list or a column count below 1.
    void fillGrid(platform::StringGrid& grid, unsigned tableIndex, unsigned columns,
                  unsigned firstItem) const;
};
