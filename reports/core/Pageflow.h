#pragma once
// The page flow of a report: line feeds that start a new page with its header past the
// class's break line, the room test before a block that should stay on one page, and
// the "ended" state after the report's last line. Pages never hold a header alone: a
// break after the last line and a room test with nothing printed since the last page
// header start no page.
#include <functional>

#include "platform/page/PageWriter.h"

namespace qv::reports {

class PageFlow {
public:
    // Draws the page header; `newPage` is false when a block's headings follow on the
    // same page.
    using Header = std::function<void(bool newPage)>;

    struct Options {
        // Lines break when they pass this far above the paper's bottom edge; below 0,
        // the bottom margin.
        double breakAboveBottom = -1;
        // Font (bold state included) and tab stops are saved around the header, so a
        // row continued on the next page keeps its cells.
        bool keepStateAroundHeader = false;
    };

    PageFlow(platform::PageWriter& report, Header header, Options options);
    PageFlow(const PageFlow&) = delete;
    PageFlow& operator=(const PageFlow&) = delete;

    // One line feed; past the break line a new page and its header, unless ended.
    void newLine();
    // The page header (see Header); a new page's header resets printedSinceHeader.
    void header(bool newPage);
    // Room test for `lines` lines above the break line: when they do not fit and
    // something was printed since the last page header, starts a new page with its
    // header and returns true; otherwise starts nothing and returns false.
    bool breakUnlessRoom(double lines);

    // A data line was printed since the last page header.
    void printed() { printedSinceHeader_ = true; }
    bool printedSinceHeader() const { return printedSinceHeader_; }
    // The report's last line is printed: line feeds after it start no page.
    void end() { ended_ = true; }
    bool ended() const { return ended_; }

private:
    static constexpr int kHeaderTabSlot = 1;

    // Lines whose baseline passes this height go to the next page.
    double breakLine() const;

    platform::PageWriter& report;
    Header drawHeader;
    Options options;
    bool printedSinceHeader_ = false;
    bool ended_ = false;
};

} // namespace qv::reports
