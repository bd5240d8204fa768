// The four score-card reports through the library entry: fixtures of several pages and
// the demonstration data read with pdftotext, the worked figures, the rows left out
// with their mini-log line, and in the page stream the rows continued on a new page.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "reports/decisioning/Printcar.h"
#include "reports/decisioning/Printotr.h"
#include "reports/decisioning/Printpsr.h"
#include "reports/decisioning/Printspr.h"
#include "test_register_support.h"

using namespace qv::reports;

using namespace statustest;
using namespace registertest;
using qvtest::listText;
using qvtest::mapText;
using qvtest::miniLogLines;
using qvtest::WorkFolder;

namespace {

// The page size as the PDF reader reports it; the landscape value comes from the shared status
// support.
const std::string kPortraitLetter = "612 x 792 pts (letter)";
const std::string kBank = "First Prairie Savings Bank";

const std::vector<std::string> kOtrHeadings = {
    "Accepts Declines Total Overrides", "Below Total % Below Above Total % Above Overrides Total % Overrides",
    "Reason for override code Cutoff Cutoff Total Cutoff Cutoff Total Total"};
const std::vector<std::string> kCarHeadings = {
    "Accepts Declines Total", "Attributes Counts Group % Total % Counts Group % Total % Counts Total %"};
const std::vector<std::string> kPsrHeadings = {
    "Accepts Declines Totals", "Score Population",
    "Intervals Counts Group % Total % Counts Group % Total % Counts Total % Standard"};

// a is taken by value so the caller's vector stays untouched and calls can be nested, as in
// concat(concat(x, y), z).
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A page shorter than n gives all its lines, without padding.
std::vector<std::string> firstLines(const std::string& page, size_t n) {
    std::vector<std::string> l = lines(page);
    l.resize(std::min(n, l.size()));
    return l;
}

// Every line of every page that is not the page header (the first `header` lines).
std::vector<std::string> bodyLines(const Pdf& pdf, size_t header) {
    std::vector<std::string> out;
    for (const std::string& page : pdf.texts) {
        const std::vector<std::string> l = lines(page);
        // A page with only header lines adds nothing. With header 7, a page of 10 lines adds its
        // last three.
        if (l.size() > header) out.insert(out.end(), l.begin() + static_cast<long>(header), l.end());
    }
    return out;
}

// Each builder puts the tag its data class expects in front of a map text, so a case names only
// its keys.
std::string otr(std::initializer_list<std::pair<std::string, std::string>> entries) {
    return "<>OverrideTracking<>" + mapText(entries);
}
std::string psr(std::initializer_list<std::pair<std::string, std::string>> entries) {
    return "<>PopulationStability<>" + mapText(entries);
}
std::string car(std::initializer_list<std::pair<std::string, std::string>> entries) {
    return "<>CharacteristicAnalysis<>" + mapText(entries);
}

} // namespace

// The fixture spans five landscape pages. Each page repeats the page-number line and six title
// lines, while the column headings print on the first page only.
TEST(ScorecardReports, OverrideTrackingOverFivePages) {
    WorkFolder work;
    const Pdf pdf =
        printReport("PrintOverrideTracking", fixture("PrintOverrideTracking.txt"), "T", "otr.pdf");
    EXPECT_TRUE(pdf.qpdfClean);
    EXPECT_EQ(pdf.pageSize, kLandscapeLetter);
    ASSERT_EQ(pdf.pages, 5);
    const std::vector<std::string> title = {kBank,
                                            "Override Tracking Report",
                                            "Region: North",
                                            "Product: Auto Loan",
                                            "01/01/2024 - 03/31/2024",
                                            "Quarterly review"};
    for (int p = 0; p < pdf.pages; ++p) {
        SCOPED_TRACE(p);
        // The page number counts from 1 and shares its line with the print time.
        EXPECT_EQ(firstLines(pdf.texts[p], 7),
                  concat({"Page " + std::to_string(p + 1) + " Printed: <now>"}, title));
    }
    // Only page 1 carries the three heading lines straight after the title.
    EXPECT_EQ(firstLines(pdf.texts[0], 10), concat(concat({"Page 1 Printed: <now>"}, title), kOtrHeadings));
    // Headings once; the 75 rows, then the total row.
    const std::vector<std::string> body = bodyLines(pdf, 7);
    // 3 heading lines + 75 rows + 1 total row = 79, which also proves the headings are not
    // repeated on later pages.
    ASSERT_EQ(body.size(), 3u + 75 + 1);
    // 100 prints 100%, 0 prints 0%, "2,000" reads as 2000.
    EXPECT_EQ(body[3], "R00 Reason 0 0 1,000 0% 0 2,000 12.50% 1 3,000 100%");
    // Row 74, the last data row, sits at body index 77.
    EXPECT_EQ(body[3 + 74], "R74 Reason 74 222 1,074 37.00% 74 2,000 12.50% 75 3,000 0%");
    // 1234 prints 1,234 and 1,234.00%; a text that is no number prints 0.
    EXPECT_EQ(body.back(), "Total 1,234 75,000 1,234.00% 0 150,000 12.50% 100 225,000 0%");
    EXPECT_TRUE(miniLogLines().empty());
}

// Each characteristic starts its own portrait page. The first section fits one page with a product
// line under the title, the second runs over pages 2 and 3, and the third starts page 4.
TEST(ScorecardReports, CharacteristicAnalysisSectionsEachOnTheirOwnPages) {
    WorkFolder work;
    const Pdf pdf = printReport("PrintCharacteristicAnalysis", fixture("PrintCharacteristicAnalysis.txt"),
                                "T", "car.pdf");
    EXPECT_TRUE(pdf.qpdfClean);
    EXPECT_EQ(pdf.pageSize, kPortraitLetter);
    ASSERT_EQ(pdf.pages, 4);
    // The six title lines repeat on every page, naming the characteristic of the section on that
    // page.
    const auto title = [](const std::string& characteristic) {
        return std::vector<std::string>{"Printed: <now>",
                                        kBank,
                                        "Characteristic Analysis Report",
                                        "Characteristic: " + characteristic,
                                        "For Applications Entering the System",
                                        "From: January 1, 2024 to March 31, 2024"};
    };
    EXPECT_EQ(lines(pdf.texts[0]),
              concat(concat(concat(title("Years at address"), {"Product: Credit Card"}), kCarHeadings),
                     {"Years at address 0 1,000 12.50% 100.00% 0 3.46% 0% 12,345 1,234.50%",
                      "Years at address 1 1,001 12.50% 100.00% 0 3.46% 0% 12,346 1,234.50%",
                      "Years at address 2 1,002 12.50% 100.00% 0 3.46% 0% 12,347 1,234.50%",
                      "Years at address 3 1,003 12.50% 100.00% 0 3.46% 0% 12,348 1,234.50%",
                      "Total 1,004 12.50% 100.00% 0 3.46% 0% 12,349 1,234.50%"}));
    // The second section runs over two pages; the third starts a page of its own.
    EXPECT_EQ(firstLines(pdf.texts[1], 8), concat(title("Time on job"), kCarHeadings));
    // The continuation page repeats the title but not the headings, and goes straight on with row
    // 24.
    EXPECT_EQ(
        firstLines(pdf.texts[2], 7),
        concat(title("Time on job"), {"Time on job 24 1,024 12.50% 100.00% 0 3.46% 0% 12,369 1,234.50%"}));
    EXPECT_EQ(lines(pdf.texts[2]).back(), "Total 1,044 12.50% 100.00% 0 3.46% 0% 12,389 1,234.50%");
    // First page: 8 header lines (title and headings). Second page: 6. Then 44 rows (counts 1,000
    // to 1,043) plus the total, 45 in all.
    EXPECT_EQ(lines(pdf.texts[1]).size() + lines(pdf.texts[2]).size(), 8u + 6 + 45);
    // The third section opens a fresh page with title and headings, even though the second
    // section's page ended mid-page.
    EXPECT_EQ(firstLines(pdf.texts[3], 8), concat(title("Residence"), kCarHeadings));
    EXPECT_TRUE(miniLogLines().empty());
}

// Three landscape pages, each starting with the same six title lines, with no page-number line.
TEST(ScorecardReports, SourcePerformanceGroupsTotalsAndLaterRows) {
    WorkFolder work;
    const Pdf pdf =
        printReport("PrintSourcePerformance", fixture("PrintSourcePerformance.txt"), "T", "spr.pdf");
    EXPECT_TRUE(pdf.qpdfClean);
    EXPECT_EQ(pdf.pageSize, kLandscapeLetter);
    ASSERT_EQ(pdf.pages, 3);
    const std::vector<std::string> title = {"Printed: <now>",
                                            kBank,
                                            "Source Performance Report",
                                            "All Sources",
                                            "For Applications Entering the System",
                                            "From: January 1, 2024 to March 31, 2024"};
    for (int p = 0; p < pdf.pages; ++p)
        EXPECT_EQ(firstLines(pdf.texts[p], 6), title) << p;
    const std::vector<std::string> body = bodyLines(pdf, 6);
    // Body: a caption line and a source line, 16 group rows, two total rows, then 50 note rows.
    ASSERT_EQ(body.size(), 2u + 16 + 2 + 50);
    EXPECT_EQ(std::vector<std::string>(body.begin(), body.begin() + 6),
              (std::vector<std::string>{
                  "Caption Q1 2024",
                  "Source Branch Dealer Internet Phone Mail Broker Kiosk Referral Other Unknown All",
                  "Approved g0 g1 g2 g3 g4 g5 g6 g7 g8 g9 g10",
                  "Count 1,234,567 1,234,568 1,234,569 1,234,570 1,234,571 1,234,572 1,234,573 1,234,574 "
                  "1,234,575 1,234,576 1,234,577",
                  "Amount $2,500 $2,500 $2,500 $2,500 $2,500 $2,500 $2,500 $2,500 $2,500 $2,500 $2,500",
                  "Percent 12.50% 12.50% 12.50% 12.50% 12.50% 12.50% 12.50% 12.50% 12.50% 12.50% 0%"}));
    // Index 18 is the first line after the 2 + 16 lines before it.
    EXPECT_EQ(body[18], "Total Count 1,000 1,000 1,000 1,000 1,000 1,000 1,000 1,000 1,000 1,000 1,000");
    // "$4,000" is read as 4000.
    EXPECT_EQ(body[19],
              "Total Amount $4,000 $4,000 $4,000 $4,000 $4,000 $4,000 $4,000 $4,000 $4,000 $4,000 $4,000");
    // Note rows follow the totals directly and run to note 49, the last body line.
    EXPECT_EQ(body[20], "Note 0 n0 n0 n0 n0 n0 n0 n0 n0 n0 n0 n0");
    EXPECT_EQ(body.back(), "Note 49 n49 n49 n49 n49 n49 n49 n49 n49 n49 n49 n49");
}

// Three portrait pages; the seven title lines, product included, repeat on each.
TEST(ScorecardReports, PopulationStabilityOverThreePages) {
    WorkFolder work;
    const Pdf pdf =
        printReport("PrintPopulationStability", fixture("PrintPopulationStability.txt"), "T", "psr.pdf");
    EXPECT_TRUE(pdf.qpdfClean);
    EXPECT_EQ(pdf.pageSize, kPortraitLetter);
    ASSERT_EQ(pdf.pages, 3);
    const std::vector<std::string> title = {"Printed: <now>",
                                            kBank,
                                            "Population Stability Report",
                                            "Total Score",
                                            "For Applications Entering the System",
                                            "From: January 1, 2024 to March 31, 2024",
                                            "Product: Auto Loan"};
    for (int p = 0; p < pdf.pages; ++p)
        EXPECT_EQ(firstLines(pdf.texts[p], 7), title) << p;
    const std::vector<std::string> body = bodyLines(pdf, 7);
    // 3 headings, then 59 intervals plus the Totals row, then the stability index line.
    ASSERT_EQ(body.size(), 3u + 60 + 1);
    EXPECT_EQ(std::vector<std::string>(body.begin(), body.begin() + 3), kPsrHeadings);
    // 12345 prints 12,345, 3.456 prints 3.46%, 0 prints 0%, "n/a" and a missing item 0%.
    EXPECT_EQ(body[3], "100 - 104 12,345 3.46% 0% 7 12.50% 100.00% 2,000 0% 1.50%");
    // Index 61 holds interval 58, the last before the Totals row.
    EXPECT_EQ(body[3 + 58], "390 - 394 12,403 3.46% 0% 7 12.50% 100.00% 2,000 0% 0%");
    EXPECT_EQ(body[3 + 59], "Totals 12,404 3.46% 0% 7 12.50% 100.00% 2,000 0% 0%");
    EXPECT_EQ(body.back(), "Stability Index: 0.0123");
}

// An empty data string makes each entry print its demonstration register, all on a single page.
TEST(ScorecardReports, DemonstrationDataThroughTheLibraryEntry) {
    struct Case {
        const char* type;
        std::string pageSize;
        std::vector<std::string> page;
    };
    // Eleven score intervals and the Totals row, all zero, then the index line.
    std::vector<std::string> psrRows;
    for (const char* interval : {"Below 150", "150 - 169", "170 - 179", "180 - 189", "190 - 199", "200 - 209",
                                 "210 - 219", "220 - 229", "230 - 239", "240 - 249", ">= 250", "Totals"})
        psrRows.push_back(std::string(interval) + " 0 0% 0% 0 0% 0% 0 0% 0%");
    psrRows.push_back("Stability Index: 2.57");
    const Case cases[] = {
        {"PrintOverrideTracking", kLandscapeLetter,
         concat({"Page 1 Printed: <now>", "Demo Bank", "Override Tracking Report"}, kOtrHeadings)},
        {"PrintCharacteristicAnalysis", kPortraitLetter,
         concat({"Printed: <now>", "Demo Bank", "Characteristic Analysis Report",
                 "Characteristic: time with present employer", "For Applications Entering the System",
                 "From: February 1, 2002 to February 28, 2002"},
                kCarHeadings)},
        {"PrintSourcePerformance",
         kLandscapeLetter,
         {"Printed: <now>", "Demo Bank", "Source Performance Report", "For Applications Entering the System",
          "From: February 1, 2002 to February 28, 2002"}},
        {"PrintPopulationStability", kPortraitLetter,
         concat(concat({"Printed: <now>", "Demo Bank", "Population Stability Report", "Total Score",
                        "For Applications Entering the System", "From: February 1, 2002 to February 28, 2002",
                        "Product: Credit Card - Secured"},
                       kPsrHeadings),
                psrRows)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        WorkFolder work;
        // Empty data selects the demonstration register; a fresh work folder keeps each case's
        // mini-log apart.
        const Pdf pdf = printReport(c.type, "", "T", "demo.pdf");
        EXPECT_TRUE(pdf.qpdfClean);
        EXPECT_EQ(pdf.pageSize, c.pageSize);
        ASSERT_EQ(pdf.pages, 1);
        EXPECT_EQ(lines(pdf.texts[0]), c.page);
        EXPECT_TRUE(miniLogLines().empty());
    }
}

TEST(ScorecardReports, RowsLeftOutAreOneMiniLogLine) {
    struct Case {
        const char* name;
        const char* type;
        std::string data;
        std::vector<std::string> body; // after the report's title lines
        std::vector<std::string> log;
    };
    // A ten-item row prints its fourth, seventh and tenth items as percentages with two decimals,
    // as rowText shows.
    const std::string row = listText({"A", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    const std::string rowText = "A 1 2 3.00% 4 5 6.00% 7 8 9.00%";
    // Override tracking stops at the first empty row. With row 2 missing, rows 3 and 4 are the two
    // left out. With row 0 missing, row 1 is left out, yet the total row still prints. Population
    // stability needs two intervals: one is left out with a line, none gives no line, and a
    // stability index given as text prints as given.
    const Case cases[] = {
        {"rows after the first empty row",
         "PrintOverrideTracking",
         otr({{"dataRow_0", row}, {"dataRow_1", row}, {"dataRow_3", row}, {"dataRow_4", row}}),
         concat(kOtrHeadings, {rowText, rowText}),
         {"PrintOTR: 2 row(s) left out, after the first empty row"}},
        {"an empty first row keeps the total row",
         "PrintOverrideTracking",
         otr({{"dataRow_1", row}, {"dataRow_Total", row}}),
         concat(kOtrHeadings, {rowText}),
         {"PrintOTR: 1 row(s) left out, after the first empty row"}},
        {"one interval only",
         "PrintPopulationStability",
         psr({{"Vec1", listText({"Totals"})}, {"Vec2", listText({"5"})}}),
         concat(kPsrHeadings, {"Stability Index: n/a"}),
         {"PrintPSR: 1 row(s) left out, a table needs two rows"}},
        {"no interval",
         "PrintPopulationStability",
         psr({{"stabilityIndex", "x.y"}}),
         concat(kPsrHeadings, {"Stability Index: x.y"}),
         {}},
        {"two intervals",
         "PrintPopulationStability",
         psr({{"Vec1", listText({"Low", "All"})}, {"Vec2", listText({"1", "2"})}}),
         concat(kPsrHeadings,
                {"Low 1 0% 0% 0 0% 0% 0 0% 0%", "All 2 0% 0% 0 0% 0% 0 0% 0%", "Stability Index: n/a"}),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder work;
        const Pdf pdf = printReport(c.type, c.data, "T", "left.pdf");
        ASSERT_EQ(pdf.pages, 1);
        // With no bank or date fields the page header is two lines, hence bodyLines(pdf, 2).
        EXPECT_EQ(bodyLines(pdf, 2), c.body);
        EXPECT_EQ(miniLogLines(), c.log);
    }
}

// A foreign tag leaves the data empty, so the page holds only the print line, the report name and
// any headings. Source performance prints no headings at all; population stability still prints an
// index of n/a.
TEST(ScorecardReports, WrongTagPrintsAnEmptyReportAndOneLine) {
    struct Case {
        const char* type;
        const char* tag;
        std::vector<std::string> page;
    };
    const Case cases[] = {
        {"PrintOverrideTracking", "<>OverrideTracking<>",
         concat({"Page 1 Printed: <now>", "Override Tracking Report"}, kOtrHeadings)},
        {"PrintCharacteristicAnalysis", "<>CharacteristicAnalysis<>",
         concat({"Printed: <now>", "Characteristic Analysis Report"}, kCarHeadings)},
        {"PrintSourcePerformance", "<>SourcePerformance<>", {"Printed: <now>", "Source Performance Report"}},
        {"PrintPopulationStability", "<>PopulationStability<>",
         concat(concat({"Printed: <now>", "Population Stability Report"}, kPsrHeadings),
                {"Stability Index: n/a"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        WorkFolder work;
        const Pdf pdf = printReport(c.type, "<>Other<>" + mapText({{"bankName", "B"}}), "T", "wrong.pdf");
        ASSERT_EQ(pdf.pages, 1);
        EXPECT_EQ(lines(pdf.texts[0]), c.page);
        const std::vector<std::string> log = miniLogLines();
        ASSERT_EQ(log.size(), 1u);
        // The single line names the tag the report expected, not the one it got.
        EXPECT_TRUE(log[0].starts_with(std::string("Not a ") + c.tag + " object string: ")) << log[0];
    }
}

// One object prints one section. A list of three with a foreign-tagged middle item prints three
// pages: the middle as an empty section and the third like the object printed alone.
TEST(ScorecardReports, CharacteristicSectionsFromOneObjectOrAListWithAWrongItem) {
    WorkFolder work;
    const std::string one = car({{"reportChar", "Own or rent"}, {"Vec1", listText({"All"})}});
    Pdf pdf = printReport("PrintCharacteristicAnalysis", one, "T", "car1.pdf");
    ASSERT_EQ(pdf.pages, 1);
    // One item is the bold total row.
    EXPECT_EQ(lines(pdf.texts[0]).back(), "All 0 0% 0% 0 0% 0% 0 0%");

    pdf = printReport("PrintCharacteristicAnalysis", listText({one, "<>Other<>x", one}), "T", "car3.pdf");
    ASSERT_EQ(pdf.pages, 3);
    EXPECT_EQ(lines(pdf.texts[1]),
              concat({"Printed: <now>", "Characteristic Analysis Report"}, kCarHeadings));
    EXPECT_EQ(lines(pdf.texts[2]),
              lines(printReport("PrintCharacteristicAnalysis", one, "T", "c.pdf").texts[0]));
    const std::vector<std::string> log = miniLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with("Not a <>CharacteristicAnalysis<> object string: ")) << log[0];
}

// In the page stream: every table row, on the first page and on the continued pages,
// keeps the table's 10-point font and all its cells, and stays clear of the footer.
TEST(ScorecardReports, RowsContinuedOnANewPageKeepTheirFontAndCells) {
    struct Case {
        const char* name;
        std::string fixtureName;
        std::function<int(RepRequest&, char*)> entry;
        // For population stability firstCell is empty, so any left-margin text starting with a
        // digit counts as a row.
        std::string firstCell; // rows start with it, then a digit or a blank
        size_t cells;
        size_t rows;
        double pageHeight;
    };
    const Case cases[] = {
        {"otr", "PrintOverrideTracking.txt",
         [](RepRequest& r, char* b) { return PrintOTR().dllPrintOTRReport(&r, b); }, "R", 10, 75, 8.5},
        {"car", "PrintCharacteristicAnalysis.txt",
         [](RepRequest& r, char* b) { return PrintCAR().dllPrintCARReport(&r, b); }, "Time on job ", 9, 44,
         11},
        {"spr", "PrintSourcePerformance.txt",
         [](RepRequest& r, char* b) { return PrintSPR().dllPrintSPRReport(&r, b); }, "Note ", 12, 50, 8.5},
        {"psr", "PrintPopulationStability.txt",
         [](RepRequest& r, char* b) { return PrintPSR().dllPrintPSRReport(&r, b); }, "", 10, 59, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepRequest request;
        // Both flags off, so classDocument returns the page stream and its drawing operations can
        // be read.
        request.fillFromDLLStrs("T", "T", "s.pdf", fixture(c.fixtureName), false, false);
        const platform::Document doc = pagesOf(classDocument(c.entry, request));
        // Each fixture runs past two pages, so rows on continued pages are checked too.
        ASSERT_GE(doc.pages.size(), 3u);
        size_t rows = 0;
        for (const platform::Page& page : doc.pages) {
            const std::vector<Placed> placed = placedTexts(page);
            for (const Placed& t : placed) {
                // A text counts as a row start when it begins with firstCell, sits at 1 inch or
                // less from the left edge and has a digit right after firstCell. Headings and
                // total rows fail the digit test.
                if (!t.text.starts_with(c.firstCell) || t.x > 1.0 || t.text.size() == c.firstCell.size() ||
                    !std::isdigit(static_cast<unsigned char>(t.text[c.firstCell.size()])))
                    continue;
                ++rows;
                // Cells of one row share their baseline exactly, so the texts on that y are the
                // row's cells: 10 for override tracking, 9 for characteristic analysis.
                EXPECT_EQ(textsAt(placed, t.y).size(), c.cells) << t.text;
                EXPECT_EQ(t.font.name, "Times New Roman");
                EXPECT_EQ(t.font.size, 10) << t.text;
                // y grows down the page, so every row must end at least half an inch above the
                // bottom of the 8.5-inch landscape or 11-inch portrait page.
                EXPECT_LE(t.y, c.pageHeight - 0.5) << t.text;
            }
        }
        // At least, not equal, since other left-margin texts can also pass the filter.
        EXPECT_GE(rows, c.rows);
    }
}

// Total rows print bold with a rule above each non-gap cell; the row after the first
// source performance total row has neither blank line nor rule.
TEST(ScorecardReports, TotalRowsAreBoldUnderTheirRules) {
    struct Case {
        const char* name;
        std::string fixtureName;
        std::function<int(RepRequest&, char*)> entry;
        std::string total;
        size_t rules;
    };
    const Case cases[] = {
        {"otr", "PrintOverrideTracking.txt",
         [](RepRequest& r, char* b) { return PrintOTR().dllPrintOTRReport(&r, b); }, "Total", 10},
        {"car", "PrintCharacteristicAnalysis.txt",
         [](RepRequest& r, char* b) { return PrintCAR().dllPrintCARReport(&r, b); }, "Total", 9},
        {"spr", "PrintSourcePerformance.txt",
         [](RepRequest& r, char* b) { return PrintSPR().dllPrintSPRReport(&r, b); }, "Total Count", 12},
        {"psr", "PrintPopulationStability.txt",
         [](RepRequest& r, char* b) { return PrintPSR().dllPrintPSRReport(&r, b); }, "Totals", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepRequest request;
        request.fillFromDLLStrs("T", "T", "s.pdf", fixture(c.fixtureName), false, false);
        // Both flags off, so the document is the page stream and its drawing operations can be
        // read.
        const platform::Document doc = pagesOf(classDocument(c.entry, request));
        // The total row is the last text so named (the headings may hold it too).
        bool found = false;
        // Pages are searched from the last one, and the loop stops after the first page holding
        // the name. Within that page the last matching text is kept.
        for (auto it = doc.pages.rbegin(); it != doc.pages.rend() && !found; ++it) {
            const platform::Page& page = *it;
            const std::vector<Placed> placed = placedTexts(page);
            const Placed* total = nullptr;
            for (const Placed& p : placed)
                if (p.text == c.total) total = &p;
            if (!total) continue;
            found = true;
            EXPECT_TRUE(total->font.bold);
            // Rules in the line above the total row's baseline.
            size_t rules = 0;
            for (const Drawn& d : drawnLines(page))
                if (d.line.y1 == d.line.y2 && d.line.y1 < total->y && d.line.y1 > total->y - 1.0 / 6) ++rules;
            EXPECT_EQ(rules, c.rules);
            if (c.name == std::string("spr")) {
                const Placed* next = findText(placed, "Total Amount");
                ASSERT_NE(next, nullptr);
                EXPECT_TRUE(next->font.bold);
                // "Total Amount" sits exactly one line height below "Total Count", so no blank
                // line separates them. The rule counter above looks only at the band over "Total
                // Count".
                EXPECT_NEAR(next->y - total->y, 1.0 / 6, 1e-9);
            }
        }
        // Every report must print its total row on some page.
        EXPECT_TRUE(found);
    }
}
