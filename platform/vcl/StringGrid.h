#pragma once
// A grid of texts in the role of the class library's string grid: a row and column
// count for display, and cells addressed by column and row. Cells are kept sparsely,
// so a cell outside the counted rows or columns keeps its text (code that reads the
// grid still finds it), and large counts cost nothing until cells are written.
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class StringGrid {
public:
    unsigned rowCount() const { return rows_; }
    unsigned colCount() const { return cols_; }
    // The grid keeps at least one row and one column.
    void setRowCount(unsigned rows) { rows_ = rows < 1 ? 1 : rows; }
    void setColCount(unsigned cols) { cols_ = cols < 1 ? 1 : cols; }

    // The empty text for a cell never written.
    std::string cell(unsigned col, unsigned row) const;
    void setCell(unsigned col, unsigned row, std::string_view text);
    // How many cells hold a text (written cells, also outside the counts).
    size_t filledCells() const { return cells_.size(); }

private:
    unsigned rows_ = 5, cols_ = 5;                               // the class library's defaults
    std::map<std::pair<unsigned, unsigned>, std::string> cells_; // (row, col)
};

} // namespace platform
