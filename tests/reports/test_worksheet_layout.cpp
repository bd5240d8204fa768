// The Underwriter's Worksheet in the page stream: the header's fonts, the creditors
// grid continued on the next page in its own cells and font, and the conditions box
// (one closed box, no rules between its rows or columns).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "reports/decisioning/Printuwr.h"
#include "test_register_support.h"

using namespace qv::reports;

using namespace statustest;
using namespace registertest;
using qvtest::mapText;
using qvtest::WorkFolder;

namespace {

platform::Document printedPages(const std::string& data) {
    RepRequest request;
    request.fillFromDLLStrs("PrintUnderwritersWorksheet", "UW", "uwr.pdf", data, false, false);
    return pagesOf(
        classDocument([](RepRequest& r, char* b) { return PrintUWR().dllPrintUWRReport(&r, b); }, request));
}

struct Box {
    std::set<double> verticalX, horizontalY;
    double left = 1e9, right = -1e9;
};

// The lines drawn between `top` and `bottom` (inches from the top of the page).
Box linesBetween(const platform::Page& page, double top, double bottom) {
    Box box;
    const auto round3 = [](double v) { return std::round(v * 1000) / 1000; };
    for (const Drawn& d : drawnLines(page)) {
        const platform::op::Line& l = d.line;
        if (std::min(l.y1, l.y2) < top || std::max(l.y1, l.y2) > bottom) continue;
        if (l.x1 == l.x2)
            box.verticalX.insert(round3(l.x1));
        else if (l.y1 == l.y2)
            box.horizontalY.insert(round3(l.y1));
        box.left = std::min({box.left, l.x1, l.x2});
        box.right = std::max({box.right, l.x1, l.x2});
    }
    return box;
}

std::string withConditions(const std::vector<std::string>& conditions) {
    return "<>UnderwritersWorksheet<>" + mapText({{"requirements", listOf(conditions)}});
}

} // namespace

TEST(WorksheetLayout, GridContinuesOnTheNextPageInItsCellsAndFont) {
    WorkFolder work;
    const platform::Document doc = printedPages(fixture("PrintUWR_full.txt"));
    ASSERT_EQ(doc.pages.size(), 2u);
    const std::vector<Placed> p1 = placedTexts(doc.pages[0]), p2 = placedTexts(doc.pages[1]);
    for (const auto* page : {&p1, &p2}) {
        const Placed* bank = findText(*page, "First Prairie Savings Bank");
        ASSERT_NE(bank, nullptr);
        EXPECT_EQ(bank->font.size, 12);
    }
    const Placed* first = findText(p1, "  Creditor 70");
    const Placed* continued = findText(p2, "  Creditor 17");
    const Placed* balance = findText(p2, "$17,000.00 ");
    ASSERT_TRUE(first && continued && balance);
    EXPECT_DOUBLE_EQ(continued->x, first->x);
    EXPECT_EQ(continued->font, first->font);
    EXPECT_EQ(continued->font.size, 10);
    EXPECT_EQ(continued->font.name, "Times New Roman");
    // The balance sits right-justified in the grid's last cell, which ends 7.45 in from
    // the left margin.
    EXPECT_NEAR(balance->right(), 0.5 + 7.45, 0.01);
}

TEST(WorksheetLayout, ConditionsSitInOneClosedBox) {
    WorkFolder work;
    struct Case {
        std::vector<std::string> conditions;
        double right;               // the box's right edge
        std::set<double> verticals; // x of its sides
    };
    for (const Case& c : std::vector<Case>{{{"Only one"}, 0.5 + 3.725, {0.5, 4.225}},
                                           {{"One", "Two", "Three"}, 0.5 + 7.45, {0.5, 7.95}}}) {
        const platform::Document doc = printedPages(withConditions(c.conditions));
        ASSERT_EQ(doc.pages.size(), 1u);
        const std::vector<Placed> placed = placedTexts(doc.pages[0]);
        const Placed* first = findText(placed, " " + c.conditions.front());
        const Placed* last = findText(placed, " " + c.conditions.back());
        ASSERT_TRUE(first && last);
        const Box box = linesBetween(doc.pages[0], first->y - 0.25, last->y + 0.1);
        EXPECT_EQ(box.verticalX, c.verticals) << c.conditions.size();
        EXPECT_EQ(box.horizontalY.size(), 2u) << c.conditions.size(); // top and bottom only
        EXPECT_DOUBLE_EQ(box.left, 0.5);
        EXPECT_NEAR(box.right, c.right, 1e-9);
    }
}
