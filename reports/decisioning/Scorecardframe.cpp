/*
 * Builds the helpers the score-card reports share: tab-stop rows, cell formats, page set-up, title
 * lines and the notice for rows left out, each a thin layer over the page writer, the print frame
 * and RepUtil.
 */
#include "reports/decisioning/Scorecardframe.h"

#include <vector>

#include "reports/core/Reportlog.h"

namespace qv::reports {

namespace scorecard {

void setStops(platform::PageWriter& report, double first, std::span<const Stop> stops, int rule) {
    std::vector<ReportFrame::TabStop> row;
    for (const Stop& s : stops)
        row.push_back({s.width, s.justify, s.ruled ? rule : 0});
    ReportFrame::setTabRow(report, first, row);
}

std::string cellText(const RepUtil& formatter, Cell kind, const std::string& item) {
    switch (kind) {
    case Cell::Empty:
        return {};
    case Cell::Text:
        return item;
    case Cell::Whole:
        return formatter.wholeAmountText(item);
    case Cell::Dollars:
        return "$" + formatter.wholeAmountText(item);
    case Cell::Percent:
        return formatter.percentText(item) + "%";
    case Cell::TwoDecimal:
        return formatter.amountTextZeroWhole(item) + "%";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

void setUpPage(platform::PageWriter& report) {
    report.setLineHeightMethod(platform::LineHeightMethod::Font);
    report.setMarginLeft(0.5);
    report.setMarginRight(0.5);
}

std::string periodText(const std::string& start, const std::string& end) {
    // Start "A" and end "B" give "From: A to B"; two equal texts give "A".
    return start == end ? start : "From: " + start + " to " + end;
}

void titleLine(PrintFrame& frame, const std::string& text) {
    frame.printCentred(text);
    frame.lineStep();
}

void logRowsLeftOut(std::string_view report, size_t rows, std::string_view why) {
    // For example ("PSR", 2, "no label") logs "PSR: 2 row(s) left out, no label".
    if (rows == 0) return;
    logDataNotice(std::string(report) + ": " + std::to_string(rows) + " row(s) left out, " +
                  std::string(why));
}

} // namespace scorecard

} // namespace qv::reports
