#pragma once
// PrintPSR: the population stability report from a "<>PopulationStability<>" object
// string, portrait LETTER: the title block, three heading lines over "Accepts",
// "Declines", "Totals" and the standard population, one row per score interval, the
// bold totals row and the stability index line.
#include <string>

#include "platform/page/PageWriter.h"
#include "reports/core/Reprequest.h"
#include "reports/decisioning/Psrdata.h"
#include "reports/register/Printframe.h"
#include "xlib/Reputil.h"

namespace qv::reports {

class PrintPSR {
public:
    RepUtil formatter;
    RepRequest* request = nullptr;          // not owned; set by the print entries
    platform::PageWriter* report = nullptr; // not owned; set while the pages are drawn
    PSRData data;
    PrintFrame frame;

    PrintPSR();
    ~PrintPSR();
    PrintPSR(const PrintPSR&) = delete;
    PrintPSR& operator=(const PrintPSR&) = delete;

    // Into the library's output buffer; returns the bytes written there.
    int dllPrintPSRReport(RepRequest* request, char* buffer);
    // To a file in the report service's output folder.
    void printPSRReport(RepRequest* request);
    // The page writer's handler: reads the data (or the demonstration data) and draws.
    void rfPrintPSR(platform::PageWriter& report);

    // Footer line without a page number, then the title block.
    void printHeader(bool withFooter);
    // Headings, interval rows, totals row (a table needs two rows) and the index line.
    void printBody();
    void lineStep() { frame.lineStep(); }
    void loadDemoData();

private:
    void printRow(size_t i);
};

} // namespace qv::reports
