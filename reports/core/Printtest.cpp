/*
 * Writes a one-page test report: printTestReport checks the request's folder and file name,
 * renders through a PageWriter whose print callback is rfPrintTest into a memory stream, then
 * saves that stream to the joined path.
 */
#include "reports/core/Printtest.h"

#include "platform/vcl/LogSink.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Paths.h"
#include "reports/core/Reportframe.h"
#include "reports/core/Reportlog.h"

namespace qv::reports {

void PrintTest::printTestReport(RepRequest* request_) {
    request = request_;
    const std::optional<std::string>& folder = request->getOutputFolder();
    const std::string name = request->getFileName();
    // Without a folder nothing is rendered; the failure only goes to the exception log.
    if (!folder) {
        logException("* printTestReport: no report service, nothing written", "", name);
        return;
    }
    // The name is checked before it is joined to the folder, so a refused name writes nothing.
    if (!platform::isSafeDataName(name)) {
        logException("* printTestReport: output file name refused", platform::dataExcerpt(name), "");
        return;
    }
    platform::MemoryStream pages;
    platform::PageWriter writer;
    writer.setStreamMode(platform::StreamMode::User);
    writer.setStream(&pages);
    writer.setFileName("");
    writer.setTitle(request->getTitle());
    writer.setOrientation(platform::Orientation::Portrait);
    writer.setMargins(0.5, 0.5, 0.5, 0.5);
    writer.onPrint = [this](platform::PageWriter& w) { rfPrintTest(w); };
    // rfPrintTest runs inside execute; the stream is saved only once execute returns.
    writer.execute();
    ReportFrame::savePageStream(pages, platform::joinPath(*folder, name));
}

void PrintTest::rfPrintTest(platform::PageWriter& report_) {
    using platform::Justify;
    report = &report_;
    report->home();
    report->setFont("Times New Roman", 9);
    report->clearTabs();
    report->setTab(0.25, Justify::Left, 2.0);
    report->setTab(platform::PageWriter::TabAfterPrevious, Justify::Center, 4.0);
    report->setTab(platform::PageWriter::TabAfterPrevious, Justify::Right, 2.0);
    report->gotoXY(0.25, 10.75);
    // Two empty tab cells skip the left and centre columns, so the date lands right-justified in
    // the third.
    report->tab("");
    report->tab("");
    report->tab("Printed: " + formatter.nowText());
    report->setFont("Times New Roman", 14);
    report->home();
    report->print("Hello world from TReportFiler TestPrint");
    newLine();
    report->print("Title: " + request->getTitle());
    newLine();
    report->print("FileName: " + request->getFileName());
    newLine();
}

// Unlike PageFlow, a break here draws no header and has no ended state.
void PrintTest::newLine() {
    report->newLine();
    if (report->yPos() > report->pageHeight() - report->marginBottom()) report->newPage();
    platform::processMessages();
}

} // namespace qv::reports
