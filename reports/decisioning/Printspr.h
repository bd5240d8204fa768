#pragma once
// PrintSPR: the source performance report from a "<>SourcePerformance<>" object string,
// landscape LETTER: the title block, two heading lines taken from the data, four groups
// of a bold group row and its count, amount and percentage rows, then the bold total
// rows.
#include <string>

#include "platform/page/PageWriter.h"
#include "reports/core/Reprequest.h"
#include "reports/decisioning/Sprdata.h"
#include "reports/register/Printframe.h"
#include "xlib/Reputil.h"

namespace qv::reports {

class PrintSPR {
public:
    RepUtil formatter;
    RepRequest* request = nullptr;          // not owned; set by the print entries
    platform::PageWriter* report = nullptr; // not owned; set while the pages are drawn
    SPRData data;
    PrintFrame frame;

    PrintSPR();
    ~PrintSPR();
    PrintSPR(const PrintSPR&) = delete;
    PrintSPR& operator=(const PrintSPR&) = delete;

    // Into the library's output buffer; returns the bytes written there.
    int dllPrintSPRReport(RepRequest* request, char* buffer);
    // To a file in the report service's output folder.
    void printSPRReport(RepRequest* request);
    // The page writer's handler: reads the data (or the demonstration data) and draws.
    void rfPrintSPR(platform::PageWriter& report);

    // Footer line without a page number, then the title block.
    void printHeader(bool withFooter);
    void printBody();
    void lineStep() { frame.lineStep(); }
    void loadDemoData();
};

} // namespace qv::reports
