// The application status lists, with and without a score column, printed through the
// library's C entry (or the print class where the entry gives no demo) and read back
// from the PDF with pdfinfo, pdftotext and qpdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "reports/core/Reprequest.h"
#include "reports/status/Printappstatus.h"
#include "reports/status/Printasws.h"
#include "test_status_support.h"

using namespace qv::reports;

using namespace statustest;
using qvtest::listText;
using qvtest::mapText;
using qvtest::miniLogLines;
using qvtest::WorkFolder;

namespace {

// Expected first line of page 1; the print time shows up as the literal <now> in the text read
// back.
const std::string kStamp = "Page 1 Printed: <now>";

// Whole-line match, so a line that merely contains the text does not count.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// An "<>AppStatusData<>" (or score) object string with the given texts and lists.
std::string statusData(std::initializer_list<std::pair<std::string, std::string>> entries,
                       bool score = false) {
    // The score flag only picks the tag; the map text of the entries follows it unchanged.
    return (score ? "<>AppStatusDataWithScore<>" : "<>AppStatusData<>") + mapText(entries);
}

} // namespace

// Each case prints a sample fixture through the entry and checks page count, page size and a set
// of lines that may fall on any page.
TEST(StatusLists, SampleReportsPrintWithTheirHeadingsLinesAndTotals) {
    struct Case {
        std::string type;
        int pages;
        std::vector<std::string> mustHave; // lines found somewhere in the document
    };
    const Case cases[] = {
        {"PrintNewApps",
         1,
         {"First Prairie Savings Bank", "Consumer Loans - Status Report - Central Region - By Branch",
          "03/01/2024 - 03/31/2024", "Primary Borrower Current Status",
          "Branch Product Type App ID Last Name First Name Loan Amt App Date Status Date",
          "7 Credit card 4101 Brennan Hector $ 3,500.75 03/02/2024 Underwriting 03/03/2024",
          "Branch Number Dollars", "105 2 $ 15,005.50", "12 2 $ 9,002.50", "Total 8 $ 48,016.00",
          "Product Type Number Dollars", "Boat 1 $ 6,502.25", "Total 8 $ 48,016.00"}},
        {"PrintLoansApproved",
         1,
         {"Primary Borrower Application Approval Current Status",
          "Branch Product Type App ID Last Name First Name Loan Amt Entered Date Status Score Date",
          "7 Credit card 4101 Brennan Hector $ 3,500.75 02/02/2024 03/02/2024 Underwriting 637 03/03/2024",
          "7 3 $ 22,508.25", "Total 10 $ 70,025.00"}},
        {"PrintLoansBooked",
         1,
         {"Status Report - Central Region - By Branch", "Application Booking Current Status",
          "Branch Product Type App ID Business Name Loan Amt Entered Date Status Date",
          "31 Home Equity 4102 Castillo Supply Co. $ 4,501.25 02/03/2024 03/03/2024 Credit Report 03/04/2024",
          "Total 6 $ 30,009.00"}},
        {"PrintLoansDenied",
         2,
         {"Consumer Loans - Status Report - By Branch", "Primary Borrower Application Denial Current Status",
          "12 Boat 4144 Ellison Irene $ 46,522.25 02/17/2024 03/17/2024 Verification 628 03/19/2024",
          "Total 45 $ 1,103,006.25", "Credit card 9 $ 211,596.75"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        WorkFolder work;
        // No title or file name is passed, so the document comes back named status.PDF and titled
        // Status Report, as the next checks show.
        const Pdf pdf = printReport(c.type, fixture(c.type + ".txt"));
        EXPECT_EQ(pdf.name, "status.PDF");
        EXPECT_EQ(pdf.title, "Status Report"); // the request's title
        EXPECT_TRUE(pdf.qpdfClean);
        EXPECT_EQ(pdf.pageSize, kLandscapeLetter);
        ASSERT_EQ(pdf.pages, c.pages);
        // One extracted text per page, so texts[p] below lines up with page p+1.
        ASSERT_EQ(pdf.texts.size(), static_cast<size_t>(c.pages));
        const std::vector<std::string> all = lines(pdf.all());
        for (const std::string& line : c.mustHave)
            EXPECT_TRUE(contains(all, line)) << line;
        // Every page, not only the first, opens with its own stamp numbered from 1.
        for (int p = 0; p < c.pages; ++p)
            EXPECT_EQ(lines(pdf.texts[p]).front(), "Page " + std::to_string(p + 1) + " Printed: <now>");
        // The in-process note belongs to report mode 1 only.
        EXPECT_EQ(pdf.all().find("^ Status not to include"), std::string::npos);
    }
}

TEST(StatusLists, LongListContinuesUnderFullHeadersAndTotalsMoveToAPageOfTheirOwn) {
    WorkFolder work;
    const Pdf pdf =
        printReport("PrintLoansInProcess", fixture("PrintLoansInProcess.txt"), "Loans In Process");
    EXPECT_TRUE(pdf.qpdfClean);
    ASSERT_EQ(pdf.pages, 3);
    const std::vector<std::string> header = {
        "First Prairie Savings Bank",
        "Consumer Loans - Loans In Process - Central Region - By Application ID", "03/01/2024 - 03/31/2024",
        "Primary Borrower Application Processing Current Status",
        "Branch Product Type App ID Last Name First Name Loan Amt Entered Date Status Date"};
    // Pages 1 and 2 both repeat the five-line header right after the stamp; begin()+1 skips the
    // stamp and the size check keeps the slice in range.
    for (int p = 0; p < 2; ++p) {
        std::vector<std::string> page = lines(pdf.texts[p]);
        ASSERT_GT(page.size(), header.size() + 1);
        EXPECT_EQ(std::vector<std::string>(page.begin() + 1, page.begin() + 1 + header.size()), header);
    }
    const std::vector<std::string> page2 = lines(pdf.texts[1]);
    // Index 0 is the stamp and 1 to 5 the header, so index 6 is the first detail line continued on
    // page 2.
    EXPECT_EQ(page2[6], "7 Personal 4133 Nakamura Luis $ 35,516.75 02/06/2024 03/06/2024 Review 03/08/2024");
    // The in-process note closes the list on page 2, after its last detail line.
    EXPECT_EQ(page2.back(), "^ Status not to include Approved, Funded, Booked, Archived or Denied");
    // The branch table does not fit under the note: its page has the stamp and the
    // tables, no title block.
    const std::vector<std::string> page3 = {
        "Page 3 Printed: <now>",    "Branch Number Dollars",       "105 15 $ 502,736.25",
        "12 15 $ 457,713.75",       "31 15 $ 487,728.75",          "7 15 $ 472,721.25",
        "Total 60 $ 1,920,900.00",  "Product Type Number Dollars", "Auto 12 $ 360,168.00",
        "Boat 12 $ 408,192.00",     "Credit card 12 $ 372,174.00", "Home Equity 12 $ 384,180.00",
        "Personal 12 $ 396,186.00", "Total 60 $ 1,920,900.00"};
    // Both tables reach the same figures: four branches of 15 give 60 and 502,736.25 + 457,713.75
    // + 487,728.75 + 472,721.25 = 1,920,900.00; five product types of 12 also give 60 and the same
    // sum.
    EXPECT_EQ(lines(pdf.texts[2]), page3);
}

// One application per case, varying report type, mode text and score tag, to pin down both heading
// rows and the detail line.
TEST(StatusLists, HeadingsFollowTheReportModeDataModeAndScoreLayout) {
    struct Case {
        std::string type;
        bool score;
        std::string mode;
        std::string row1, row2, detail;
    };
    // Shared start of the heading row for the layouts that name the borrower by last and first
    // name.
    const std::string plain = "Branch Product Type App ID Last Name First Name Loan Amt";
    // Mode "b" switches to the business layout: the first row loses "Primary Borrower", one
    // Business Name column replaces both name columns and the first name drops out of the line;
    // "B" and "c" keep the borrower layout, so case matters. New applications print only the date
    // under App Date, the other types put the entered date first; the score tag adds a Score
    // column and the score before the status change date.
    const Case cases[] = {
        {"PrintNewApps", false, "c", "Primary Borrower Current Status", plain + " App Date Status Date",
         "9 Auto 1 Lee Ann $ 1,234.50 D1 St S1"},
        {"PrintLoansInProcess", false, "c", "Primary Borrower Application Processing Current Status",
         plain + " Entered Date Status Date", "9 Auto 1 Lee Ann $ 1,234.50 E1 D1 St S1"},
        {"PrintLoansApproved", false, "b", "Application Approval Current Status",
         "Branch Product Type App ID Business Name Loan Amt Entered Date Status Date",
         "9 Auto 1 Lee $ 1,234.50 E1 D1 St S1"},
        {"PrintLoansBooked", false, "c", "Primary Borrower Application Booking Current Status",
         plain + " Entered Date Status Date", "9 Auto 1 Lee Ann $ 1,234.50 E1 D1 St S1"},
        {"PrintLoansDenied", false, "B", "Primary Borrower Application Denial Current Status",
         plain + " Entered Date Status Date", "9 Auto 1 Lee Ann $ 1,234.50 E1 D1 St S1"},
        {"PrintNewApps", true, "c", "Primary Borrower Current Status", plain + " App Date Status Score Date",
         "9 Auto 1 Lee Ann $ 1,234.50 D1 St 712 S1"},
        {"PrintLoansApproved", true, "c", "Primary Borrower Application Approval Current Status",
         plain + " Entered Date Status Score Date", "9 Auto 1 Lee Ann $ 1,234.50 E1 D1 St 712 S1"},
        {"PrintLoansDenied", true, "b", "Application Denial Current Status",
         "Branch Product Type App ID Business Name Loan Amt Entered Date Status Score Date",
         "9 Auto 1 Lee $ 1,234.50 E1 D1 St 712 S1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + (c.score ? " score" : "") + " mode " + c.mode);
        WorkFolder work;
        // Each list holds one item; amount 1234.5 prints as $ 1,234.50, and this single
        // application makes both totals tables 1 item and $ 1,234.50.
        const std::string data = statusData({{"mode", c.mode},
                                             {"branch", listText({"9"})},
                                             {"productType", listText({"Auto"})},
                                             {"appId", listText({"1"})},
                                             {"lName", listText({"Lee"})},
                                             {"fName", listText({"Ann"})},
                                             {"amt", listText({"1234.5"})},
                                             {"date", listText({"D1"})},
                                             {"appEnt", listText({"E1"})},
                                             {"statChgDate", listText({"S1"})},
                                             {"status", listText({"St"})},
                                             {"score", listText({"712"})}},
                                            c.score);
        const Pdf pdf = printReport(c.type, data, "T");
        ASSERT_EQ(pdf.pages, 1);
        // Expected order: stamp, empty bank-name line, title, two heading rows, the detail line,
        // the branch table, then the product-type table.
        std::vector<std::string> expected = {kStamp,
                                             "",
                                             "T",
                                             c.row1,
                                             c.row2,
                                             c.detail,
                                             "Branch Number Dollars",
                                             "9 1 $ 1,234.50",
                                             "Total 1 $ 1,234.50",
                                             "Product Type Number Dollars",
                                             "Auto 1 $ 1,234.50",
                                             "Total 1 $ 1,234.50"};
        // Only the in-process list prints its note, placed between the detail lines and the branch
        // table.
        if (c.type == "PrintLoansInProcess")
            expected.insert(expected.begin() + 6,
                            "^ Status not to include Approved, Funded, Booked, Archived or Denied");
        std::vector<std::string> got = lines(pdf.texts[0]);
        // pdftotext leaves out the empty bank-name line.
        got.insert(got.begin() + 1, "");
        EXPECT_EQ(got, expected);
    }
}

// The branch list sets the line count: shorter lists leave cells empty and extra amounts go
// unprinted. A table prints only when its key list and the amount list have equal length;
// otherwise it is left out with a log line giving both counts. With no branch items there are no
// lines and no branch table. Under the score tag a Score key is not read as the score list, so the
// line ends at the amount.
TEST(StatusLists, UnevenAndOddDataPrintsWhatItCanAndTotalsOnlyWhatAddsUp) {
    struct Case {
        const char* name;
        std::string data;
        std::vector<std::string> expected; // page 1 after the stamp, title and heading rows
        std::vector<std::string> log;      // mini log lines after their stamps
    };
    const std::string tail = "Product Type Number Dollars";
    // In the sort case byte order gives "10" < "55" < "55 " < "9" and "Auto" before "auto". "n/a"
    // counts 0 and "1,000" reads as 1000, so the total is 12,345.60 + 0 + 1,000.00 - 2.50 =
    // 13,343.10, split as Auto 0 + 1,000.00 and auto 12,345.60 - 2.50 = 12,343.10.
    const Case cases[] = {
        {"short lists print empty cells, items past branch are not printed",
         statusData({{"branch", listText({"10", "9", "10"})},
                     {"productType", listText({"P", "P", "P"})},
                     {"status", listText({"Open"})},
                     {"amt", listText({"1", "2", "3", "4"})}}),
         {"10 P $ 1.00 Open", "9 P $ 2.00", "10 P $ 3.00"},
         {"Totals by branch left out: 3 branch items, 4 amt items",
          "Totals by productType left out: 3 productType items, 4 amt items"}},
        {"keys sort byte-wise, a trailing blank and case kept; an amount that is no number counts 0",
         statusData({{"branch", listText({"9", "10", "55 ", "55"})},
                     {"productType", listText({"auto", "Auto", "Auto", "auto"})},
                     {"amt", listText({"12345.6", "n/a", "1,000", "-2.5"})}}),
         {"9 auto $ 12,345.60", "10 Auto $ 0.00", "55 Auto $ 1,000.00", "55 auto $ -2.50",
          "Branch Number Dollars", "10 1 $ 0.00", "55 1 $ -2.50", "55 1 $ 1,000.00", "9 1 $ 12,345.60",
          "Total 4 $ 13,343.10", tail, "Auto 2 $ 1,000.00", "auto 2 $ 12,343.10", "Total 4 $ 13,343.10"},
         {}},
        {"no branch items: no lines and no branch table; the product-type table has its own key list",
         statusData({{"productType", listText({"Auto"})}, {"amt", listText({"5"})}}),
         {tail, "Auto 1 $ 5.00", "Total 1 $ 5.00"},
         {"Totals by branch left out: 0 branch items, 1 amt items"}},
        {"a key Score is not the score list",
         statusData({{"branch", listText({"1"})},
                     {"productType", listText({"P"})},
                     {"amt", listText({"1"})},
                     {"Score", listText({"700"})}},
                    true),
         {"1 P $ 1.00", "Branch Number Dollars", "1 1 $ 1.00", "Total 1 $ 1.00", tail, "P 1 $ 1.00",
          "Total 1 $ 1.00"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder work;
        const Pdf pdf = printReport("PrintNewApps", c.data, "T");
        ASSERT_EQ(pdf.pages, 1);
        std::vector<std::string> got = lines(pdf.texts[0]);
        ASSERT_GE(got.size(), 4u);
        // Drops stamp, title and the two heading rows; the empty bank-name line is already missing
        // from pdftotext's text, so four lines cover the whole title block.
        got.erase(got.begin(), got.begin() + 4);
        EXPECT_EQ(got, c.expected);
        // An empty vector means the data printed without any log line.
        EXPECT_EQ(miniLogLines(), c.log);
    }
}

// With a wrong tag the entry still prints stamp, title and headings, but no lines and no tables.
TEST(StatusLists, WrongTagPrintsAnEmptyListAndLogsOnlyAnExcerpt) {
    // 216 bytes: the 16-byte tag plus 200 x's, long enough that the log keeps only a quoted head
    // of the text followed by "...".
    const std::string longText = "<>OverrideData<>" + std::string(200, 'x');
    struct Case {
        std::string type, data, logLine;
        std::vector<std::string> body;
    };
    // The first case shows the in-process entry parses as AppStatusData and still prints its note;
    // the second shows the score tag alone switches the new-applications entry to the score
    // heading though the body gives no data.
    const Case cases[] = {
        {"PrintLoansInProcess",
         "null",
         "Not an <>AppStatusData<> object string: 4 bytes: \"null\"",
         {"Primary Borrower Application Processing Current Status",
          "Branch Product Type App ID Last Name First Name Loan Amt Entered Date Status Date",
          "^ Status not to include Approved, Funded, Booked, Archived or Denied"}},
        {"PrintNewApps",
         "<>AppStatusDataWithScore<>null",
         "", // the tag is right; a body that is no map is no error
         {"Primary Borrower Current Status",
          "Branch Product Type App ID Last Name First Name Loan Amt App Date Status Score Date"}},
        {"PrintNewApps",
         longText,
         "Not an <>AppStatusData<> object string: 216 bytes: \"<>OverrideData<>xxxxxxxxxxxxxxxxxxxxxxxx\"...",
         {"Primary Borrower Current Status",
          "Branch Product Type App ID Last Name First Name Loan Amt App Date Status Date"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.substr(0, 30));
        WorkFolder work;
        const Pdf pdf = printReport(c.type, c.data, "T");
        ASSERT_EQ(pdf.pages, 1);
        // pdftotext drops the empty bank-name line, so the title follows the stamp directly and
        // nothing is inserted here.
        std::vector<std::string> expected = {kStamp, "T"};
        expected.insert(expected.end(), c.body.begin(), c.body.end());
        EXPECT_EQ(lines(pdf.texts[0]), expected);
        // std::vector{c.logLine} deduces a vector of strings from its one element.
        EXPECT_EQ(miniLogLines(), c.logLine.empty() ? std::vector<std::string>{} : std::vector{c.logLine});
    }
}

TEST(StatusLists, EmptyDataPrintsNothingThroughTheEntryAndTheDemoThroughTheClass) {
    WorkFolder work;
    // Through the C entry an empty data text yields a document with no pages.
    EXPECT_EQ(printReport("PrintNewApps", "").pages, 0);

    // The print classes themselves print the demonstration list, always in the
    // new-applications layout.
    for (bool score : {false, true}) {
        SCOPED_TRACE(score ? "score" : "plain");
        RepRequest request;
        request.fillFromDLLStrs("PrintLoansBooked", "Demo", "demo.pdf", "", true, false);
        // The class entries write into a caller buffer of kDllBufSize bytes and are expected to
        // return a positive count.
        std::vector<char> buffer(RepRequest::kDllBufSize);
        const int n = score ? PrintASwS().dllPrintASwSReport(&request, 3, buffer.data())
                            : PrintAppStatus().dllPrintAppStatusReport(&request, 3, buffer.data());
        ASSERT_GT(n, 0);
        std::string name, document;
        // The buffer holds a record that splitRecord divides into a file name and the document
        // bytes, which are written out so readPdf can inspect them.
        ASSERT_TRUE(splitRecord(buffer.data(), name, document));
        qvtest::writeFile("demo.pdf", document);
        const Pdf pdf = readPdf("demo.pdf");
        const std::string s = score ? " 753" : "";
        // Demo totals: branch 55 sums 5,000 + 23,000 + 7,500 = 35,500; all five give 10,000 +
        // 35,500 + 45,000 = 90,500; Credit card counts two lines, 10,000 + 5,000 = 15,000. The
        // score variant only adds a score after each status.
        const std::vector<std::string> expected = {
            kStamp,
            "Demo Bank",
            "Credit Card - Secured - Demo - All Regions - By Product",
            "11/19/2002 - 11/19/2003",
            "Primary Borrower Current Status",
            std::string("Branch Product Type App ID Last Name First Name Loan Amt App Date Status ") +
                (score ? "Score " : "") + "Date",
            "54 Credit card 23 Holloway Jean $ 10,000.00 23-Apr-01 Review" + s,
            "55 Credit card 343 Marsh Peter $ 5,000.00 2-Apr-01 Data entry" +
                (score ? " 501" : std::string()),
            "55 Auto 545 Quill Anna $ 23,000.00 6-Apr-01 Underwriting" + (score ? " 723" : std::string()),
            "55 Personal 767 Bexley Tom $ 7,500.00 30-Apr-01 Credit Report" +
                (score ? " 680" : std::string()),
            "58 Home Equity 232 Ferrand Lucy $ 45,000.00 23-Apr-01 Review" + (score ? " 469" : std::string()),
            "Branch Number Dollars",
            "54 1 $ 10,000.00",
            "55 3 $ 35,500.00",
            "58 1 $ 45,000.00",
            "Total 5 $ 90,500.00",
            "Product Type Number Dollars",
            "Auto 1 $ 23,000.00",
            "Credit card 2 $ 15,000.00",
            "Home Equity 1 $ 45,000.00",
            "Personal 1 $ 7,500.00",
            "Total 5 $ 90,500.00"};
        ASSERT_EQ(pdf.pages, 1);
        EXPECT_EQ(lines(pdf.texts[0]), expected);
    }
}

TEST(StatusLists, TableThatCannotFitAfterAFreshHeaderStaysOnThatPage) {
    // 33 detail lines fill the first page exactly; the blank lines after them start
    // page 2 with the full header, and the 33-key branch table follows right there
    // instead of leaving page 2 with nothing but a header.
    std::vector<std::string> branches, products, amounts;
    for (int i = 1; i <= 33; ++i) {
        // Two-digit numbers (B01 to B33) make byte-wise key order match numeric order, so B01
        // heads the branch table and B33 is the last detail line.
        branches.push_back("B" + std::string(i < 10 ? "0" : "") + std::to_string(i));
        products.push_back("Auto");
        amounts.push_back("100");
    }
    WorkFolder work;
    const Pdf pdf = printReport("PrintNewApps",
                                statusData({{"bankName", "Bank"},
                                            {"startDate", "01/01/2024"},
                                            {"branch", listOf(branches)},
                                            {"productType", listOf(products)},
                                            {"amt", listOf(amounts)}}),
                                "T");
    // Three pages: 33 detail lines on page 1, the fresh header and the start of the branch table
    // on page 2, the rest of both tables on page 3.
    ASSERT_EQ(pdf.pages, 3);
    const std::vector<std::string> page1 = lines(pdf.texts[0]);
    EXPECT_EQ(page1.back(), "B33 Auto $ 100.00");
    const std::vector<std::string> page2 = lines(pdf.texts[1]);
    ASSERT_GT(page2.size(), 7u);
    EXPECT_EQ(page2[0], "Page 2 Printed: <now>");
    // Index 0 is the stamp and 5 the second heading row, so index 6 shows the branch table
    // starting right under the fresh header.
    EXPECT_EQ(page2[5], "Branch Product Type App ID Last Name First Name Loan Amt App Date Status Date");
    EXPECT_EQ(page2[6], "Branch Number Dollars");
    EXPECT_EQ(page2[7], "B01 1 $ 100.00");
    // The table goes on under its own headings on page 3.
    const std::vector<std::string> page3 = lines(pdf.texts[2]);
    EXPECT_EQ(page3[0], "Page 3 Printed: <now>");
    EXPECT_EQ(page3[1], "Branch Number Dollars");
    // 33 applications of 100 each give 3,300.00 both in the branch total and under the single
    // product type Auto.
    EXPECT_TRUE(contains(page3, "Total 33 $ 3,300.00"));
    EXPECT_TRUE(contains(page3, "Auto 33 $ 3,300.00"));
}

TEST(StatusLists, LineFeedAfterTheLastTotalLineStartsNoPage) {
    // 32 applications with 32 branches and 32 product types: the product-type table
    // fills page 3 to its last line, and the line feed under its Total line must not
    // leave a page 4 holding only the stamp and the table's headings.
    std::vector<std::string> branches, products, amounts;
    for (int i = 0; i < 32; ++i) {
        // Zero-padded numbers 00 to 31 keep byte-wise order numeric, so P31 is the last
        // product-type row.
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        branches.push_back("B" + n);
        products.push_back("P" + n);
        amounts.push_back("1");
    }
    WorkFolder work;
    const Pdf pdf = printReport(
        "PrintNewApps",
        statusData(
            {{"branch", listOf(branches)}, {"productType", listOf(products)}, {"amt", listOf(amounts)}}),
        "T");
    // Exactly three pages shows the final line feed opened no fourth page.
    ASSERT_EQ(pdf.pages, 3);
    const std::vector<std::string> page3 = lines(pdf.texts[2]);
    EXPECT_TRUE(contains(page3, "Product Type Number Dollars"));
    EXPECT_TRUE(contains(page3, "P31 1 $ 1.00"));
    // Each amount is 1, so 32 applications total $ 32.00, and this Total line must be the last on
    // page 3.
    EXPECT_EQ(page3.back(), "Total 32 $ 32.00");
}
