#pragma once
// PrintILS: the ILS "Automated Collateral Assessment" from the vendor's XML (ILSData),
// portrait LETTER: a boxed title with the vendor's disclaimer, five sections of
// labelled values, the comparable sales table and the boxed value conclusion, closed by
// the vendor's notice.
#include <string>

#include "platform/page/PageWriter.h"
#include "reports/core/Reprequest.h"
#include "reports/register/Printframe.h"
#include "reports/valuation/Ilsdata.h"
#include "xlib/Reputil.h"

namespace qv::reports {

class PrintILS {
public:
    RepUtil formatter;
    RepRequest* request = nullptr;          // not owned; set by the print entries
    platform::PageWriter* report = nullptr; // not owned; set while the pages are drawn
    ILSData data;
    PrintFrame frame;
    static constexpr double boxLeft = 1.0;   // left edge of the boxes and of every row's first stop
    static constexpr double boxWidth = 7.25; // width of the full-width boxes and stops

    PrintILS();
    ~PrintILS();
    PrintILS(const PrintILS&) = delete;
    PrintILS& operator=(const PrintILS&) = delete;

    // Into the library's output buffer; returns the bytes written there.
    int dllPrintILSReport(RepRequest* request, char* buffer);
    // To a file in the report service's output folder.
    void printILSReport(RepRequest* request);
    // The page writer's handler: reads the vendor's XML and draws.
    void rfPrintILS(platform::PageWriter& report);

    // The footer line with the "Printed:" stamp only.
    void printHeader(bool withFooter);
    // The seven blocks, then the closing line step.
    void printBody();
    void printTitleBox();
    void printOrderInformation();
    void printPublicRecord();
    void printSubjectImprovements();
    void printValueEstimates();
    void printComparables();
    void printValueConclusion();
    void lineStep() { frame.lineStep(); }

    // The label and text of the order's city/state row.
    static void cityState(const std::string& city, const std::string& state, std::string& label,
                          std::string& text);
    // "(+/-)5%", "(+/-)10%" or "(+/-)15%" for a confidence level starting with A, B or C.
    static std::string spreadText(const std::string& confLevel);

private:
    void printHeading(const char* heading, bool rule = true);
    // A row of labels (bold) and values (plain) in turn.
    void labelled(std::initializer_list<std::string_view> texts);
    // One full-width centred stop with the given box lines.
    void fullWidthStop(int boxLines);
    std::string amount(const std::string& key) const;
    // The value under `first`, or under `second` when that is empty.
    std::string either(const char* first, const char* second) const;
};

} // namespace qv::reports
