/*
 * Holds the page flow that the register reports share. begin builds a fresh PageFlow whose break
 * callback reprints the caller's page header. The footer, centred and title helpers draw through
 * the writer that begin remembered, so begin must come before any of them.
 */
#include "reports/register/Printframe.h"

#include <utility>

namespace qv::reports {

void PrintFrame::begin(platform::PageWriter& writer, std::function<void()> pageHeader,
                       double breakAboveBottom) {
    report_ = &writer;
    flow_.reset();
    // The wrapper ignores PageFlow's bool, so every break reprints the same header.
    flow_.emplace(
        writer, [header = std::move(pageHeader)](bool) { header(); },
        PageFlow::Options{breakAboveBottom, true});
}

void PrintFrame::printPageHeader() {
    flow_->header(true);
}

void PrintFrame::printFooter(const std::string& leftCell, const std::string& printedCell, int linesAfterHome,
                             const std::string& centreCell, double firstStop) {
    ReportFrame::printPageStamp(*report_, leftCell, printedCell, centreCell, firstStop);
    lineSteps(linesAfterHome);
}

void PrintFrame::printCentred(const std::string& text) {
    report_->tab("");
    report_->tab(text);
}

void PrintFrame::printBankAndTitle(const std::string& bankName, const std::string& title) {
    report_->setFont(ReportFrame::kFontName, 14);
    report_->setBold(true);
    printCentred(bankName);
    lineStep();
    report_->setFont(ReportFrame::kFontName, 10);
    lineSteps(2);
    report_->setFont(ReportFrame::kFontName, 14);
    report_->setBold(true);
    printCentred(title);
    report_->setBold(false);
}

void PrintFrame::lineStep() {
    // Any line counts as printed; the page header's own lines are forgotten once it ends.
    flow_->printed();
    flow_->newLine();
}

} // namespace qv::reports
