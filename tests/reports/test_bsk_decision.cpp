// The decision sections of the version-5 summary sheet (officer comments to LiquidCredit
// data), printed whole from the fixtures of make_bsk_decision_fixtures.py and read back
// with pdftotext -raw; bold cells, exact texts and empty lines read from the drawn page
// operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/page/PageStream.h"
#include "test_bsk_support.h"

using namespace qv::reports;

namespace {

// The page texts of a fixture, printed once.
const bsktest::Pages& printed(const std::string& fixture) {
    static std::map<std::string, bsktest::Pages> cache;
    auto it = cache.find(fixture);
    if (it == cache.end()) {
        qvtest::WorkFolder work;
        it = cache.emplace(fixture, bsktest::pageTexts(statustest::fixture(fixture))).first;
    }
    return it->second;
}

// The lines of all pages without the page headers (stamp line, identification line).
std::vector<std::string> bodyLines(const bsktest::Pages& pages) {
    std::vector<std::string> body;
    for (const std::string& line : bsktest::allLines(pages))
        if (!line.starts_with("Page ") && !line.starts_with("R-5001")) body.push_back(line);
    return body;
}

// The lines after the first line `title` up to the first line `next` after it (to the
// end when `next` is empty).
std::vector<std::string> between(const std::vector<std::string>& body, const std::string& title,
                                 const std::string& next) {
    const auto from = std::find(body.begin(), body.end(), title);
    if (from == body.end()) return {"<no " + title + ">"};
    const auto to = next.empty() ? body.end() : std::find(from + 1, body.end(), next);
    return {from + 1, to};
}

// A text drawn on a page: its bytes, bold state, page and baseline.
struct Drawn {
    std::string text;
    bool bold = false;
    size_t page = 0;
    double y = 0;
    double lineHeight = 0; // of its font
};

std::vector<Drawn> drawnTexts(const std::string& fixture) {
    qvtest::WorkFolder work;
    RepRequest request;
    request.fillFromDLLStrs("PrintBDS", "Boarding Summary", "bsk.TIF", statustest::fixture(fixture), false,
                            true);
    PrintBSK sheet;
    sheet.request = &request;
    sheet.readRequestData();
    platform::MemoryStream stream;
    testing::internal::CaptureStdout();
    sheet.recordPages(stream, &PrintBSK::rfPrintBSK);
    testing::internal::GetCapturedStdout();
    const platform::Document doc = platform::readPageStream(stream.data(), size_t(stream.size()));
    std::vector<Drawn> out;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        platform::FontSpec font;
        for (const platform::Op& op : doc.pages[p].ops) {
            if (const auto* f = std::get_if<platform::op::SetFont>(&op)) font = f->font;
            if (const auto* t = std::get_if<platform::op::Text>(&op))
                out.push_back({t->text, font.bold, p, t->y, 1.2 * font.size / 72});
        }
    }
    return out;
}

const Drawn* findDrawn(const std::vector<Drawn>& texts, const std::string& text) {
    const auto it = std::find_if(texts.begin(), texts.end(), [&](const Drawn& d) { return d.text == text; });
    return it == texts.end() ? nullptr : &*it;
}

struct SectionCase {
    const char* fixture;
    const char* title;
    const char* next;
    std::vector<std::string> lines;
};

const SectionCase kSections[] = {
    // Reasons and comments sorted as records with the case folded: "a" < "a|z" < "ab" < "B".
    // A "|" stays in its column; a list text gives one row per line, a plain reason prints,
    // a plain comment does not; a time stamp loses its seconds.
    {"PrintBSK_dec_full.txt",
     "Officer Comments",
     "Financial Summary",
     {"Decision: Approved Date: 01/02/2010 Basis: Score", "Reasons:", "Type Code Reason", "a 1 Line one",
      "Line two", "Line three", "a|z 9 plain reason", "ab 3 late|pays", "B 2 Second type",
      "Comments:", "Type Date User Comment", "Memo 01/15/2011 ann", "memo 02/01/2011 09:00 bob Line A",
      "Line B", "Note 01/15/2011 10:30 jo|e Called|left msg"}},
    // The first borrower's "_cbDataC" is "TRUE", not the bureau flag: rows A1 to A6. Amounts
    // read past "$" and thousands separators; the individual total ignores "!grsMonInc".
    {"PrintBSK_dec_full.txt",
     "Financial Summary",
     "Credit Summary",
     {"Creditor Type Balance Payment Term Account Open",
      "Big Bank Auto 1000 100 12 A-1 Y",
      "Card Co Revolving 500 25 0 C-2 Y",
      "Vantrel Debt Ratio: 31 LC Debt Ratio: 29 Total Vantrel Pmts: 1,234.50",
      "Vantrel Proj Debt Ratio: 35",
      "Original Application Factors used in Automated Decisioning",
      "Housing Pmt: 900.00 Other Expenses: 50.00 Application Loan Pmt: 377.42",
      "Total Monthly Adj: 12.5 LC Proj Debt Ratio: 36 Total LC Pmts: 1,500.00",
      "Current Application Factors being utilized by Underwriter",
      "Housing Pmt: 0.00 Other Expenses: 0.00 Application Loan Pmt: 0.00",
      "Total Monthly Adj: 12.50 LC Proj Debt Ratio: Total LC Pmts: 0.00",
      "Monthly Income Summary Ratios Residual Income Summary",
      "Gross Income: 3,000.00 Revolving Debt: 5 Total Income: 9,999.00",
      "+ OT/Bonus/Commission: 250.50 Housing Debt: 28 - Residual Adj: 10.00",
      "+ Other Income: 0.00 Total Revolving Line: 40 - Total All Pmts: 1,234.50",
      "= Individual Total Income: 3,250.50 = Net Residual Inc: 2,000.00",
      "Combined Income: 3,250.50 Net Disposable Debt: 45 Net Disposable Income: 800.00",
      "Financial Summary",
      "Housing Pmt: 700.00 Vantrel Proj Debt Ratio: 33 Total All Pmts: 400.00",
      "Monthly Income Summary Ratios Residual Income Summary",
      "Gross Income: 0.00 Total Debt: 22 Total Income: 0.00",
      "+ OT/Bonus/Commission: 0.00 Revolving Debt: - Residual Adj: 0.00",
      "+ Other Income: 0.00 Housing Debt: - Total All Pmts: 400.00",
      "= Individual Total Income: 0.00 Total Revolving Line: 60 = Net Residual Inc: 0.00",
      "Combined Income: 0.00 Net Disposable Debt: 41 Net Disposable Income: 650.00"}},
    // "_an_decision" and "_!appScore" here, "an_decision" and "!appScore" in the next
    // section. The score summary has five stops (its sixth column prints nothing), the
    // debt/income summary of six columns eight.
    {"PrintBSK_dec_full.txt",
     "Credit Summary",
     "Debt Recap",
     {"Product: Auto Loan", "# of Payments: 60 Payment Period: Monthly Total Amount Financed: 20000",
      "Total Collateral Value: 25000 Combined LTV: 80 Estimated Payment: 377.42",
      "Total Debt with Us: 5000 Current System Decision/Recommendation: CS-Approve",
      "Decision Party: CS-Party Application Score: 701 Cutoff: 650",
      "Score Summary:", "Model Score Cutoff Band Result", "Custom 701 650 B Pass", "Bureau 688 640 C Pass",
      "Debt/Income Summary:", "Item Monthly Annual Pct Flag Extra", "Income 5000 60000 100 Y E1"}},
    {"PrintBSK_dec_full.txt",
     "Debt Recap",
     "Current System Recommended Decision",
     {"Borrower does not have debt with us This loan request: 20000",
      "X Borrower has debt with us Other Secured: 100", "Real Estate Secured: 200", "Cash Secured: 300",
      "Unsecured: 400", "Total Debt with Us: 1000 XCompleted"}},
    {"PrintBSK_dec_full.txt",
     "Current System Recommended Decision",
     "Decision Details",
     {"Decision/Recommendation: RD-Approve Decision Party: UW1 01/02/2010",
      "Decision Based upon: Score Review Approvals Below: 640", "Application Score: 702 Cutoff: 651",
      "Review Declines Above: 720", "Reasons for Review:", "Factor one", "Factor two", "Factor three"}},
    // Stipulations print after their code's KV character; one ending with it prints empty.
    {"PrintBSK_dec_full.txt",
     "Decision Details",
     "Comments",
     {"Decision: Approve Current Status: Booked",
      "Underwriter: Underwriter Ann 01/03/2010 Max Sys Approved Amt:25000", "Reasons to Override: Override A",
      "Override B", "Override C", "Stipulations: Proof of income", "Whole stipulation",
      "Decline Reason(s):", "Reason Code Detail", "Too many inquiries D1 six", "Thin file D2 one trade",
      "Credit Decision based upon:", "Source Value Note", "Bureau Equifax n1", "Score 701 n2",
      "Income 5000 n3", "DTI 30 n4"}},
    {"PrintBSK_dec_full.txt",
     "Comments",
     "Cross-Sell Products",
     {"Type:", "First comment", "Second comment"}},
    // Seven stops: the product table's eighth column prints nothing.
    {"PrintBSK_dec_full.txt",
     "Cross-Sell Products",
     "Selected Bureau Score",
     {"Cross Sell Product: Offer to: Primary", "P1 P2 P3 P4 P5 P6 P7", "Visa Gold Card Y 1000 Open Now",
      "Status:", "Offer sent", "Awaiting reply"}},
    {"PrintBSK_dec_full.txt",
     "Selected Bureau Score",
     "Credit Bureau Score #1",
     {"Select Report:", "Equifax report", "Select Credit Rating Indicator / Score:", "Beacon", "FICO"}},
    // Numbered per borrower: 1, 2 for the first, 1 for the second; "cb_inqC" marks the box
    // only when it is "true".
    {"PrintBSK_dec_full.txt",
     "Credit Bureau Score #1",
     "LiquidCredit CB Data",
     {"ALICE ABBOTT Credit Bureau: Bureau1",
      "Credit Rating Score Indicator: Indicator 1",
      "Credit Rating Score: 801 # of Blank Scored Fields: 1",
      "Score Factors",
      "Code: Description:",
      "F11 Too many inquiries 1",
      "F21 Short history 1",
      "X The number of recent inquiries has adversely affected the score",
      "Credit Bureau Score #2",
      "ALICE ABBOTT Credit Bureau: Bureau2",
      "Credit Rating Score Indicator: Indicator 2",
      "Credit Rating Score: 802 # of Blank Scored Fields: 2",
      "Score Factors",
      "Code: Description:",
      "F12 Too many inquiries 2",
      "F22 Short history 2",
      "The number of recent inquiries has adversely affected the score",
      "Credit Bureau Score #1",
      "BRIAN BRENNAN Credit Bureau: Bureau3",
      "Credit Rating Score Indicator: Indicator 3",
      "Credit Rating Score: 803 # of Blank Scored Fields: 3",
      "Score Factors",
      "Code: Description:",
      "F13 Too many inquiries 3",
      "F23 Short history 3",
      "The number of recent inquiries has adversely affected the score"}},
    // LiquidCredit layout ("TRUE"), its past-due value as sent; then the credit-summary
    // layout ("true"), its four amounts formatted (empty and "abc" read 0).
    {"PrintBSK_dec_full.txt",
     "LiquidCredit CB Data",
     "",
     {"ALICE ABBOTT Equifax 01/01/2010",
      "CB Warnings",
      "Warning one",
      "Warning two",
      "Warning three",
      "Inquiry Information",
      "Total # of Inquiries: 4 Excluding Last 7 days: 3",
      "Date of Most Recent Inquiry YYMM: 1004 Vantrel Data - In Last 12 Mnths: 2",
      "In Last 6 Mnths: 1 Last 6 Mnths Excluding Last 7 days: 0",
      "Trade Information",
      "In File Since YYMM: Months in File:",
      "Total # of Trades: % of Trades w/Balance:",
      "Newest Trade Open Date YYMM: Average Age of Trades in Mnths:",
      "Mnts Since Oldest Trade Open: Total Past Due: 1234.5",
      "Mnths Since Last Finance Co. Open: # of Finance Co. Trades:",
      "# of Sats: # of Current Trades:",
      "% of Sats: % Never Delinquent:",
      "# of Bankcards: # of Trades Open Last 12 Mnths:",
      "# of Disputed Trades: Mnths Since Last Delinquency:",
      "# of Minor Derogs: # of Major Derogs:",
      "Months Since Last 60+: Worst CB Rating:",
      "Worst Rating Reported Last 24 Mnths: Max Delinquency Ever:",
      "Worst Rating Opened Last 36 Mnths: # of Trades 30+ & Derog Pub Recs:",
      "# of Trades 60+ & Derog Pub Recs: # of Trades 90+ & Derog Pub Recs:",
      "Revolving Trade Information",
      "# of Revolving Trades: # of Revolving Trades w/Balance:",
      "Total Revolving Payments: Total Rev Payments Include Equity:",
      "% of Balances Revolving: Total Revolving Balances:",
      "% of Balances Revolving/Open: Total Revolving/Open Balances:",
      "Average Revolving Balance: Total Rev Balance Include Equity:",
      "Ave Rev Bal Open Last 12 Mnths: # Rev Open Last 12 Mnths w/Balance:",
      "Total Rev Credit Lines Include Equity: Total Revolving Credit Lines:",
      "Revolving Debt Burden: Bank Revolving Burden:",
      "Bank/Natl Trades 75% of Credit Limit: Worst Revolving Trade:",
      "# Revolving Trades Ever 30+: 7",
      "Installment Trade Information",
      "# of Installment Trades: % of Installment Trades:",
      "# of Installment Trades w/Balance: Total Installment Payments:",
      "Total Installment Balances: Total Installment High Credit:",
      "Installment Loan Burden: # Installment Ever 30+:",
      "Worst Installment Trade Rating: I2 # of Mortgage Trades: 1",
      "LiquidCredit CB Data",
      "BRIAN TransUnion",
      "CB Warnings",
      "Credit Summary Inquiry Information",
      "Months in File: 120 Since: Total Number:",
      "Number of Public Records: Largest Amt: Excluding last 7 days:",
      "Number of Collections: In Last 12 Months:",
      "Worst Trade Rating: Cur: In Last 6 months: excl last 7 days:",
      "Trades",
      "Total Number: 9 Number of Paid Tr:",
      "Number of Neg Tr: Total past due: 1,234.50",
      "Number of Sats: Pct: Newest trade open date:",
      "Revolving Installment",
      "Number of Trades: Number of ILs:",
      "Total Balance: 2,000.00 Total Balance: 0.00",
      "Number of Negative Trades: Number of Negative Trades:",
      "Percent of Good Trades: 90% Percent of Good Trades:",
      "Percent of Credit Available:",
      "Total Credit Available: 0.00"}},
    // Only the version: every section's empty form; no borrower gives no financial
    // summary, no bureau score block and no LiquidCredit block.
    {"PrintBSK_dec_empty.txt",
     "Officer Comments",
     "",
     {"Decision: Date: Basis:",
      "Reasons:",
      "Type Code Reason",
      "Comments:",
      "Type Date User Comment",
      "Credit Summary",
      "Product:",
      "# of Payments: Payment Period: Total Amount Financed:",
      "Total Collateral Value: Combined LTV: Estimated Payment:",
      "Total Debt with Us: Current System Decision/Recommendation:",
      "Decision Party: Application Score: Cutoff:",
      "Score Summary:",
      "Debt/Income Summary:",
      "Debt Recap",
      "Borrower does not have debt with us This loan request:",
      "Borrower has debt with us Other Secured:",
      "Real Estate Secured:",
      "Cash Secured:",
      "Unsecured:",
      "Total Debt with Us: Completed",
      "Current System Recommended Decision",
      "Decision/Recommendation: Decision Party:",
      "Decision Based upon: Review Approvals Below:",
      "Application Score: Cutoff:",
      "Review Declines Above:",
      "Reasons for Review:",
      "Decision Details",
      "Decision: Current Status:",
      "Underwriter: Max Sys Approved Amt:",
      "Reasons to Override:",
      "Stipulations:",
      "Decline Reason(s):",
      "Credit Decision based upon:",
      "Comments",
      "Type:",
      "Cross-Sell Products",
      "Cross Sell Product: Offer to:",
      "Status:",
      "Selected Bureau Score",
      "Select Report:",
      "Select Credit Rating Indicator / Score:"}},
    // One reason and one comment: the headings in the singular.
    {"PrintBSK_dec_long.txt",
     "Officer Comments",
     "Credit Summary",
     {"Decision: Date: Basis:", "Reason:", "Type Code Reason", "T 1 Only reason",
      "Comment:", "Type Date User Comment", "Note 03/04/2011 sue Only comment"}},
};

} // namespace

TEST(BskDecision, SectionsPrintTheirRowsInOrder) {
    for (const SectionCase& c : kSections) {
        SCOPED_TRACE(std::string(c.fixture) + ": " + c.title);
        EXPECT_EQ(between(bodyLines(printed(c.fixture)), c.title, c.next), c.lines);
    }
}

TEST(BskDecision, PlainCommentIsLoggedOnceAndTraceLinesWritten) {
    qvtest::WorkFolder work;
    const bsktest::Pages pages = bsktest::pageTexts(statustest::fixture("PrintBSK_dec_full.txt"));
    const std::string line =
        "PrintBSK: 1 officer comment text(s) sent as plain text, not as a list of lines, left out";
    EXPECT_EQ(qvtest::miniLogLines(), std::vector<std::string>{line});
    EXPECT_EQ(pages.all().find("plain comment text"), std::string::npos);
    EXPECT_NE(pages.out.find(line + "\nStart printOrlenCreditSummary\n ssTT init\n disTT init\n inits OK\n"
                                    "Finish printOrlenCreditSummary\n"),
              std::string::npos)
        << pages.out;
}

TEST(BskDecision, CreditSummaryRunsOverAPageBreak) {
    // 70 score records: the section does not fit, starts a page of its own and its rows
    // go on under the next page's header, in order and each once.
    const bsktest::Pages& pages = printed("PrintBSK_dec_long.txt");
    size_t titlePage = pages.texts.size();
    for (size_t p = 0; p < pages.texts.size(); ++p) {
        const std::vector<std::string> lines = statustest::lines(pages.texts[p]);
        if (std::find(lines.begin(), lines.end(), "Credit Summary") != lines.end()) {
            titlePage = p;
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(lines[2], "Credit Summary"); // right under the stamp and identification lines
        }
    }
    ASSERT_LT(titlePage + 1, pages.texts.size());
    const std::vector<std::string> next = statustest::lines(pages.texts[titlePage + 1]);
    ASSERT_GE(next.size(), 3u);
    EXPECT_TRUE(next[0].starts_with("Page " + std::to_string(titlePage + 2))) << next[0];
    EXPECT_TRUE(next[2].starts_with("Model ")) << next[2];

    std::vector<std::string> expected = {"Product: Long Loan"};
    for (const char* row : {"# of Payments: Payment Period: Total Amount Financed:",
                            "Total Collateral Value: Combined LTV: Estimated Payment:",
                            "Total Debt with Us: Current System Decision/Recommendation:",
                            "Decision Party: Application Score: Cutoff:", "Score Summary:", "Model Score"})
        expected.push_back(row);
    for (int i = 0; i < 70; ++i)
        expected.push_back("Model " + std::string(i < 10 ? "0" : "") + std::to_string(i) + " " +
                           std::to_string(600 + i));
    for (const char* row : {"Debt/Income Summary:", "Item Monthly", "Income 5000"})
        expected.push_back(row);
    EXPECT_EQ(between(bodyLines(pages), "Credit Summary", "Debt Recap"), expected);
}

TEST(BskDecision, ValuesBoldLabelsRegularScoreTrimmed) {
    const std::vector<Drawn> texts = drawnTexts("PrintBSK_dec_full.txt");
    const struct {
        const char* text;
        bool bold;
    } cells[] = {
        {"Decision:", false},
        {"Approved", true},
        {"Line two", true},
        {"Called|left msg", true},
        {"Score Summary:", true},
        {"Debt/Income Summary:", true},
        {"Reasons for Review:", false},
        {"Factor two", true},
        {"Decision Party: ", false},
        {"UW1  01/02/2010", true},
        {"Stipulations: ", false},
        {"Proof of income", true},
        {"Status:", false},
        {"Awaiting reply", true},
        {"Select Report:", false},
        {"Equifax report", true},
        {"801", true},
        {" Bureau1 ", true}, // the score trimmed, other values as sent
        {"X", true},
        {"Warning two", true},
        {"Total Past Due: ", false},
        {"1,234.50", true},
    };
    for (const auto& c : cells) {
        const Drawn* d = findDrawn(texts, c.text);
        ASSERT_NE(d, nullptr) << c.text;
        EXPECT_EQ(d->bold, c.bold) << c.text;
    }
    // Only the first score's "true" marks its box, the others get three blanks; the
    // other two marks are the debt recap's. The loan sections before them have boxes of
    // their own: count from the first decision section on.
    const auto from = std::find_if(texts.begin(), texts.end(),
                                   [](const Drawn& d) { return d.text == " Officer Comments"; });
    ASSERT_NE(from, texts.end());
    EXPECT_EQ(std::count_if(from, texts.end(), [](const Drawn& d) { return d.text == "X" && d.bold; }), 3);
    EXPECT_EQ(std::count_if(from, texts.end(), [](const Drawn& d) { return d.text == "   "; }), 2);
}

TEST(BskDecision, EmptyFormsKeepTheirEmptyLines) {
    // Lines from each section title to the next, counted in the fonts they advance in:
    // (lines at 10 pt, lines at 8 pt), the title's own line included.
    const std::vector<Drawn> texts = drawnTexts("PrintBSK_dec_empty.txt");
    const struct {
        const char* title;
        const char* next;
        int lines10, lines8;
    } gaps[] = {
        {"Officer Comments", "Credit Summary", 1, 7},
        {"Credit Summary", "Debt Recap", 2, 11},
        {"Debt Recap", "Current System Recommended Decision", 1, 9},
        {"Current System Recommended Decision", "Decision Details", 1, 7},
        {"Decision Details", "Comments", 2, 10},
        {"Comments", "Cross-Sell Products", 1, 3},
        {"Cross-Sell Products", "Selected Bureau Score", 2, 5},
    };
    for (const auto& g : gaps) {
        const Drawn* a = findDrawn(texts, std::string(" ") + g.title);
        const Drawn* b = findDrawn(texts, std::string(" ") + g.next);
        ASSERT_TRUE(a && b) << g.title;
        if (a->page != b->page) continue; // a room test moved the next one
        const double lh10 = 1.2 * 10 / 72, lh8 = 1.2 * 8 / 72;
        EXPECT_NEAR(b->y - a->y, g.lines10 * lh10 + g.lines8 * lh8, 1e-6) << g.title;
    }
}
