#pragma once
// PrintASR: the "Application Status Summary Report" from an "<>AppStatusSummary<>"
// object string, landscape LETTER: one boxed table of application counts per
// days-in-system bucket, the last row in bold.
#include "platform/page/PageWriter.h"
#include "reports/core/Pageflow.h"
#include "reports/core/Reprequest.h"
#include "reports/status/Asrdata.h"
#include "xlib/Reputil.h"

namespace qv::reports {

class PrintASR {
public:
    RepUtil formatter;
    RepRequest* request = nullptr;          // not owned; set by the print entries
    platform::PageWriter* report = nullptr; // not owned; set while the pages are drawn
    ASRData data;

    PrintASR();
    ~PrintASR();
    PrintASR(const PrintASR&) = delete;
    PrintASR& operator=(const PrintASR&) = delete;

    // Into the library's output buffer; returns the bytes written there.
    int dllPrintASRReport(RepRequest* request, char* buffer);
    // To a file in the report service's output folder.
    void printASRReport(RepRequest* request);
    // The page writer's handler: reads the data (or the demonstration bank name) and draws.
    void rfPrintASR(platform::PageWriter& report);

    // Stamp and title block; on a continuation page of the table also its two heading
    // rows. The page flow keeps the font, bold state and tab stops in force around it.
    void printHeader(bool newPage);
    void printSummaryTable();
    void newLine();
    void makeDemoData() { data.bankName = "Demo Bank"; }

private:
    void setTableStops(int firstBox, int middleBox, int lastBox);
    void printTableHeadings();

    bool tableStarted = false; // the heading rows are printed; rows follow
    PageFlow* flow = nullptr;  // set while the pages are drawn
};

} // namespace qv::reports
