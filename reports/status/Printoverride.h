#pragma once
// PrintOverride: the override report from an "<>OverrideData<>" object string, landscape
// LETTER: one line per overridden application, then per user ID the Denied, Approved
// and Conditioned decisions by number and dollars, closed by a bold Total row.
#include <string>

#include "platform/page/PageWriter.h"
#include "reports/core/Pageflow.h"
#include "reports/core/Reprequest.h"
#include "reports/status/Overridedata.h"
#include "xlib/Reputil.h"
#include "xlib/Xvector.h"

namespace qv::reports {

class PrintOverride {
public:
    RepUtil formatter;
    RepRequest* request = nullptr;          // not owned; set by the print entries
    platform::PageWriter* report = nullptr; // not owned; set while the pages are drawn
    OverrideData data;
    bool printingUserTotals = false;
    std::string sortText;

    PrintOverride();
    ~PrintOverride();
    PrintOverride(const PrintOverride&) = delete;
    PrintOverride& operator=(const PrintOverride&) = delete;

    // Into the library's output buffer; returns the bytes written there.
    int dllPrintOverrideReport(RepRequest* request, char* buffer);
    // To a file in the report service's output folder.
    void printOverrideReport(RepRequest* request);
    // The page writer's handler: reads the data (or the demonstration rows) and draws.
    void rfPrintOverride(platform::PageWriter& report);

    void printHeader(bool newPage);
    void newLine();
    void printDetailLines();
    // Fills the six per-user maps from "userId", "decision" and "amt".
    void addUserTotals();
    void printUserTotals();
    void setSortText() { sortText = data.sortBy; }
    static std::string itemAt(const XVector& list, size_t index);
    void makeDemoData();

private:
    void setListingStops(int boxLines);
    void setUserRowStops(bool totalLine);
    void printUserTotalsHeadings();
    std::string dollarsCell(double value) const;

    PageFlow* flow = nullptr; // set while the pages are drawn
};

} // namespace qv::reports
