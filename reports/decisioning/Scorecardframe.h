#pragma once
// What the four score-card reports (override tracking, characteristic analysis, source
// performance, population stability) share on top of the print frame: their tab-stop
// tables, the figure formats of their cells, the centred title lines with the reporting
// period, and the one mini-log line for rows the reports leave out.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/page/PageWriter.h"
#include "reports/core/Reportframe.h"
#include "reports/register/Printframe.h"
#include "xlib/Reputil.h"
#include "xlib/Xvector.h"

namespace qv::reports {

namespace scorecard {

// The body font of every score-card table; the title block uses kTitleSize.
constexpr double kTableSize = 10;
constexpr double kTitleSize = 12;

// One tab stop of a table: its width, its justification and whether it takes the rule
// of a ruled line (the narrow gaps between column groups never do).
struct Stop {
    double width;
    platform::Justify justify;
    bool ruled = true;
};

// Clears the tab stops and sets `stops` one after the other from `first`; each ruled
// stop draws `rule` (a boxline side, 0 for none).
void setStops(platform::PageWriter& report, double first, std::span<const Stop> stops, int rule = 0);

// How a cell prints its item. The figures arrive as texts and are only formatted: "$"
// and thousands separators are read over, anything else that is no number prints 0.
enum class Cell {
    Empty,      // the gap stops: the empty text
    Text,       // the item as it stands
    Whole,      // whole number with separators
    Dollars,    // "$" + whole number
    Percent,    // two decimals, none for 0 and 100, then "%"
    TwoDecimal, // two decimals, none for 0, then "%"
};
std::string cellText(const RepUtil& formatter, Cell kind, const std::string& item);

// One column of a table read from column lists: its stop, its heading, how its cells
// print, and the data's list it prints (none for a gap).
template <class Data> struct Column {
    Stop stop;
    const char* heading;
    Cell cell;
    XVector Data::*list;
};

// The stops of a column table.
template <class Data, size_t N> std::array<Stop, N> stopsOf(const std::array<Column<Data>, N>& columns) {
    std::array<Stop, N> stops{};
    for (size_t i = 0; i < N; ++i)
        stops[i] = columns[i].stop;
    return stops;
}

// Row i of a column table: item i of each column's list, formatted.
template <class Data, size_t N>
void printRow(platform::PageWriter& report, const RepUtil& formatter,
              const std::array<Column<Data>, N>& columns, const Data& data, size_t i) {
    for (const Column<Data>& c : columns)
        report.tab(c.list ? cellText(formatter, c.cell, ReportFrame::itemAt(data.*c.list, i))
                          : std::string());
}

// The page set-up of every score-card report's page handler: the font's line height and
// half-inch side margins.
void setUpPage(platform::PageWriter& report);

// "From: " + start + " to " + end, or the start alone when both are the same.
std::string periodText(const std::string& start, const std::string& end);

// The empty text in the title's left cell, `text` centred, then one line step.
void titleLine(PrintFrame& frame, const std::string& text);

// One mini-log line: `rows` rows of `report` left out, and why. Nothing when rows is 0.
void logRowsLeftOut(std::string_view report, size_t rows, std::string_view why);

} // namespace scorecard

} // namespace qv::reports
