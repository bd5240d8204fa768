/*
 * Keeps only non-empty cells, in a map keyed by (row, col).
 */
#include "platform/vcl/StringGrid.h"

namespace platform {

std::string StringGrid::cell(unsigned col, unsigned row) const {
    auto it = cells_.find({row, col});
    return it == cells_.end() ? std::string() : it->second;
}

void StringGrid::setCell(unsigned col, unsigned row, std::string_view text) {
    // Writing an empty text erases the entry, so filledCells counts only non-empty cells.
    if (text.empty())
        cells_.erase({row, col});
    else
        cells_[{row, col}] = std::string(text);
}

} // namespace platform
