#include "reports/decisioning/Scorecardframe.h"

#include "reports/core/Reportlog.h"

namespace qv::reports {

namespace scorecard {

void setStops(platform::PageWriter& report, double first, std::span<const Stop> stops, int rule) {
    report.clearTabs();
    double pos = first;
    for (const Stop& s : stops) {
        report.setTab(pos, s.justify, s.width, 0, s.ruled ? rule : 0);
        pos = platform::PageWriter::TabAfterPrevious;
    }
}

std::string cellText(const RepUtil& formatter, Cell kind, const std::string& item) {
    const std::string number = formatter.amountNumber(item);
    switch (kind) {
    case Cell::Empty:
        return {};
    case Cell::Text:
        return item;
    case Cell::Whole:
        return formatter.wholeAmountText(number);
    case Cell::Dollars:
        return "$" + formatter.wholeAmountText(number);
    case Cell::Percent:
        return formatter.percentText(number) + "%";
    case Cell::TwoDecimal:
        return formatter.amountTextZeroWhole(number) + "%";
    }
    return {};
}

void setUpPage(platform::PageWriter& report) {
    report.setLineHeightMethod(platform::LineHeightMethod::Font);
    report.setMarginLeft(0.5);
    report.setMarginRight(0.5);
}

std::string periodText(const std::string& start, const std::string& end) {
    return start == end ? start : "From: " + start + " to " + end;
}

void titleLine(PrintFrame& frame, const std::string& text) {
    frame.printCentred(text);
    frame.lineStep();
}

void logRowsLeftOut(std::string_view report, size_t rows, std::string_view why) {
    if (rows == 0) return;
    logDataNotice(std::string(report) + ": " + std::to_string(rows) + " row(s) left out, " +
                  std::string(why));
}

} // namespace scorecard

} // namespace qv::reports
