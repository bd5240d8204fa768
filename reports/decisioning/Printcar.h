#pragma once
// PrintCAR: the characteristic analysis report, portrait LETTER: one section per
// characteristic, each on a page of its own, with its title block, two heading lines
// over "Accepts", "Declines" and "Total", one row per attribute and the bold total row.
// The request's data is a list of "<>CharacteristicAnalysis<>" object strings, or one
// such object string.
#include <memory>
#include <string>
#include <vector>

#include "platform/page/PageWriter.h"
#include "reports/core/Reprequest.h"
#include "reports/decisioning/Cardata.h"
#include "reports/register/Printframe.h"
#include "xlib/Reputil.h"

namespace qv::reports {

class PrintCAR {
public:
    RepUtil formatter;
    RepRequest* request = nullptr;          // not owned; set by the print entries
    platform::PageWriter* report = nullptr; // not owned; set while the pages are drawn
    CARData* current = nullptr;             // the section being printed, one of `sections`
    std::vector<std::unique_ptr<CARData>> sections;
    PrintFrame frame;

    PrintCAR();
    ~PrintCAR();
    PrintCAR(const PrintCAR&) = delete;
    PrintCAR& operator=(const PrintCAR&) = delete;

    // Into the library's output buffer; returns the bytes written there.
    int dllPrintCARReport(RepRequest* request, char* buffer);
    // To a file in the report service's output folder.
    void printCARReport(RepRequest* request);
    // The page writer's handler: builds the sections (or the demonstration section) and
    // prints each, a new page between two.
    void rfPrintCAR(platform::PageWriter& report);

    // Footer line without a page number, then the current section's title block.
    void printHeader(bool withFooter);
    // The current section's headings and rows; its last row is the bold total row.
    void printBody();
    void lineStep() { frame.lineStep(); }
    void loadDemoData();

private:
    CARData& addSection();
};

} // namespace qv::reports
