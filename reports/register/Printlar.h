#pragma once
// PrintLAR: the older HMDA loan/application register from a
// "<>LoanApplicationRegister<>" object string, landscape LETTER: bank name and title,
// three heading lines and one line of eighteen cells per application.
#include <string>

#include "platform/page/PageWriter.h"
#include "reports/core/Reprequest.h"
#include "reports/register/Lardata.h"
#include "reports/register/Printframe.h"
#include "xlib/Reputil.h"

namespace qv::reports {

class PrintLAR {
public:
    RepUtil formatter;
    RepRequest* request = nullptr;          // not owned; set by the print entries
    platform::PageWriter* report = nullptr; // not owned; set while the pages are drawn
    LARData data;
    PrintFrame frame;

    PrintLAR();
    ~PrintLAR();
    PrintLAR(const PrintLAR&) = delete;
    PrintLAR& operator=(const PrintLAR&) = delete;

    // Into the library's output buffer; returns the bytes written there.
    int dllPrintLARReport(RepRequest* request, char* buffer);
    // To a file in the report service's output folder.
    void printLARReport(RepRequest* request);
    // The page writer's handler: reads the data (or the demonstration register) and draws.
    void rfPrintLAR(platform::PageWriter& report);

    // Footer line, title lines and column headings; leaves the row font and stops set.
    void printHeader(bool withFooter);
    void printBody();
    void lineStep() { frame.lineStep(); }
    std::string cellText(const XVector& list, size_t row) const { return ReportFrame::itemAt(list, row); }
    void loadDemoData();

private:
    // The eighteen column stops, with the headings' or the rows' justification.
    void setColumnStops(bool rows, int boxLines);
};

} // namespace qv::reports
