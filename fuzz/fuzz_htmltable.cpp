// Drives the vendor HTML table splitter with arbitrary bytes, then fills a grid from
// each of its cell lists with column counts and first cells taken from the input.
// Besides memory errors it checks what the report code relies on: one cell list more
// than TABLE tags, no tag, text or cell longer than the input, and the grid's counts
// as the cell list gives them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/vcl/StringGrid.h"
#include "xlib/Htmlutil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the grid's column count and first cell.
    const unsigned columns = data[0] % 17; // 0 included: the splitter must refuse it
    const unsigned firstItem = data[1] % 9;
    const std::string_view html(reinterpret_cast<const char*>(data) + 2, size - 2);

    HTMLUtil h;
    h.parse(html);
    if (h.tableCount < 0 || h.tables.size() != static_cast<size_t>(h.tableCount) + 1) std::abort();
    for (const auto& t : h.tags.items)
        if (t.size() > html.size()) std::abort();
    for (const auto& t : h.texts.items)
        if (t.size() > html.size() + 12) std::abort(); // the table number in front
    for (const auto& table : h.tables)
        for (const auto& cell : table->items)
            if (cell.size() > html.size()) std::abort();

    for (unsigned i = 0; i <= h.tables.size(); ++i) {
        platform::StringGrid grid;
        grid.setCell(0, 0, "before");
        h.fillGrid(grid, i, columns, firstItem);
        const bool untouched = i >= h.tables.size() || columns == 0;
        if (untouched) {
            if (grid.cell(0, 0) != "before" || grid.filledCells() != 1) std::abort();
            continue;
        }
        const size_t n = h.tables[i]->items.size();
        const size_t rows = n / columns < 1 ? 1 : n / columns;
        if (grid.colCount() != columns || grid.rowCount() != rows) std::abort();
        if (firstItem < n && grid.cell(0, 0) != h.tables[i]->items[firstItem]) std::abort();
    }

    // A second parse on the same object gives the results of the second text alone.
    HTMLUtil fresh;
    fresh.parse(html.substr(html.size() / 2));
    h.parse(html.substr(html.size() / 2));
    if (h.tags.items != fresh.tags.items || h.texts.items != fresh.texts.items ||
        h.tableCount != fresh.tableCount)
        std::abort();
    return 0;
}
