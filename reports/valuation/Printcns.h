#pragma once
// PrintCNS: one C&S Marketing response (CNSData) as up to two reports in one document,
// portrait LETTER: the "NetValue AVM Report" with its disclaimer page when the response
// holds a NETVALUE result, then, from a new page, the "Home Value Explorer AVM Report"
// when it holds an HVEXML result.
#include <string>

#include "platform/page/PageWriter.h"
#include "reports/core/Reprequest.h"
#include "reports/register/Printframe.h"
#include "reports/valuation/Cnsdata.h"
#include "xlib/Reputil.h"

namespace qv::reports {

class PrintCNS {
public:
    RepUtil formatter;
    RepRequest* request = nullptr;          // not owned; set by the print entries
    platform::PageWriter* report = nullptr; // not owned; set while the pages are drawn
    CNSData data;
    PrintFrame frame;
    static constexpr double boxLeft = 1.0;   // left edge of every row (the left margin)
    static constexpr double boxWidth = 7.25; // width of the full-width rows
    // Shades, in percent of black: the bar under the Home Value Explorer title, its
    // banner row, heading rows, and the lightly shaded rows.
    static constexpr int barShade = 75;
    static constexpr int titleShade = 50;
    static constexpr int headingShade = 20;
    static constexpr int rowShade = 5;
    // Comparable sales the tables print at most.
    static constexpr unsigned maxSales = 25;

    PrintCNS();
    ~PrintCNS();
    PrintCNS(const PrintCNS&) = delete;
    PrintCNS& operator=(const PrintCNS&) = delete;

    // Into the library's output buffer; returns the bytes written there.
    int dllPrintCNSReport(RepRequest* request, char* buffer);
    // To a file in the report service's output folder.
    void printCNSReport(RepRequest* request);
    // The page writer's handler: reads the vendor's XML and draws.
    void rfPrintCNS(platform::PageWriter& report);

    // The footer line with the "Printed:" stamp only.
    void printHeader(bool withFooter);
    // The NetValue report and its disclaimer page, then the Home Value Explorer report.
    void printBody();
    void lineStep() { frame.lineStep(); }
    bool ensureRoom(int lines) { return frame.roomCheck(lines); }

    void printNetValueTitle();
    void printNetValueOrder();
    void printNetValueEstimate();
    void printNetValueSales();
    void printNetValueDisclaimer();

    void printHveTitle();
    void printHveIdentification();
    void printHveProperty();
    void printHveResults();
    void printHveSales();
    void printHveDisclaimer();
    // Fills hveGrid with the comparables of the HVEXML result: one row per comparable
    // numbered from 0 up to the first without an address (at most 25), 14 columns.
    void loadHveComparables();

private:
    // An explicit page break: a new page under its page header.
    void newPageWithHeader();
    // One full-width stop.
    void fullWidthStop(platform::Justify justify, double width = boxWidth, int boxLines = 0, int shade = 0);
    // The Home Value Explorer's shaded section heading and its label rows.
    void hveHeading(const char* heading);
    void hveLabelRow(const char* label, const std::string& value, bool shaded);
    void hveClosingRow();
    void hveSalesStops(int shade);
};

} // namespace qv::reports
