// The older loan/application register: through the library entry with a register of
// many rows, its demonstration register at class level, the data cases of its cells
// and the page-break rule, checked with pdftotext and in the page stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "reports/register/Lardata.h"
#include "reports/register/Printlar.h"
#include "test_register_support.h"

using namespace qv::reports;

using namespace statustest;
using namespace registertest;
using qvtest::listText;
using qvtest::mapText;
using qvtest::miniLogLines;
using qvtest::WorkFolder;

namespace {

// Passed as the request title and expected back as a heading line on every page.
const std::string kTitle = "Loan Application Register";
// The three heading lines as pdftotext gives them, with the stacked words of each column title
// joined across the line.
const std::vector<std::string> kHeadings = {
    "Date Census Gross Annual",
    "App Rcvd Loan Owner Loan Amount Action Action MSA State County Tract Race Race Co- Sex Sex Co- "
    "income used Purchased",
    "App ID# Date Type Purpose Occupied (000) Taken Taken Code Code Code Number Applicant Applicant "
    "Applicant Applicant to qualify by"};
// A page holds 44 rows under the header. The 100-row fixture therefore makes pages of 44, 44 and
// 12.
constexpr int kRowsPerPage = 44;

// Expected top-of-page lines. The bank line appears only for a non-empty bank name, so a page
// without one has five header lines instead of six.
std::vector<std::string> header(int page, const std::string& bank) {
    std::vector<std::string> h = {"Page " + std::to_string(page) + " Printed: <now>"};
    if (!bank.empty()) h.push_back(bank);
    h.push_back(kTitle);
    h.insert(h.end(), kHeadings.begin(), kHeadings.end());
    return h;
}

// The parser accepts only data that starts with this tag.
std::string larData(std::initializer_list<std::pair<std::string, std::string>> entries) {
    return "<>LoanApplicationRegister<>" + mapText(entries);
}

// Only appID and bankName are given, so each row prints as "Rk $ 0 $ 0".
std::string rows(int n) {
    std::vector<std::string> ids;
    for (int i = 0; i < n; ++i)
        ids.push_back("R" + std::to_string(i + 1));
    return larData({{"bankName", "B"}, {"appID", listOf(ids)}});
}

// With the PDF flag false, the buffer entry returns the raw page stream, which the placement
// checks read.
std::string printedPageStream(const std::string& data) {
    RepRequest request;
    request.fillFromDLLStrs("PrintLAR", kTitle, "lar.pdf", data, false, false);
    return classDocument([](RepRequest& r, char* b) { return PrintLAR().dllPrintLARReport(&r, b); }, request);
}

} // namespace

TEST(RegisterLAR, RowsContinueOverSeveralPagesUnderTheRepeatedHeader) {
    WorkFolder work;
    // The fixture holds 100 rows from First Prairie Savings Bank.
    const Pdf pdf = printReport("PrintLAR", fixture("PrintLAR.txt"), kTitle, "lar.pdf");
    EXPECT_TRUE(pdf.qpdfClean);
    EXPECT_EQ(pdf.pageSize, kLandscapeLetter);
    ASSERT_EQ(pdf.pages, 3);
    const int rowsOnPage[] = {kRowsPerPage, kRowsPerPage, 100 - 2 * kRowsPerPage};
    for (int p = 0; p < 3; ++p) {
        const std::vector<std::string> page = lines(pdf.texts[p]);
        const std::vector<std::string> h = header(p + 1, "First Prairie Savings Bank");
        // Each page holds exactly its header lines plus its share of rows: 44, 44, then 100 - 88 =
        // 12.
        ASSERT_EQ(page.size(), h.size() + rowsOnPage[p]);
        EXPECT_EQ(std::vector<std::string>(page.begin(), page.begin() + h.size()), h);
    }
    // Index 6 is the first row after the six header lines (page, bank, title and three headings).
    EXPECT_EQ(lines(pdf.texts[0])[6],
              "A0001 01/01/2024 FHA Purchase Yes $ 50 Approved 02/01/2024 5600 32 100 "
              "0000.00 White Black Male Female $ 30,000 FNMA");
    // Row 45 starts page 2; a long purchaser is cut at its cell's edge.
    EXPECT_EQ(lines(pdf.texts[1])[6],
              "A0045 01/17/2024 Conv Improvement Yes $ 358 Approved 02/17/2024 5644 32 "
              "144 0044.44 White Black Male Female $ 85,000 Life Insurance");
    // The last line of page 3 is row 100, so no row is lost across the breaks.
    EXPECT_EQ(lines(pdf.texts[2]).back(),
              "A0100 01/16/2024 FHA Purchase Yes $ 743 Closed 02/16/2024 5699 32 149 "
              "0099.99 Hispanic White Female Male $ 153,750 Life Insurance");

    // In the page stream: every row keeps its eighteen cells in 7-point Times on every
    // page (the header at a break keeps the row font and stops), clear of the footer.
    const platform::Document doc = pagesOf(printedPageStream(fixture("PrintLAR.txt")));
    // The page stream breaks exactly where the PDF does.
    ASSERT_EQ(doc.pages.size(), 3u);
    int rowCount = 0;
    for (const platform::Page& page : doc.pages) {
        const std::vector<Placed> placed = placedTexts(page);
        for (const Placed& t : placed) {
            // The footer's page line sits at 8.25 inches in 9-point type, below the 8.0 break
            // line.
            if (t.text.starts_with("Page ")) {
                EXPECT_DOUBLE_EQ(t.y, 8.25);
                EXPECT_EQ(t.font.size, 9);
            } else if (t.text.size() == 5 && t.text[0] == 'A' && t.x < 0.75) {
                ++rowCount;
                // Eighteen texts on the ID's baseline means every cell of the row was printed on
                // that line.
                EXPECT_EQ(textsAt(placed, t.y).size(), 18u) << t.text;
                EXPECT_EQ(t.font.name, "Times New Roman");
                EXPECT_EQ(t.font.size, 7);
                EXPECT_FALSE(t.font.bold);
                EXPECT_LE(t.y, 8.0) << t.text;
            }
        }
    }
    EXPECT_EQ(rowCount, 100);
}

TEST(RegisterLAR, DemoRegisterAtClassLevel) {
    // The demo register: the Demo Bank header followed by its three fixed rows.
    const std::vector<std::string> expected = [] {
        std::vector<std::string> e = header(1, "Demo Bank");
        e.push_back(
            "234 01/23/2001 FHA Purchase Yes $ 56 Approved 02/10/2001 5632 32 231 12345 White Hispanic "
            "Male Female $ 45,000 FNMA");
        e.push_back(
            "435 02/15/2001 FHA Refinance Yes $ 102 Withdrawn 02/28/2001 6736 32 234 54321 Black Asian "
            "Female Male $ 67,000 FHLMC");
        e.push_back(
            "443 03/24/2001 Conv Cash Out Yes $ 89 Closed 05/09/2001 213 32 423 12346 White White Female "
            "Male $ 64,000 S&L");
        return e;
    }();
    // An empty first item, and no data item at all.
    for (bool noItem : {false, true}) {
        SCOPED_TRACE(noItem);
        WorkFolder work;
        RepRequest request;
        request.fillFromDLLStrs("PrintLAR", kTitle, "lar.pdf", "", true, false);
        if (noItem) request.getData().clear();
        const Pdf pdf = pdfOf(classDocument(
            [](RepRequest& r, char* b) { return PrintLAR().dllPrintLARReport(&r, b); }, request));
        EXPECT_TRUE(pdf.qpdfClean);
        EXPECT_EQ(pdf.pageSize, kLandscapeLetter);
        ASSERT_EQ(pdf.pages, 1);
        EXPECT_EQ(lines(pdf.texts[0]), expected);
        // The demo path logs nothing in either case.
        EXPECT_TRUE(miniLogLines().empty());
    }
}

TEST(RegisterLAR, CellsFollowTheDataAndBadDataPrintsTheHeadingsOnly) {
    struct Case {
        const char* name;
        std::string data;
        std::vector<std::string> rows;
        std::vector<std::string> log;
    };
    // In the owner-occupancy case, "true", "Y" and "1" print Yes while "false" and "N" print No.
    // Unreadable or empty amounts print $ 0, "1,234" reads as 1234, and 56.5 rounds to 57. Rows
    // past the shorter gaIncome list print $ 0.
    const Case cases[] = {
        {"owner occupancy and amounts",
         larData({{"appID", listText({"1", "2", "3", "4", "5"})},
                  {"ownerOcc", listText({"true", "Y", "false", "N", "1"})},
                  {"loanAmt", listText({"1234", "abc", "", "1,234", "56.5"})},
                  {"gaIncome", listText({"45000", "x"})}}),
         {"1 Yes $ 1,234 $ 45,000", "2 Yes $ 0 $ 0", "3 No $ 0 $ 0", "4 No $ 1,234 $ 0", "5 Yes $ 57 $ 0"},
         {}},
        {"empty owner occupancy stays empty; a longer list prints only appID's rows",
         larData({{"appID", listText({"7"})},
                  {"ownerOcc", listText({"!!_blank"})},
                  {"purpose", listText({"Purchase", "Refinance"})}}),
         {"7 Purchase $ 0 $ 0"},
         {}},
        {"no appID: no rows whatever the other lists hold",
         larData({{"bankName", "B"}, {"purpose", listText({"Purchase"})}}),
         {},
         {}},
        {"a key the class does not read and a list key in other case",
         larData({{"appID", listText({"8"})}, {"AppRcvDt", listText({"01/01/2024"})}, {"extra", "x"}}),
         {"8 $ 0 $ 0"},
         {}},
        {"a value longer than its cell is cut",
         larData({{"appID", listText({"9"})}, {"purchasedBy", listText({"Federal Home Loan Mortgage"})}}),
         {"9 $ 0 $ 0 Federal Home"},
         {}},
        {"empty map", "<>LoanApplicationRegister<>", {}, {}},
        {"malformed map", "<>LoanApplicationRegister<>appID", {}, {}},
        {"a list that is no list text", larData({{"appID", "1, 2"}}), {}, {}},
        {"wrong tag",
         "<>NewLoanApplicationRegiste",
         {},
         {"Not a <>LoanApplicationRegister<> object string: 27 bytes: \"<>NewLoanApplicationRegiste\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder work;
        const Pdf pdf = printReport("PrintLAR", c.data, kTitle, "lar.pdf");
        ASSERT_EQ(pdf.pages, 1);
        std::vector<std::string> expected =
            header(1, c.data.find("bankName") != std::string::npos ? "B" : "");
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(lines(pdf.texts[0]), expected);
        // Only the wrong tag logs; in every other case the headings-only or short page is printed
        // silently.
        EXPECT_EQ(miniLogLines(), c.log);
    }
}

// Amounts are padded with trailing blanks, three after $ 1,234 and five after $ 45,000. The padded
// text must end exactly at its cell's right edge, 3.55 and 10.05 inches.
TEST(RegisterLAR, AmountsEndTheirBlanksBeforeTheCellEdge) {
    WorkFolder work;
    const platform::Document doc = pagesOf(printedPageStream(larData(
        {{"appID", listText({"1"})}, {"loanAmt", listText({"1234"})}, {"gaIncome", listText({"45000"})}})));
    ASSERT_EQ(doc.pages.size(), 1u);
    const std::vector<Placed> placed = placedTexts(doc.pages[0]);
    const Placed* amount = findText(placed, "$ 1,234   ");
    const Placed* income = findText(placed, "$ 45,000     ");
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(income, nullptr);
    EXPECT_NEAR(amount->right(), 3.55, 1e-9);
    EXPECT_NEAR(income->right(), 10.05, 1e-9);
}

TEST(RegisterLAR, ThePageBreaksAfterARowsLineStepAndNeverLeavesAHeaderOnlyPage) {
    // 43 rows end the page's room with the closing line step, 44 with the last row's own
    // step: neither starts a page. The 45th row is the first of page 2.
    for (int n : {kRowsPerPage - 1, kRowsPerPage, kRowsPerPage + 1}) {
        SCOPED_TRACE(n);
        WorkFolder work;
        const Pdf pdf = printReport("PrintLAR", rows(n), kTitle, "lar.pdf");
        ASSERT_EQ(pdf.pages, n > kRowsPerPage ? 2 : 1);
        // Page 1 ends with row 43 when n is 43, and with row 44 when n is 44 or 45.
        EXPECT_EQ(lines(pdf.texts[0]).back(), "R" + std::to_string(std::min(n, kRowsPerPage)) + " $ 0 $ 0");
        if (n > kRowsPerPage) {
            // Page 2 carries the full header and only row 45.
            std::vector<std::string> second = header(2, "B");
            second.push_back("R" + std::to_string(n) + " $ 0 $ 0");
            EXPECT_EQ(lines(pdf.texts[1]), second);
        }
    }
}

TEST(RegisterLAR, DataParserReadsItsKeysAndKeepsTheFirstOfARepeatedKey) {
    WorkFolder work;
    LARData data;
    // bankName repeats, and only "First" must be kept. "BankName" differs in case and is not read.
    data.fromString(larData({{"bankName", "First"},
                             {"bankName", "Second"},
                             {"mode", "b"},
                             {"censusTNum", listText({"12.01", "13.02"})},
                             {"BankName", "Other"}}));
    EXPECT_EQ(data.bankName, "First");
    EXPECT_EQ(data.mode, "b");
    EXPECT_EQ(data.censusTNum.items, (std::vector<std::string>{"12.01", "13.02"}));
    // A list key absent from the data leaves its list empty.
    EXPECT_TRUE(data.appID.items.empty());

    // A wrong tag leaves the object exactly as it was.
    data.fromString("<>NewLoanApplicationRegister<>" + mapText({{"bankName", "X"}}));
    EXPECT_EQ(data.bankName, "First");
    EXPECT_EQ(miniLogLines().size(), 1u);
}
