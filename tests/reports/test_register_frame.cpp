// The print frame of the register, valuation and decisioning reports, driven on a page
// writer directly: the break line clear of the footer, the state kept around a page
// header drawn at a break, the keep-together test, the end of the report and the
// footer line's cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/page/PageWriter.h"
#include "reports/register/Printframe.h"
#include "test_register_support.h"

using namespace qv::reports;

using namespace registertest;
using platform::Justify;
using platform::PageWriter;

namespace {

// Runs `body` on a landscape LETTER writer with a frame whose header prints "Header"
// in 12-pt Times with one stop of its own.
platform::Document run(const std::function<void(PageWriter&, PrintFrame&)>& body) {
    platform::MemoryStream stream;
    PageWriter w;
    w.setStream(&stream);
    w.setOrientation(platform::Orientation::Landscape);
    PrintFrame frame;
    w.onPrint = [&](PageWriter& pw) {
        frame.begin(pw, [&] {
            frame.printFooter("Page " + std::to_string(pw.pageNumber()), "Printed: now", 2);
            pw.setFont("Times New Roman", 12);
            pw.clearTabs();
            pw.setTab(1.0, Justify::Left, 3.0);
            pw.tab("Header");
            frame.lineStep();
        });
        frame.printPageHeader();
        body(pw, frame);
    };
    w.execute();
    return w.takeDocument();
}

void setRowStops(PageWriter& w) {
    w.setFont("Arial", 8);
    w.setBold(true);
    w.clearTabs();
    for (double x : {0.5, 2.0, 4.0})
        w.setTab(x, Justify::Left, 1.5);
}

} // namespace

TEST(PrintFrame, RowsBreakClearOfTheFooterAndKeepTheirFontAndCells) {
    const platform::Document doc = run([](PageWriter& w, PrintFrame& frame) {
        setRowStops(w);
        for (int i = 0; i < 120; ++i) {
            for (int c = 0; c < 3; ++c)
                w.tab("R" + std::to_string(i) + "C" + std::to_string(c));
            frame.lineStep();
        }
    });
    ASSERT_GE(doc.pages.size(), 2u);
    int rows = 0;
    for (const platform::Page& page : doc.pages) {
        const std::vector<Placed> placed = placedTexts(page);
        ASSERT_NE(findText(placed, "Header"), nullptr);
        for (const Placed& t : placed) {
            if (!t.text.ends_with("C0")) continue;
            ++rows;
            EXPECT_LE(t.y, 8.0) << t.text;
            EXPECT_EQ(t.font.name, "Arial");
            EXPECT_EQ(t.font.size, 8);
            EXPECT_TRUE(t.font.bold);
            EXPECT_EQ(textsAt(placed, t.y).size(), 3u) << t.text;
        }
    }
    EXPECT_EQ(rows, 120);
}

TEST(PrintFrame, KeepTogetherNeedsSomethingPrintedSinceTheHeader) {
    std::vector<bool> answers;
    const platform::Document doc = run([&](PageWriter& w, PrintFrame& frame) {
        w.setYPos(7.0);
        answers.push_back(frame.roomCheck(20)); // only the header on this page: no page
        frame.lineStep();
        answers.push_back(frame.roomCheck(20)); // a line printed: a new page with its header
        answers.push_back(frame.roomCheck(20)); // straight after that header: no page
        answers.push_back(frame.roomCheck(3));  // fits
        // The block must end above the break line, half an inch above the paper's edge.
        w.setYPos(7.3);
        frame.lineStep();
        answers.push_back(frame.roomCheck(4)); // 7.47 + 4 x 10/60 passes 8.0
    });
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false, false, true}));
    EXPECT_EQ(doc.pages.size(), 3u);
}

TEST(PrintFrame, LineStepsAfterTheEndStartNoPage) {
    const platform::Document doc = run([](PageWriter& w, PrintFrame& frame) {
        w.setYPos(7.95);
        w.print("last");
        frame.endOfReport();
        frame.lineSteps(5);
    });
    EXPECT_EQ(doc.pages.size(), 1u);
}

TEST(PrintFrame, FooterCellsFromTheFirstStop) {
    const platform::Document doc = run([](PageWriter& w, PrintFrame& frame) {
        w.newPage();
        frame.printFooter("Left", "Printed: later", 0, "Middle", 1.0);
    });
    ASSERT_EQ(doc.pages.size(), 2u);
    const std::vector<Placed> placed = placedTexts(doc.pages[1]);
    const Placed* left = findText(placed, "Left");
    const Placed* middle = findText(placed, "Middle");
    const Placed* right = findText(placed, "Printed: later");
    ASSERT_TRUE(left && middle && right);
    EXPECT_DOUBLE_EQ(left->x, 1.0);
    EXPECT_DOUBLE_EQ(left->y, 8.25);
    EXPECT_EQ(left->font.size, 9);
    // Centre cell 3.0 .. 11 - 0.25 - 2.0; the right cell ends a quarter inch inside the paper.
    EXPECT_NEAR((middle->x + middle->right()) / 2, 3.0 + 5.75 / 2, 1e-9);
    EXPECT_NEAR(right->right(), 10.75, 1e-9);
}
