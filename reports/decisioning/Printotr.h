#pragma once
// PrintOTR: the override tracking report from an "<>OverrideTracking<>" object string,
// landscape LETTER: the title block, three heading lines over the groups "Accepts",
// "Declines" and "Total Overrides", one row per override reason and the bold total row.
#include <string>

#include "platform/page/PageWriter.h"
#include "reports/core/Reprequest.h"
#include "reports/decisioning/Otrdata.h"
#include "reports/register/Printframe.h"
#include "xlib/Reputil.h"

namespace qv::reports {

class PrintOTR {
public:
    RepUtil formatter;
    RepRequest* request = nullptr;          // not owned; set by the print entries
    platform::PageWriter* report = nullptr; // not owned; set while the pages are drawn
    OTRData data;
    PrintFrame frame;

    PrintOTR();
    ~PrintOTR();
    PrintOTR(const PrintOTR&) = delete;
    PrintOTR& operator=(const PrintOTR&) = delete;

    // Into the library's output buffer; returns the bytes written there.
    int dllPrintOTRReport(RepRequest* request, char* buffer);
    // To a file in the report service's output folder.
    void printOTRReport(RepRequest* request);
    // The page writer's handler: reads the data (or the demonstration data) and draws.
    void rfPrintOTR(platform::PageWriter& report);

    // Footer line with the page number, then the title block.
    void printHeader(bool withFooter);
    // The three heading lines, the rows before the first empty one and the total row.
    void printBody();
    void lineStep() { frame.lineStep(); }
    void loadDemoData();

private:
    void printRow(const XVector& row);
};

} // namespace qv::reports
