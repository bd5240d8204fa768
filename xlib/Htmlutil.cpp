/*
 * HTMLUtil::parse walks the HTML from left to right, each step finding the next "<" and ">" from
 * the current position. Text before a "<" is recorded in texts and becomes a cell of the current
 * list. A tag is recorded in tags, and a tag starting with "TABLE" closes the current list and
 * opens a new one. fillGrid later copies one of those lists into a grid, and both the destructor
 * and parse clear earlier results first.
 */
#include "xlib/Htmlutil.h"

HTMLUtil::~HTMLUtil() {
    tags.clear();
    texts.clear();
    clearTables();
}

void HTMLUtil::clearTables() {
    tables.clear();
    tableCount = 0;
}

std::string HTMLUtil::cleanCell(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Example: "1&nbsp;2" has "&" at index 1; i becomes 6 (the ";"), the loop step moves to
        // the "2", and the result is "12".
        if (text[i] == '&')
            i += 5; // the entity's name and ";" are taken as five characters, never past the end
        else
            out += text[i];
    }
    return out;
}

void HTMLUtil::parse(std::string_view html) {
    tags.clear();
    texts.clear();
    clearTables();
    auto current = std::make_unique<XVector>();
    // Records whether a text landed since the last TD, so that an empty "<TD></TD>" still adds ""
    // and keeps cells aligned to columns.
    bool cellWritten = false;
    size_t p = 0;
    while (p < html.size()) {
        const size_t lt = html.find('<', p);
        const size_t gt = html.find('>', p);
        // Text after the last tag, with no "<" or ">" after it, is never recorded.
        if (lt == std::string_view::npos || gt == std::string_view::npos) break;
        if (lt > p) {
            // A text. The tag after it (up to the ">" found) goes with it unexamined;
            // the cell indexes the reports use depend on this.
            std::string_view text = html.substr(p, lt - p);
            texts.add(std::to_string(tableCount) + std::string(text));
            // A cell holding only "&nbsp;" is still listed in texts, but adds no cell text, so its
            // "/TD" adds "".
            if (text != "&nbsp;") {
                current->add(cleanCell(text));
                cellWritten = true;
            }
        } else {
            std::string_view tag = html.substr(lt + 1, gt - lt - 1);
            tags.add(std::string(tag));
            if (tag == "TD") {
                cellWritten = false;
            } else if (tag == "/TD") {
                if (!cellWritten) current->add(std::string());
                cellWritten = false;
            }
            // The five-character prefix matches a TABLE tag with attributes; "/TABLE" does not
            // match and opens no list.
            if (tag.substr(0, 5) == "TABLE") {
                tables.push_back(std::move(current));
                current = std::make_unique<XVector>();
                ++tableCount;
            }
        }
        // Skipping blanks and line breaks keeps the indentation between tags from being taken as
        // text.
        p = gt + 1;
        while (p < html.size() && (html[p] == ' ' || html[p] == '\r' || html[p] == '\n'))
            ++p;
    }
    // The list still open at the end is kept too, giving tableCount + 1 lists.
    tables.push_back(std::move(current));
}

void HTMLUtil::fillGrid(platform::StringGrid& grid, unsigned tableIndex, unsigned columns,
                        unsigned firstItem) const {
    if (tableIndex >= tables.size() || columns < 1) return;
    const XVector& cells = *tables[tableIndex];
    const size_t n = cells.items.size();
    // The row count uses all cells, not those from firstItem: 7 cells in 3 columns give 2 rows.
    grid.setRowCount(static_cast<unsigned>(n / columns));
    grid.setColCount(columns);
    unsigned col = 0, row = 0;
    for (size_t i = firstItem; i < n; ++i) {
        grid.setCell(col, row, cells.items[i]);
        if (++col == columns) {
            col = 0;
            ++row;
        }
    }
}
