#include "reports/core/Pageflow.h"

#include <utility>

#include "platform/vcl/Messages.h"

PageFlow::PageFlow(platform::PageWriter& report, Header header, Options options)
    : report(report), drawHeader(std::move(header)), options(options) {}

void PageFlow::newLine() {
    report.newLine();
    const double above = options.breakAboveBottom < 0 ? report.marginBottom() : options.breakAboveBottom;
    if (!ended_ && report.yPos() > report.pageHeight() - above) {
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
    if (needed <= report.pageHeight() - report.marginBottom() || !printedSinceHeader_) return false;
    report.newPage();
    header(true);
    return true;
}
