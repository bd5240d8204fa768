#pragma once
// PrintVPR: the "ValuePoint Valuation Results" report from the vendor's XML (VPRData),
// portrait LETTER: subject, valuation results, neighbourhood, and one block of nine
// lines per comparable that never breaks across pages, closed by a disclaimer. Values
// print as the vendor sent them.
#include <string>

#include "platform/page/PageWriter.h"
#include "reports/core/Reprequest.h"
#include "reports/register/Printframe.h"
#include "reports/valuation/Vprdata.h"
#include "xlib/Reputil.h"

namespace qv::reports {

class PrintVPR {
public:
    RepUtil formatter;
    RepRequest* request = nullptr;          // not owned; set by the print entries
    platform::PageWriter* report = nullptr; // not owned; set while the pages are drawn
    VPRData data;
    PrintFrame frame;

    PrintVPR();
    ~PrintVPR();
    PrintVPR(const PrintVPR&) = delete;
    PrintVPR& operator=(const PrintVPR&) = delete;

    // Into the library's output buffer; returns the bytes written there.
    int dllPrintVPRReport(RepRequest* request, char* buffer);
    // To a file in the report service's output folder.
    void printVPRReport(RepRequest* request);
    // The page writer's handler: reads the vendor's XML and draws.
    void rfPrintVPR(platform::PageWriter& report);

    // Footer line and title ("(cont.)" and a rule on later pages).
    void printHeader(bool withFooter);
    // The four sections and the disclaimer, then the closing line step.
    void printBody();
    void printSubject();
    void printValuation();
    void printNeighborhood();
    void printComparables();
    void lineStep() { frame.lineStep(); }
    bool ensureRoom(int lines) { return frame.roomCheck(lines); }

    // The composed values of the subject or a comparable, from its map.
    std::string address(const XMap& m) const;
    static std::string baths(const XMap& m);
    static std::string rooms(const XMap& m);

private:
    void printHeading(const char* heading);
    void printComparable(const XMap& comp);
};

} // namespace qv::reports
