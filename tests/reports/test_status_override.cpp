// The override report, printed through the library's C entry and read back from the
// PDF with pdfinfo, pdftotext and qpdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_status_support.h"

using namespace statustest;
using qvtest::listText;
using qvtest::mapText;
using qvtest::miniLogLines;
using qvtest::WorkFolder;

namespace {

// The two heading lines of the listing table as they come back from the page text; the
// business-mode case expects a different second line and a title without "Primary Borrower".
const std::string kHeadings1 = "Primary Borrower Application Override";
const std::string kHeadings2 =
    "Br App ID Product Type Last Name, First Loan Amt Entered Date Decision Current "
    "Status User ID Score Override Reason";
// kUserHeadings opens the per-user totals table, and after() uses it to cut that table out of a
// page. kZeroTotal is the Total row with no user rows: count and dollars for denied, approved and
// conditioned, all zero.
const std::string kUserHeadings = "User ID Denied Dollars Approved Dollars Conditioned Dollars";
const std::string kZeroTotal = "Total 0 $ 0.00 0 $ 0.00 0 $ 0.00";

// Prefixes the tag the report checks before it reads the map; the "wrong tag" case shows that a
// lowercase "o" is rejected and logged.
std::string overrideData(std::initializer_list<std::pair<std::string, std::string>> entries) {
    return "<>OverrideData<>" + mapText(entries);
}

// Returns every line after the first exact match of `line`. It returns an empty vector when there
// is no match, so a missing totals table fails the comparison instead of reading past the end. For
// example, {"a","H","x","y"} with "H" gives {"x","y"}.
std::vector<std::string> after(const std::vector<std::string>& all, const std::string& line) {
    auto it = std::find(all.begin(), all.end(), line);
    return it == all.end() ? std::vector<std::string>{} : std::vector<std::string>(it + 1, all.end());
}

} // namespace

// With an empty data string the entry prints a fixed demonstration report. Its JKL totals are
// Quill's declined $ 23,000.00, Holloway's approved $ 10,000.24 and Bexley's conditioned $
// 7,500.99. MRT's two approvals give $ 5,000.07 + $ 245,000.53 = $ 250,000.60, so approved totals
// $ 260,000.84.
TEST(OverrideReport, EmptyDataPrintsTheDemonstrationReport) {
    WorkFolder work;
    const Pdf pdf = printReport("PrintOverride", "", "Override Report", "ovr.pdf");
    // The returned name has its extension uppercased, whatever case was passed in.
    EXPECT_EQ(pdf.name, "ovr.PDF");
    EXPECT_TRUE(pdf.qpdfClean);
    EXPECT_EQ(pdf.pageSize, kLandscapeLetter);
    ASSERT_EQ(pdf.pages, 1);
    const std::vector<std::string> expected = {
        "Page 1 Printed: <now>",
        "Demo Bank",
        "Override Report",
        "Sorted by: Application ID",
        kHeadings1,
        kHeadings2,
        "54 23 Credit card Holloway, J $ 10,000.24 23-Apr-01 Approved Review JKL 420 Good Liquidity",
        "55 343 Credit card Marsh, P $ 5,000.07 2-Apr-01 Approved Data entry MRT 303 Branch Override",
        "55 545 Auto Quill, A $ 23,000.00 6-Apr-01 Declined Underwriting JKL 275 Length of employment",
        "55 767 Personal Bexley, T $ 7,500.99 30-Apr-01 Condition Credit Report JKL 516 Branch Override",
        "58 232 Home Equity Ferrand, L $ 245,000.53 23-Apr-01 Approved Review MRT 269 Good Liquidity",
        kUserHeadings,
        "JKL 1 $ 23,000.00 1 $ 10,000.24 1 $ 7,500.99",
        "MRT 0 $ 0.00 2 $ 250,000.60 0 $ 0.00",
        "Total 1 $ 23,000.00 3 $ 260,000.84 1 $ 7,500.99"};
    EXPECT_EQ(lines(pdf.texts[0]), expected);
}

// The fixture overflows one page, and each page must repeat the stamp followed by the same seven
// header lines.
TEST(OverrideReport, SampleListingRunsOverPagesAndTotalsEachUser) {
    WorkFolder work;
    const Pdf pdf = printReport("PrintOverride", fixture("PrintOverride.txt"), "Override Report");
    EXPECT_TRUE(pdf.qpdfClean);
    ASSERT_EQ(pdf.pages, 2);
    const std::vector<std::string> header = {"First Prairie Savings Bank",
                                             "Override Report",
                                             "Region: Central Region",
                                             "Sorted by: User ID",
                                             "04/01/2024 - 04/30/2024",
                                             kHeadings1,
                                             kHeadings2};
    for (int p = 0; p < 2; ++p) {
        const std::vector<std::string> page = lines(pdf.texts[p]);
        ASSERT_GT(page.size(), header.size());
        // page[0] is the stamp, which carries the page number, so the header is compared from
        // index 1.
        EXPECT_EQ(page[0], "Page " + std::to_string(p + 1) + " Printed: <now>");
        EXPECT_EQ(std::vector<std::string>(page.begin() + 1, page.begin() + 1 + header.size()), header);
    }
    const std::vector<std::string> all = lines(pdf.all());
    // This listing row, with entered and decision dates, must appear somewhere across both pages.
    EXPECT_NE(
        std::find(all.begin(), all.end(),
                  "7 5201 Credit card Brennan, D $ 2,400.20 03/02/2024 04/02/2024 Declined Underwriting DLW "
                  "509 Branch Override"),
        all.end());
    // The totals here come out sorted by user ID. The counts add up as 4 × 4 = 16, 16 and 8, and
    // the denied dollars as 100,808.40 + 76,806.40 + 100,808.40 + 124,810.40 = 403,233.60.
    const std::vector<std::string> totals = {
        "BKS 4 $ 100,808.40 4 $ 72,006.00 2 $ 55,204.60", "DLW 4 $ 76,806.40 4 $ 96,008.00 2 $ 67,205.60",
        "MTR 4 $ 100,808.40 4 $ 120,010.00 2 $ 31,202.60", "RPJ 4 $ 124,810.40 4 $ 96,008.00 2 $ 43,203.60",
        "Total 16 $ 403,233.60 16 $ 384,032.00 8 $ 196,816.40"};
    EXPECT_EQ(after(all, kUserHeadings), totals);
}

TEST(OverrideReport, RowsHeadingsAndTotalsFollowTheData) {
    struct Case {
        const char* name;
        std::string data;
        std::vector<std::string> mustHave;
        std::vector<std::string> totals; // the lines under the user-totals headings
        std::vector<std::string> log;
    };
    // In the first case, an empty first name prints the last name alone, and a first name prints
    // as its first letter with its case kept ("ann" gives "a"). "n/a" prints $ 0.00, and user IDs
    // are cut to eight characters in the listing but printed whole in the totals. The totals count
    // "Declined", "A" and "Condition" but not "denied", so Burke's $ 200.50 is in no column. "AB"
    // sorts before "longuserid1". The second case shows that a start date alone prints without the
    // " -" the summary report adds. The last two cases still print headings and a zero Total row,
    // and they write one log line.
    const Case cases[] = {
        {"names, long user IDs, decision letters",
         overrideData({{"sortBy", ""},
                       {"branch", listText({"1", "2", "3", "4"})},
                       {"lName", listText({"Ames", "Burke", "Cole", "Dunn"})},
                       {"fName", listText({"", "Zoe", "ann", "Bo"})},
                       {"amt", listText({"100", "200.5", "n/a", "50"})},
                       {"decision", listText({"Declined", "denied", "Condition", "A"})},
                       {"userId", listText({"longuserid1", "longuserid1", "longuserid1", "AB"})}}),
         {"Sorted by: Application ID", "1 Ames $ 100.00 Declined longuser",
          "2 Burke, Z $ 200.50 denied longuser", "3 Cole, a $ 0.00 Condition longuser",
          "4 Dunn, B $ 50.00 A AB"},
         {"AB 0 $ 0.00 1 $ 50.00 0 $ 0.00", "longuserid1 1 $ 100.00 0 $ 0.00 1 $ 0.00",
          "Total 1 $ 100.00 1 $ 50.00 1 $ 0.00"},
         {}},
        {"business headings, start date alone, custom sort",
         overrideData({{"mode", "b"}, {"startDate", "05/01/2024"}, {"sortBy", "Decision"}}),
         {"Sorted by: Decision", "05/01/2024", "Application Override",
          "Br App ID Product Type Business Name Loan Amt Entered Date Decision Current Status User ID Score "
          "Override Reason"},
         {kZeroTotal},
         {}},
        {"end date without a start date prints no date line",
         overrideData({{"endDate", "05/31/2024"}, {"reportRegion", "West"}}),
         {"Region: West"},
         {kZeroTotal},
         {}},
        {"totals lists of different lengths: headings and a zero Total row",
         overrideData({{"branch", listText({"1", "2"})},
                       {"amt", listText({"10", "20"})},
                       {"decision", listText({"Approved", "Approved"})},
                       {"userId", listText({"U1"})}}),
         {"1 $ 10.00 Approved U1", "2 $ 20.00 Approved"},
         {kZeroTotal},
         {"Totals by user left out: 1 userId items, 2 decision items, 2 amt items"}},
        {"wrong tag: headings and a zero Total row",
         "<>overrideData<>" + mapText({{"bankName", "B"}}),
         {kHeadings2},
         {kZeroTotal},
         {"Not an <>OverrideData<> object string: 28 bytes: \"<>overrideData<>\\x1CbankName\\x18B\\x1D\""}},
    };
    // Each case gets its own WorkFolder, so neither the PDF nor the mini log carries over between
    // cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder work;
        const Pdf pdf = printReport("PrintOverride", c.data, "T");
        ASSERT_EQ(pdf.pages, 1);
        const std::vector<std::string> all = lines(pdf.texts[0]);
        for (const std::string& line : c.mustHave)
            EXPECT_NE(std::find(all.begin(), all.end(), line), all.end()) << line;
        EXPECT_EQ(after(all, kUserHeadings), c.totals);
        // The log must match exactly, so a case with an empty log expects no log line at all.
        EXPECT_EQ(miniLogLines(), c.log);
        // Only the end-date case checks that a date given alone never reaches the page.
        if (std::string(c.name).starts_with("end date")) {
            EXPECT_EQ(pdf.all().find("05/31/2024"), std::string::npos);
        }
    }
}

TEST(OverrideReport, UserTotalsThatDoNotFitStartOnAPageWithStampAndTheirHeadings) {
    // 20 listing lines leave too little room for 20 users; 3 users still fit.
    for (int users : {3, 20}) {
        SCOPED_TRACE(users);
        // Twenty approved $ 10 rows, with user IDs cycling through `users` values. With 3 users,
        // row 19 gets U(10 + 19 % 3) = U11, which is why U11 is the last listing line above the
        // totals headings.
        std::string ids = vectorBegin, decisions = vectorBegin, amounts = vectorBegin, branches = vectorBegin;
        for (int i = 0; i < 20; ++i) {
            // A separator goes before every item except the first.
            const std::string sep = i ? std::string(itemSep) + " " : "";
            ids += sep + "U" + std::to_string(10 + i % users);
            decisions += sep + "Approved";
            amounts += sep + "10";
            branches += sep + "B";
        }
        WorkFolder work;
        const Pdf pdf = printReport("PrintOverride",
                                    overrideData({{"branch", branches + vectorEnd},
                                                  {"userId", ids + vectorEnd},
                                                  {"decision", decisions + vectorEnd},
                                                  {"amt", amounts + vectorEnd}}),
                                    "T");
        const bool fits = users == 3;
        ASSERT_EQ(pdf.pages, fits ? 1 : 2);
        const std::vector<std::string> last = lines(pdf.texts.back());
        if (fits) {
            const std::vector<std::string> all = lines(pdf.texts[0]);
            auto heading = std::find(all.begin(), all.end(), kUserHeadings);
            ASSERT_NE(heading, all.end());
            EXPECT_EQ(*(heading - 1), "B $ 10.00 Approved U11");
        } else {
            // When the totals move to page 2, that page holds only the stamp and the totals
            // headings, not the listing header.
            EXPECT_EQ(last[0], "Page 2 Printed: <now>");
            EXPECT_EQ(last[1], kUserHeadings);
            EXPECT_EQ(last[2], "U10 0 $ 0.00 1 $ 10.00 0 $ 0.00");
        }
        // Both runs total 20 approved rows: 20 × $ 10 = $ 200.00.
        EXPECT_EQ(last.back(), "Total 0 $ 0.00 20 $ 200.00 0 $ 0.00");
    }
}

namespace {

// `listing` lines in branch "B" and `users` users with one approved row of $ 1 each.
Pdf printUserRows(size_t listing, int users) {
    // The listing length follows `branches` alone. The totals lists (ids, decisions, amounts)
    // always share the length `users`, so the totals are never left out for mismatched lengths,
    // even when `listing` and `users` differ.
    std::vector<std::string> ids, decisions, amounts, branches(listing, "B");
    for (int i = 0; i < users; ++i) {
        ids.push_back("U" + std::to_string(10 + i));
        decisions.push_back("Approved");
        amounts.push_back("1");
    }
    return printReport("PrintOverride",
                       overrideData({{"branch", listOf(branches)},
                                     {"userId", listOf(ids)},
                                     {"decision", listOf(decisions)},
                                     {"amt", listOf(amounts)}}),
                       "T");
}

} // namespace

TEST(OverrideReport, LineFeedAfterTheTotalRowStartsNoPage) {
    // 41 users fill the totals page to its last line; the line feed under the Total
    // row must not leave a page holding only the stamp and the table's headings.
    WorkFolder work;
    // 41 listing lines plus 41 user rows give three pages. On page 3 the stamp is followed
    // directly by the totals headings, and the page ends with the Total row.
    const Pdf pdf = printUserRows(41, 41);
    ASSERT_EQ(pdf.pages, 3);
    const std::vector<std::string> last = lines(pdf.texts[2]);
    EXPECT_EQ(last[1], kUserHeadings);
    EXPECT_EQ(last.back(), "Total 0 $ 0.00 41 $ 41.00 0 $ 0.00");
}

TEST(OverrideReport, TotalsThatCannotFitUnderAFreshHeaderStayOnThatPage) {
    // 33 listing lines fill page 1; the line feeds after them start page 2 with the
    // full header, and the 45-user table begins right under it instead of leaving
    // page 2 with nothing but a header.
    WorkFolder work;
    // 33 listing lines with 45 users. Index 4 of page 2 must be the listing heading, directly
    // followed by the totals headings and the first user row.
    const Pdf pdf = printUserRows(33, 45);
    ASSERT_EQ(pdf.pages, 3);
    const std::vector<std::string> page2 = lines(pdf.texts[1]);
    ASSERT_GT(page2.size(), 6u);
    EXPECT_EQ(page2[4], kHeadings2);
    EXPECT_EQ(page2[5], kUserHeadings);
    EXPECT_EQ(page2[6], "U10 0 $ 0.00 1 $ 1.00 0 $ 0.00");
}
