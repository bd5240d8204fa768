#pragma once
// The frame of the register, valuation and decisioning reports on the core's report
// frame: the page flow every one of them runs (rows break half an inch above the
// paper's edge, clear of the footer line; the page header at a break keeps the font and
// tab stops; the closing line steps after the last row start no page), the footer line
// that begins each page header, the centred title line and the keep-together test.
//
// A print class holds one PrintFrame. Its page handler calls begin() with its page
// header, then printPageHeader(), prints its body with lineStep(), and calls
// endOfReport() once the last row is printed.
#include <functional>
#include <optional>
#include <string>

#include "platform/page/PageWriter.h"
#include "reports/core/Pageflow.h"
#include "reports/core/Reportframe.h"

namespace qv::reports {

class PrintFrame {
public:
    // Paper LETTER, no margins set by the entries.
    static constexpr ReportFrame::PageSetup kLandscape{false, "LETTER", platform::Orientation::Landscape};
    static constexpr ReportFrame::PageSetup kPortrait{false, "LETTER", platform::Orientation::Portrait};
    // Lines never run into the footer line a quarter inch above the paper's edge.
    static constexpr double kBreakAboveBottom = 0.5;

    // The page handler of a print class: remembers the writer, reads the request's data
    // (or the demonstration data), lets `setUp` set the class's lines per inch or
    // margins, then prints the page header, the body and one closing line step.
    template <class Report>
    void print(Report& r, platform::PageWriter& writer, const std::function<void()>& setUp) {
        r.report = &writer;
        begin(writer, [&r] { r.printHeader(true); });
        ReportFrame::loadData(r);
        setUp();
        printPageHeader();
        r.printBody();
        lineStep();
    }

    // Starts a run on `writer`; `pageHeader` is printed again after every page break.
    void begin(platform::PageWriter& writer, std::function<void()> pageHeader,
               double breakAboveBottom = kBreakAboveBottom);
    // The page header of the first page (later ones come with the page breaks).
    void printPageHeader();

    // The footer line ("Printed: " and the time in its right cell), then the cursor at
    // the top of the page and `linesAfterHome` line steps.
    void printFooter(const std::string& leftCell, const std::string& printedCell, int linesAfterHome,
                     const std::string& centreCell = "", double firstStop = ReportFrame::kTabLeft);
    // The empty text in the footer's left cell, then `text` in its centre cell.
    void printCentred(const std::string& text);
    // The registers' title lines: the bank name in Times New Roman 14 bold, a blank
    // Times New Roman 10 line pair, then the title in 14 bold; ends with bold off.
    void printBankAndTitle(const std::string& bankName, const std::string& title);

    // New line; past the break line a new page with the page header; then the host's
    // messages.
    void lineStep();
    void lineSteps(int n) {
        for (int i = 0; i < n; ++i)
            lineStep();
    }
    // Keeps `lines` lines together: when they would pass the break line, a new page
    // with its header and true. Never a page that would hold only the header.
    bool roomCheck(int lines) { return flow_->breakUnlessRoom(lines); }
    // The last row is printed: the line steps after it start no page.
    void endOfReport() { flow_->end(); }

private:
    platform::PageWriter* report_ = nullptr;
    std::optional<PageFlow> flow_;
};

} // namespace qv::reports
