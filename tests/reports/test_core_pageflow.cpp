// The page flow of the report frame: breaks with their page header, the "ended" state,
// the room test and the state kept around a header drawn at a break.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/page/PageWriter.h"
#include "platform/vcl/Stream.h"
#include "reports/core/Pageflow.h"

using namespace qv::reports;

namespace {

using platform::Justify;
using platform::PageWriter;

// Runs `body` inside a portrait LETTER page writer with half-inch margins; the header
// records (page, newPage) for every call and leaves its own font and tab stops behind.
struct FlowRun {
    std::vector<std::pair<int, bool>> headers;
    void operator()(PageFlow::Options options, const std::function<void(PageWriter&, PageFlow&)>& body) {
        platform::MemoryStream stream;
        PageWriter w;
        w.setStreamMode(platform::StreamMode::User);
        w.setStream(&stream);
        w.setOrientation(platform::Orientation::Portrait);
        w.selectPaper("LETTER");
        w.setMargins(0.5, 0.5, 0.5, 0.5);
        w.onPrint = [&](PageWriter& writer) {
            PageFlow flow(
                writer,
                [&](bool newPage) {
                    headers.emplace_back(writer.pageNumber(), newPage);
                    writer.setFont("Arial", 20);
                    writer.setBold(true);
                    writer.clearTabs();
                    writer.setTab(4.0, Justify::Right, 1.0);
                },
                options);
            body(writer, flow);
        };
        w.execute();
    }
};

} // namespace

TEST(PageFlow, BreaksPastTheBreakLineUntilTheReportEnds) {
    FlowRun run;
    int pagesAtEnd = 0;
    run({}, [&](PageWriter& w, PageFlow& flow) {
        flow.header(true);
        while (w.pageNumber() < 3)
            flow.newLine();
        // The last line of the report, then line feeds past the break line: none starts
        // a page.
        flow.end();
        while (w.yPos() <= w.pageHeight() - w.marginBottom())
            flow.newLine();
        for (int i = 0; i < 200; ++i)
            flow.newLine();
        pagesAtEnd = w.pageNumber();
    });
    EXPECT_EQ(pagesAtEnd, 3);
    EXPECT_EQ(run.headers, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {3, true}}));
}

TEST(PageFlow, BreakLineOfTheClassOverridesTheBottomMargin) {
    FlowRun run;
    double yAtBreak = 0;
    run({2.0, false}, [&](PageWriter& w, PageFlow& flow) {
        double y = 0;
        while (w.pageNumber() == 1) {
            y = w.yPos();
            flow.newLine();
        }
        yAtBreak = y;
    });
    EXPECT_LE(yAtBreak, 11.0 - 2.0);
    EXPECT_GT(yAtBreak, 11.0 - 2.5);
}

TEST(PageFlow, RoomTestStartsNoPageWithNothingPrintedSinceTheHeader) {
    FlowRun run;
    std::vector<bool> broke;
    run({}, [&](PageWriter& w, PageFlow& flow) {
        flow.header(true);
        broke.push_back(flow.breakUnlessRoom(3));    // fits
        broke.push_back(flow.breakUnlessRoom(1000)); // does not fit, but nothing printed yet
        flow.printed();
        broke.push_back(flow.breakUnlessRoom(1000)); // new page and its header
        broke.push_back(flow.breakUnlessRoom(1000)); // that page holds only its header
        broke.push_back(w.pageNumber() == 2);
    });
    EXPECT_EQ(broke, (std::vector<bool>{false, false, true, false, true}));
    EXPECT_EQ(run.headers, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}}));
}

TEST(PageFlow, HeaderAtABreakKeepsFontBoldAndTabStopsWhenAsked) {
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        FlowRun run;
        std::string font;
        bool bold = false;
        size_t stops = 0;
        double firstStop = 0;
        run({-1, keep}, [&](PageWriter& w, PageFlow& flow) {
            w.setFont("Times New Roman", 9);
            w.setBold(false);
            w.clearTabs();
            w.setTab(0.5, Justify::Left, 1.0);
            w.setTab(2.0, Justify::Left, 1.0);
            while (w.pageNumber() == 1)
                flow.newLine();
            font = w.fontName();
            bold = w.bold();
            stops = w.tabs().size();
            firstStop = w.tabs().empty() ? 0 : w.tabs()[0].pos;
        });
        EXPECT_EQ(font, keep ? "Times New Roman" : "Arial");
        EXPECT_EQ(bold, !keep);
        EXPECT_EQ(stops, keep ? 2u : 1u);
        EXPECT_DOUBLE_EQ(firstStop, keep ? 0.5 : 4.0);
    }
}
