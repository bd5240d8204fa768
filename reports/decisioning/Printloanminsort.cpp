// The row sort of the loan minutes: rows are compared as records (the sort column
// first, then the others in column order), numeric columns by value ("$" and thousands
// separators removed; "10" after "9.5", which zero-padded texts would not give), then
// every cell as text with letters compared without case.
#include <algorithm>
#include <array>

#include "platform/vcl/Encoding.h"
#include "reports/core/Reportframe.h"
#include "reports/core/Reportlog.h"
#include "reports/decisioning/Printloanmin.h"

namespace qv::reports {

namespace {

using Cells = std::array<std::string, LoanMinData::kColumns>;

struct Key {
    double value = 0; // numeric columns only
    std::string text;
};

struct Row {
    std::array<Key, LoanMinData::kColumns> key; // compared: the sort column first
    Cells cells;                                // kept, in column order
    size_t index;
};

int compareRows(const Row& a, const Row& b) {
    for (size_t c = 0; c < a.key.size(); ++c) {
        if (a.key[c].value != b.key[c].value) return a.key[c].value < b.key[c].value ? -1 : 1;
        if (const int d = platform::compareIgnoreCaseCp1252(a.key[c].text, b.key[c].text)) return d;
    }
    return 0;
}

} // namespace

int PrintLoanMin::sortColumnOf(const std::string& sortBy) {
    static const std::pair<const char*, int> kNames[] = {
        {"appId", 0},  {"lName", 1},       {"Last Name", 1}, {"fName", 2}, {"First Name", 2},
        {"branch", 3}, {"productType", 4}, {"amt", 5},       {"date", 6},  {"status", 7}};
    for (const auto& [name, column] : kNames)
        if (sortBy == name) return column;
    return kNoSortColumn;
}

std::string PrintLoanMin::cellText(int column, size_t row) {
    if (column < 0 || column >= LoanMinData::kColumns) return {};
    return ReportFrame::itemAt(*data.columns()[column], row);
}

void PrintLoanMin::addCell(int column, std::string text) {
    if (column < 0 || column >= LoanMinData::kColumns) return;
    data.columns()[column]->add(std::move(text));
}

std::string PrintLoanMin::padNumeric(std::string text, size_t width) {
    const size_t dot = text.find('.');
    if (dot != std::string::npos && std::min(text.size() - dot - 1, width) < 2) text += '0';
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

std::string PrintLoanMin::stripLeadingZeros(const std::string& text) {
    const size_t first = text.find_first_not_of('0');
    return first == std::string::npos ? std::string() : text.substr(first);
}

void PrintLoanMin::sortRows() {
    sortColumn = kNoSortColumn;
    sortColumn = sortColumnOf(data.sortBy);
    const size_t n = data.branch.items.size();
    std::vector<Row> rows(n);
    for (size_t r = 0; r < n; ++r) {
        Row& row = rows[r];
        row.index = r;
        size_t k = 0;
        if (sortColumn != kNoSortColumn) k = 1;
        for (int c = 0; c < LoanMinData::kColumns; ++c) {
            std::string cell = cellText(c, r);
            // 0x19 separated the cells of a row once; a blank keeps old data readable.
            std::replace(cell.begin(), cell.end(), '\x19', ' ');
            Key key{0, cell};
            if (isNumericColumn(c)) {
                key.value = amountOf(cell);
                key.text = padSortKey(cell);
                cell = stripLeadingZeros(key.text);
            }
            row.cells[c] = std::move(cell);
            if (c == sortColumn)
                row.key[0] = std::move(key);
            else
                row.key[k++] = std::move(key);
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return compareRows(a, b) < 0; });

    data.clearLists();
    const Row* kept = nullptr;
    for (const Row& row : rows) {
        if (kept && compareRows(*kept, row) == 0) {
            logDataNotice("PrintLoanMin: row " + std::to_string(row.index + 1) + " (appId " + row.cells[0] +
                          ") left out: same as row " + std::to_string(kept->index + 1));
            continue;
        }
        kept = &row;
        for (int c = 0; c < LoanMinData::kColumns; ++c)
            addCell(c, row.cells[c]);
    }
}

} // namespace qv::reports
