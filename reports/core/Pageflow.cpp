/*
 * Carries out PageFlow's page breaking on a PageWriter: each line feed or room test compares the
 * writer's y position with a break line taken from the options, and a break draws the header
 * through the stored callback.
 */
#include "reports/core/Pageflow.h"

#include <utility>

#include "platform/vcl/Messages.h"

namespace qv::reports {

PageFlow::PageFlow(platform::PageWriter& report, Header header, Options options)
    : report(report), drawHeader(std::move(header)), options(options) {}

double PageFlow::breakLine() const {
    // Example: page height 11, breakAboveBottom -1 and bottom margin 0.5 give a break line of
    // 10.5.
    const double above = options.breakAboveBottom < 0 ? report.marginBottom() : options.breakAboveBottom;
    return report.pageHeight() - above;
}

void PageFlow::newLine() {
    report.newLine();
    if (!ended_ && report.yPos() > breakLine()) {
        report.newPage();
        header(true);
    }
    platform::processMessages();
}

void PageFlow::header(bool newPage) {
    if (options.keepStateAroundHeader) {
        report.pushFont();
        report.saveTabs(kHeaderTabSlot);
    }
    drawHeader(newPage);
    if (options.keepStateAroundHeader) {
        report.restoreTabs(kHeaderTabSlot);
        report.popFont();
    }
    if (newPage) printedSinceHeader_ = false;
}

bool PageFlow::breakUnlessRoom(double lines) {
    const double needed = report.yPos() + lines * report.lineHeight();
    // With nothing printed since the header, even a block too tall never breaks, which keeps
    // header-only pages out.
    if (needed <= breakLine() || !printedSinceHeader_) return false;
    report.newPage();
    header(true);
    return true;
}

} // namespace qv::reports
