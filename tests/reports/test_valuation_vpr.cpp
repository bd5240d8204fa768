// The ValuePoint valuation report: the vendor fixtures through both library entries
// (more than 25 comparables, CDATA, accented names), entities and xml:space, empty
// and damaged responses, and the composed address, baths and rooms values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reports/valuation/Printvpr.h"
#include "test_valuation_support.h"

using namespace qv::reports;

using namespace valuationtest;
using qvtest::miniLogLines;
using qvtest::WorkFolder;
using statustest::fixture;
using statustest::lines;

namespace {

// Checks the ValuePoint report class. The full fixture is printed on every road over four pages,
// with only the first 25 comparable blocks in order and none split across pages. Entity references
// and xml:space go through the C and JNI entries. An empty response and one cut inside a
// comparable are printed, the cut one with its single log line. The address, baths and rooms
// composers are called directly. comparablesOn turns a page's Comp# lines into block numbers so
// that order and pagination can be checked.
const std::string kType = "PrintValuePoint";
// pdftotext shows the two blanks after the first sentence as one.
const std::string kDisclaimer =
    "This report does not constitute an appraisal of the subject property. It should "
    "not be relied upon in lieu of an appraisal or underwriting process.";

// The comparable numbers on a page, in print order.
std::vector<int> comparablesOn(const std::string& page) {
    std::vector<int> out;
    // stoi reads the digits after the seven-character "Comp#: " prefix and stops at the blank, so
    // "Comp#: 2 (Sold) ..." gives 2.
    for (const std::string& l : lines(page))
        if (l.starts_with("Comp#: ")) out.push_back(std::stoi(l.substr(7)));
    return out;
}

} // namespace

using ValuationVPR = ReportTest;

TEST_F(ValuationVPR, FixturePrintsTwentyFiveWholeBlocksOnEveryRoad) {
    const Pdf pdf = printOnEveryRoad(kType, "PrintValuePoint");
    // Four pages hold the subject and the 25 comparable blocks.
    ASSERT_EQ(pdf.pages, 4);
    expectLines(pdf.texts[0], {
                                  "Page 1 Printed: <now>",
                                  "ValuePoint Valuation Results",
                                  "Reference ID: VP-2011 0042",
                                  "Property Address: 12 MAIN ST SPRINGFIELD IL 62701-1234",
                                  "Owner: " + kOwner,
                                  "Seller: " + kSeller,
                                  "APN: 14-28-322-044 Bath (F/H): 2 / 1 Sale Price: 250000",
                                  "Rooms/Bdrms: 7 / 3 Property Tax: Assessed Imprv:",
                                  // CDATA text kept; cut at its 1.5-in cell.
                                  "Legal Description: LOT 7 BLK 3 ORIGINAL TO",
                                  "Indicated Value: 250000",
                                  "Valuation Date: 03/11/2011",
                                  "Data Suitability Index: High",
                                  "Comp#: 2 (Sold) Distance From Subject: 0.02 (miles)",
                                  "Property Address: 102 ELM " + kCity,
                                  "Owner: " + kOwner + " Living Area: Sale Price: 202000",
                              });
    // Every block whole on one page; 25 of the 30 sent, in order.
    std::vector<int> all;
    for (int p = 0; p < pdf.pages; ++p) {
        const std::string& page = pdf.texts[p];
        // Each continuation page opens with its page number and stamp, then the (cont.) heading
        // and at once a Comp# line, so no block's tail starts a page.
        if (p > 0) {
            const std::vector<std::string> l = lines(page);
            ASSERT_GE(l.size(), 3u);
            EXPECT_EQ(l[0], "Page " + std::to_string(p + 1) + " Printed: <now>");
            EXPECT_EQ(l[1], "ValuePoint Valuation Results (cont.)");
            EXPECT_TRUE(l[2].starts_with("Comp#: "));
        }
        const std::vector<int> here = comparablesOn(page);
        all.insert(all.end(), here.begin(), here.end());
        // Each block's last row starts with Stories:, so a page with as many Stories rows as Comp#
        // lines ended every block it began.
        int lastRows = 0;
        for (const std::string& l : lines(page))
            lastRows += l.starts_with("Stories: ") ? 1 : 0;
        EXPECT_EQ(lastRows, int(here.size())) << "a block split on page " << p + 1;
    }
    std::vector<int> expected;
    for (int n = 1; n <= 25; ++n)
        expected.push_back(n);
    // All pages together show blocks 1 to 25 in order, none of them twice.
    EXPECT_EQ(all, expected);
    EXPECT_EQ(pdf.all().find("Y26"), std::string::npos); // a field only the 26th and later carry
    // The disclaimer is the last line of the last page.
    EXPECT_EQ(lines(pdf.texts[3]).back(), kDisclaimer);
}

TEST_F(ValuationVPR, EntitiesAndPreservedSpaceThroughBothEntries) {
    // The owner name mixes named and numeric entity references. SellerName is marked
    // xml:space="preserve" and APN is not, and both are padded with blanks.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<R><ValueResults><OwnerName>Smith &amp; Sons &#8212; Ren\xC3\xA9"
                            "e &lt;Trust&gt;</OwnerName>"
                            "<SellerName xml:space=\"preserve\">  A   B  </SellerName>"
                            "<APN>  1  2  </APN></ValueResults></R>";
    // Each road gets the same UTF-8 bytes and must decode the entities alike.
    for (Road road : {Road::C, Road::Jni}) {
        SCOPED_TRACE(road == Road::C ? "C" : "JNI");
        const Pdf pdf = print(road, kType, xml);
        ASSERT_EQ(pdf.pages, 1);
        expectLines(pdf.texts[0], {"Owner: Smith & Sons \xE2\x80\x94 Ren\xC3\xA9"
                                   "e <Trust>",
                                   "APN: 1 2 Bath (F/H): Sale Price:"});
        EXPECT_NE(pdf.texts[0].find("Seller: A B"), std::string::npos);
    }
}

TEST_F(ValuationVPR, EmptyAndDamagedResponses) {
    // No data: every label, empty values, no comparable, the disclaimer under its heading.
    std::filesystem::remove("QVReportsDLL.LOG");
    const Pdf empty = print(Road::C, kType, "");
    ASSERT_EQ(empty.pages, 1);
    expectLines(empty.texts[0], {"Reference ID:", "Property Address:", "APN: Bath (F/H): Sale Price:",
                                 "Rooms/Bdrms: Property Tax: Assessed Imprv:", "Indicated Value:",
                                 "Data Suitability Index:", "Comparable Properties"});
    EXPECT_EQ(empty.texts[0].find("Comp#:"), std::string::npos);
    const std::vector<std::string> l = lines(empty.texts[0]);
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[l.size() - 2], "Comparable Properties");
    EXPECT_EQ(l.back(), kDisclaimer);

    // Cut inside the third comparable: what came before prints, one log line.
    std::filesystem::remove("QVReportsDLL.LOG");
    // The log was cleared again, so its single line belongs to this print and not the empty one.
    const Pdf cut = print(Road::C, kType, fixture("PrintValuePoint-cut.xml"));
    ASSERT_EQ(cut.pages, 1);
    // Block 3 prints with an empty distance, because its data stops inside it.
    EXPECT_EQ(comparablesOn(cut.texts[0]), (std::vector<int>{1, 2, 3}));
    expectLines(cut.texts[0], {"Owner: " + kOwner, "Comp#: 3 (Sold) Distance From Subject: (miles)"});
    const std::vector<std::string> log = miniLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].find("PrintValuePoint: vendor XML ends in an error") != std::string::npos) << log[0];
}

TEST(ValuationVPRValues, ComposedAddressBathsAndRooms) {
    PrintVPR r;
    // Builds an XMap through set, so each case names only the keys it tests.
    auto map = [](std::initializer_list<std::pair<std::string, std::string>> entries) {
        XMap m;
        for (const auto& [k, v] : entries)
            m.set(k, v);
        return m;
    };
    const XMap full = map({{"HouseNo", "12"},
                           {"StreetName", "MAIN"},
                           {"Suffix", "ST"},
                           {"City", "SPRINGFIELD"},
                           {"State", "IL"},
                           {"Zipcode", "62701"},
                           {"ZipPlus4", "1234"}});
    // House number, street, suffix, city, state and zip are joined by blanks, with ZipPlus4 added
    // after a hyphen.
    EXPECT_EQ(r.address(full), "12 MAIN ST SPRINGFIELD IL 62701-1234");
    XMap carrier = full;
    carrier.set("CarrierRoute", "C001");
    // A CarrierRoute follows the zip after one more blank.
    EXPECT_EQ(r.address(carrier), "12 MAIN ST SPRINGFIELD IL 62701-1234 C001");
    // A missing house number still leaves the blank before the street, yet an empty map gives an
    // empty string.
    EXPECT_EQ(r.address(map({{"StreetName", "MAIN"}})), " MAIN");
    EXPECT_EQ(r.address(XMap()), "");

    // baths and rooms follow one rule. "2" and "1" give "2 / 1". An empty second value drops the
    // separator, an empty first keeps " / 1", and two empties give nothing.
    const struct {
        const char *first, *second, *want;
    } pairs[] = {{"2", "1", "2 / 1"}, {"2", "", "2"}, {"", "1", " / 1"}, {"", "", ""}};
    for (const auto& c : pairs) {
        EXPECT_EQ(PrintVPR::baths(map({{"FullBaths", c.first}, {"HalfBaths", c.second}})), c.want);
        EXPECT_EQ(PrintVPR::rooms(map({{"TotalRooms", c.first}, {"Bedrooms", c.second}})), c.want);
    }
}
