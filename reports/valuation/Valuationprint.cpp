/*
 * Implements the shared valuation helpers as thin wrappers over ReportFrame's tab rows, the page
 * writer and RepUtil's amount text.
 */
#include "reports/valuation/Valuationprint.h"

#include "reports/core/Reportframe.h"

namespace qv::reports {

namespace valuation {

void setStops(platform::PageWriter& w, double pos, std::initializer_list<double> widths,
              platform::Justify justify, int boxLines, int shade) {
    ReportFrame::setTabRow(w, pos, widths, justify, boxLines, shade);
}

void cells(platform::PageWriter& w, std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts)
        w.tab(text);
}

void labelledCells(platform::PageWriter& w, std::initializer_list<std::string_view> texts, bool boldLabels) {
    bool label = true;
    for (std::string_view text : texts) {
        // Labels sit at even positions; bold is on where the position matches `boldLabels`, so
        // true bolds labels and false bolds values.
        w.setBold(label == boldLabels);
        w.tab(text);
        label = !label;
    }
    w.setBold(false);
}

std::string vendorAmount(const RepUtil& formatter, std::string_view value) {
    return "$" + formatter.wholeAmountText(value);
}

} // namespace valuation

} // namespace qv::reports
