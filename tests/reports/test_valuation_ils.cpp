// The ILS automated collateral assessment: the vendor fixtures through both library
// entries (more than 15 comparables, accented names), the footer stamp inside the
// boxes' right edge, the amounts and the two spellings of the range keys, empty and
// damaged responses, and the city/state and spread texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reports/valuation/Printils.h"
#include "test_register_support.h"
#include "test_valuation_support.h"

using namespace qv::reports;

using namespace valuationtest;
using qvtest::miniLogLines;
using qvtest::WorkFolder;
using statustest::fixture;
using statustest::lines;

namespace {

// Checks the ILS report class. Its vendor fixture is printed on every road, with a header, at most
// fifteen comparable rows and the value box on a second page. The footer stamp's place is checked
// on the page the buffer entry draws. The tests also cover how amount and range attributes are
// read, what an empty or cut response prints and logs, and the static cityState and spreadText
// helpers. kType names the report in each request, and avmResponse builds the small responses the
// attribute cases print.
const std::string kType = "PrintILS";

// Attributes are pasted in verbatim, so each caller writes its own quotes, and every value a case
// needs rides on the one element.
std::string avmResponse(const std::string& attributes) {
    return "<IlsResponse><AvmResponse " + attributes + "/></IlsResponse>";
}

} // namespace

using ValuationILS = ReportTest;

TEST_F(ValuationILS, FixturePrintsOnEveryRoad) {
    const Pdf pdf = printOnEveryRoad(kType, "PrintILS");
    // The header and comparable grid fill the first page, and the value box moves to the second.
    ASSERT_EQ(pdf.pages, 2);
    expectLines(pdf.texts[0], {
                                  "Printed: <now>",
                                  "Automated Collateral Assessment",
                                  "Borrower: " + kOwner,
                                  "City/State: " + kCity + ", IL",
                                  "Client File #: ILS-77 Customer Ref #: LN-1001",
                                  "Ordered By: " + kSeller + " Order Date: 03/11/2011",
                                  "Reported Owner: " + kOwner + " Census Tract: 0012.00",
                                  "Owner's Estimate: $260,000 Prior Sale Price: $180,000",
                                  "Prior Sale Date: 06/1998 Low Value Range: $235,000",
                                  "Actual Assessed Value: $82,000 High Value Range: $265,000",
                                  "ILS ID# Address Distance Style Assessment Sale Date Sale Price",
                                  "C1 101 ELM ST 0.01 RANCH $80,001 01/2011 $201,000",
                                  "C15 115 ELM ST 0.15 RANCH $80,015 01/2011 $215,000",
                              });
    // The fixture sends more comparables, but the grid stops at C15.
    EXPECT_EQ(pdf.all().find("C16 "), std::string::npos);
    // The value box follows on the next page under the stamp.
    expectLines(pdf.texts[1], {"Printed: <now>", "$250,000 (+/-)10% Confidence Level: B",
                               "Integrated Loan Services, Inc. 500 Commerce Drive, Suite 300, Columbus, OH "
                               "43215 All Rights Reserved - ILS"});
}

TEST_F(ValuationILS, StampEndsAtTheBoxesRightEdge) {
    RepRequest request;
    // Empty data is enough here: the stamp is measured on the one page an empty request gives.
    request.fillFromDLLStrs(kType, "T", "ils.pdf", "", false, false);
    const std::string stream = registertest::classDocument(
        [](RepRequest& r, char* b) { return PrintILS().dllPrintILSReport(&r, b); }, request);
    const platform::Document doc = registertest::pagesOf(stream);
    ASSERT_EQ(doc.pages.size(), 1u);
    const std::vector<registertest::Placed> placed = registertest::placedTexts(doc.pages[0]);
    const registertest::Placed* stamp = nullptr;
    // Keeps the last text on the page that starts with the stamp prefix.
    for (const auto& p : placed)
        if (p.text.starts_with("Printed: ")) stamp = &p;
    ASSERT_NE(stamp, nullptr);
    // The stamp's right end sits on 8.25, the boxes' right edge, and its y is 0.25 below 11.
    EXPECT_NEAR(stamp->right(), 8.25, 1e-6);
    EXPECT_NEAR(stamp->y, 11 - 0.25, 1e-9);
}

TEST_F(ValuationILS, AmountsAndRangeKeys) {
    // In the first case both spellings of each range key appear. LowVAlueRange's 200000 prints
    // rather than LowValueRange's 210000, and the empty HiValueRange gives way to HiVAlueRange's
    // 260000. FinalValue 249999.6 prints as $250,000, a missing assessed value as $0, and
    // confidence A adds the 5% spread. In the second case, lower-case b gets no spread.
    const struct {
        std::string attributes;
        std::vector<std::string> lines;
    } cases[] = {
        {R"(LowVAlueRange="200000" LowValueRange="210000" HiValueRange="" HiVAlueRange="260000")"
         R"( FinalValue="249999.6" ConfLevel="A")",
         {"Prior Sale Date: Low Value Range: $200,000",
          "Actual Assessed Value: $0 High Value Range: $260,000", "$250,000 (+/-)5% Confidence Level: A"}},
        // Amounts read once "$" and separators are gone; text that is no number is 0.
        {R"(LowValueRange="210000" HiValueRange="$1,250,000.40" OwnersEstimate="n/a" FinalValue="$98,765")"
         R"( ConfLevel="b")",
         {"Prior Sale Date: Low Value Range: $210,000",
          "Actual Assessed Value: $0 High Value Range: $1,250,000", "$98,765 Confidence Level: b",
          "Owner's Estimate: $0 Prior Sale Price: $0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        const Pdf pdf = print(Road::C, kType, avmResponse(c.attributes));
        ASSERT_GE(pdf.pages, 1);
        for (const std::string& line : c.lines)
            EXPECT_TRUE(hasLine(pdf.all(), line)) << line << "\n" << pdf.all();
    }
}

TEST_F(ValuationILS, EmptyAndDamagedResponses) {
    // With no response every label still prints, its value empty and its amounts at $0.
    const Pdf empty = print(Road::C, kType, "");
    expectLines(empty.all(),
                {"Borrower:", "City/State:", "Owner's Estimate: $0 Prior Sale Price: $0",
                 "ILS ID# Address Distance Style Assessment Sale Date Sale Price", "$0 Confidence Level:"});

    // Cleared only now, so the one expected log line belongs to the cut print.
    std::filesystem::remove("QVReportsDLL.LOG");
    const Pdf cut = print(Road::C, kType, fixture("PrintILS-cut.xml"));
    const std::string all = cut.all();
    // Rows read before the break still print: C3 is there, C4 is not.
    EXPECT_NE(all.find("C3 103 ELM ST"), std::string::npos);
    EXPECT_EQ(all.find("C4 "), std::string::npos);
    expectLines(all, {"Borrower: " + kOwner});
    const std::vector<std::string> log = miniLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("PrintILS: vendor XML ends in an error"), std::string::npos) << log[0];
}

TEST(ValuationILSTexts, CityStateAndSpread) {
    const struct {
        const char *city, *state, *label, *text;
    } places[] = {{"Springfield", "IL", "City/State:", "Springfield, IL"},
                  {"Springfield", "", "City:", "Springfield"},
                  {"", "IL", "State:", "IL"},
                  {"", "", "City/State:", ""}};
    for (const auto& c : places) {
        std::string label = "x", text = "x";
        // label and text start as x, so each case shows that both are overwritten, even with empty
        // text. A lone city or a lone state also changes the label.
        PrintILS::cityState(c.city, c.state, label, text);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(text, c.text);
    }
    // Spreads come only from upper-case A, B and C, as 5, 10 and 15 percent. C2 still gives 15%,
    // while c, D and an empty level give none.
    const struct {
        const char *conf, *spread;
    } spreads[] = {{"A", "(+/-)5%"}, {"B", "(+/-)10%"}, {"C2", "(+/-)15%"}, {"c", ""}, {"D", ""}, {"", ""}};
    for (const auto& c : spreads)
        EXPECT_EQ(PrintILS::spreadText(c.conf), c.spread) << c.conf;
}
