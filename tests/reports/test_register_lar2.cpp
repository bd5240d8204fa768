// The newer loan/application register: chosen by the data's tag at the library entry,
// its demonstration register at class level, the reporting period, the heading grid
// and its pen on later pages, and the joining of the race codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "reports/register/Lar2data.h"
#include "reports/register/Printlar2.h"
#include "test_register_support.h"

using namespace qv::reports;

using namespace statustest;
using namespace registertest;
using qvtest::listText;
using qvtest::mapText;
using qvtest::miniLogLines;
using qvtest::WorkFolder;

namespace {

// Passed as the request title and expected back below the bank line.
const std::string kTitle = "Loan Application Register";
// The heading grid's eight lines as pdftotext extracts them, one per row of the stacked column
// titles.
const std::vector<std::string> kGrid = {
    "Application or Loan Information Action Taken Property Location Applicant Information",
    "A = Applicant CA = Co-Applicant Other Data", "Gross", "Loan Ethnicity Race Sex Annual",
    "Application or Date Amount Five- Two- Three- Income Type of Reasons",
    "Loan Number Application Prop- Owner in Pre- Digit Digit Digit Six-Digit in Pur- for",
    "Received Loan erty Pur- Occu- Thou- ap- Date MSA/MD State County Census A CA A CA A CA Thou- chaser "
    "Denial Rate HOEPA Lien",
    // The date text fills its cell, so pdftotext joins it to the next word.
    "mm/dd/ccyyType Type pose pancy sands proval Type mm/dd/ccyy Number Code Code Tract sands of Loan "
    "(optional) Spread Status Status"};
// 32 rows fit per page, so the 100-row fixture gives 32, 32, 32 and 4 rows.
constexpr int kRowsPerPage = 32;

// The period line follows the title only when non-empty, so the row index moves with it.
std::vector<std::string> header(int page, const std::string& bank, const std::string& period) {
    std::vector<std::string> h = {"Page " + std::to_string(page) + " Printed: <now>"};
    if (!bank.empty()) h.push_back(bank);
    h.push_back(kTitle);
    if (!period.empty()) h.push_back(period);
    h.insert(h.end(), kGrid.begin(), kGrid.end());
    return h;
}

// This tag, not the request name, makes the library entry print the newer register.
std::string lar2Data(std::initializer_list<std::pair<std::string, std::string>> entries) {
    return "<>NewLoanApplicationRegister<>" + mapText(entries);
}

// With the PDF flag false, the buffer entry returns the raw page stream used for the pen and
// placement checks.
std::string pageStream(const std::string& data) {
    RepRequest request;
    request.fillFromDLLStrs("PrintLAR", kTitle, "lar.pdf", data, false, false);
    return classDocument([](RepRequest& r, char* b) { return PrintLAR2().dllPrintLAR2Report(&r, b); },
                         request);
}

} // namespace

TEST(RegisterLAR2, NewerTagPrintsRowsOverSeveralPagesUnderTheRepeatedGrid) {
    WorkFolder work;
    // The request name is the same "PrintLAR" used for the older register. Only the fixture's tag
    // routes it here.
    const Pdf pdf = printReport("PrintLAR", fixture("PrintLAR2.txt"), kTitle, "lar.pdf");
    EXPECT_TRUE(pdf.qpdfClean);
    EXPECT_EQ(pdf.pageSize, kLandscapeLetter);
    ASSERT_EQ(pdf.pages, 4);
    for (int p = 0; p < 4; ++p) {
        const std::vector<std::string> page = lines(pdf.texts[p]);
        const std::vector<std::string> h =
            header(p + 1, "First Prairie Savings Bank", "01/01/2024 - 12/31/2024");
        // Row counts per page: min(32, 100 - 32p) gives 32, 32, 32 and 4.
        ASSERT_EQ(page.size(), h.size() + std::min(kRowsPerPage, 100 - p * kRowsPerPage));
        EXPECT_EQ(std::vector<std::string>(page.begin(), page.begin() + h.size()), h);
    }
    const std::vector<std::string> first = lines(pdf.texts[0]);
    // Index 12 is the first row after four header lines and the eight grid lines.
    EXPECT_EQ(first[12],
              "2024-000001 01/01/2024 1 1 1 1 80 1 1 02/01/2024 10000 32 000 0000.00 1 2 1 1 1 2 45 0 "
              "1.50 2 1");
    // Races joined: three characters of codes with blanks, more without.
    EXPECT_EQ(first[14], "2024-000003 01/03/2024 3 3 3 1 106 3 3 02/03/2024 10040 32 002 0002.02 3 1 3, 4, 5 "
                         "5, 4, 3 1 2 47 2 2 1");
    // Four or more characters of race codes are joined by commas without blanks.
    EXPECT_EQ(first[15], "2024-000004 01/04/2024 4 1 1 2 119 1 4 02/04/2024 10060 32 003 0003.03 1 2 4,5,1,2 "
                         "2,1,5,4 2 1 48 3 2 2");
    EXPECT_EQ(lines(pdf.texts[3]).back(), "2024-000100 01/16/2024 4 1 1 2 1,367 1 4 02/16/2024 11980 32 099 "
                                          "0099.99 1 2 5,1,2,3,4 4,3,2,1,5 2 1 144 9 2 2");
}

TEST(RegisterLAR2, DemoRegisterAtClassLevelHasTheGridAndNoRows) {
    WorkFolder work;
    RepRequest request;
    request.fillFromDLLStrs("PrintLAR", kTitle, "lar.pdf", "", true, false);
    const Pdf pdf = pdfOf(
        classDocument([](RepRequest& r, char* b) { return PrintLAR2().dllPrintLAR2Report(&r, b); }, request));
    EXPECT_TRUE(pdf.qpdfClean);
    EXPECT_EQ(pdf.pageSize, kLandscapeLetter);
    ASSERT_EQ(pdf.pages, 1);
    // The demo has no period, so no period line appears, and no rows follow the grid.
    EXPECT_EQ(lines(pdf.texts[0]), header(1, "Demo Bank", ""));
}

TEST(RegisterLAR2, ReportingPeriodLine) {
    struct Case {
        std::string start, end, period;
    };
    // Both dates give "start - end", and a start alone prints just itself. An end without a start
    // prints no period line.
    const Case cases[] = {{"01/01/2024", "06/30/2024", "01/01/2024 - 06/30/2024"},
                          {"01/01/2024", "", "01/01/2024"},
                          {"", "06/30/2024", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        WorkFolder work;
        const Pdf pdf =
            printReport("PrintLAR", lar2Data({{"bankName", "B"}, {"startDate", c.start}, {"endDate", c.end}}),
                        kTitle, "l.pdf");
        ASSERT_EQ(pdf.pages, 1);
        EXPECT_EQ(lines(pdf.texts[0]), header(1, "B", c.period));
    }
}

TEST(RegisterLAR2, RaceCodesJoinWithBlanksOnlyWhenTheyMakeThreeCharactersOrFewer) {
    struct Case {
        std::vector<std::string> codes;
        std::string joined;
    };
    // Empty codes are skipped. The survivors are joined with ", " when they hold three characters
    // or fewer (for example "21" and "5"), otherwise with a bare comma.
    const Case cases[] = {
        {{"1", "", "3", "", "5"}, "1, 3, 5"}, {{"2", "4", "5", "1", ""}, "2,4,5,1"},
        {{"21", "5", "", "", ""}, "21, 5"},   {{"2", "5", "", "", ""}, "2, 5"},
        {{"1", "2", "3", "", ""}, "1, 2, 3"}, {{"", "", "", "", "4"}, "4"},
        {{"", "", "", "", ""}, ""},           {{"1", "2", "3", "4", ""}, "1,2,3,4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.joined);
        PrintLAR2 report;
        // These are the five applicant race lists and the five co-applicant race lists, filled in
        // parallel.
        XVector* applicant[] = {&report.data.cAtRc, &report.data.cAtRc2, &report.data.cAtRc3,
                                &report.data.cAtRc4, &report.data.cAtRc5};
        XVector* coApplicant[] = {&report.data.cCoatRc, &report.data.cCoatRc2, &report.data.cCoatRc3,
                                  &report.data.cCoatRc4, &report.data.cCoatRc5};
        for (int k = 0; k < 5; ++k) {
            // Row 1; row 0 holds other codes and row 2 is past the lists' end.
            applicant[k]->items = {"9", c.codes[k]};
            coApplicant[k]->items = {"8", c.codes[k]};
        }
        EXPECT_EQ(report.applicantRaces(1), c.joined);
        EXPECT_EQ(report.applicantRaces(0), "9,9,9,9,9");
        EXPECT_EQ(report.applicantRaces(2), "");
        EXPECT_EQ(report.coApplicantRaces(1), c.joined);
        EXPECT_EQ(report.coApplicantRaces(0), "8,8,8,8,8");
    }
}

TEST(RegisterLAR2, GridAndRowsInThePageStream) {
    WorkFolder work;
    const platform::Document doc = pagesOf(pageStream(fixture("PrintLAR2.txt")));
    ASSERT_EQ(doc.pages.size(), 4u);
    // The heading grid of page 1 is drawn with the default solid pen, the rows with the
    // dotted 1-point pen; that pen stays the writer's, so later grids are dotted too.
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        SCOPED_TRACE(p);
        const std::vector<Drawn> drawn = drawnLines(doc.pages[p]);
        const std::vector<Placed> placed = placedTexts(doc.pages[p]);
        const auto firstRow = std::find_if(placed.begin(), placed.end(),
                                           [](const Placed& t) { return t.text.starts_with("2024-"); });
        ASSERT_NE(firstRow, placed.end());
        // The grid ends where the first row's box begins, less than a line above its baseline.
        const double gridBottom = firstRow->y - 0.05;
        int grid = 0, rows = 0;
        for (const Drawn& d : drawn) {
            const bool inGrid = std::max(d.line.y1, d.line.y2) < gridBottom;
            (inGrid ? grid : rows)++;
            // Only page 1's grid uses the solid pen. Once the rows switch to the dotted pen, it
            // stays on the writer for every later grid.
            EXPECT_EQ(d.pen.dotted, !(inGrid && p == 0)) << d.line.y1;
            if (d.pen.dotted) {
                // The dotted pen is one point wide, 1/72 inch.
                EXPECT_NEAR(d.pen.width, 1.0 / 72, 1e-9);
            }
        }
        EXPECT_GT(grid, 0);
        EXPECT_GT(rows, 0);
        // Every row on every page keeps its 7-point font and its cells.
        for (const Placed& t : placed)
            if (t.text.starts_with("2024-")) {
                EXPECT_EQ(t.font.size, 7);
                // At least 22 texts share each row's baseline, so the cells survive the page
                // breaks.
                EXPECT_GE(textsAt(placed, t.y).size(), 22u) << t.text;
                EXPECT_LE(t.y, 8.0);
            }
    }
    // "Loan" and "Type" fill their 0.2-inch cells exactly and print whole.
    const std::vector<Placed> page1 = placedTexts(doc.pages[0]);
    // Both words start at 2.25 and end by 2.45 within 1e-9, exactly filling the 0.2-inch cell
    // without being cut.
    for (const char* word : {"Loan", "Type"}) {
        const auto found = std::find_if(page1.begin(), page1.end(), [&](const Placed& t) {
            return t.text == word && t.x >= 2.25 - 1e-9 && t.right() <= 2.45 + 1e-9;
        });
        EXPECT_NE(found, page1.end()) << word;
    }
}

TEST(RegisterLAR2, AmountsAreWholeAndCentredWithOneBlank) {
    WorkFolder work;
    // "abc" is not a number, so the income prints as 0.
    const platform::Document doc = pagesOf(pageStream(lar2Data(
        {{"nAppId", listText({"1"})}, {"nRqAmt", listText({"1200"})}, {"nIncome", listText({"abc"})}})));
    ASSERT_EQ(doc.pages.size(), 1u);
    const std::vector<Placed> placed = placedTexts(doc.pages[0]);
    const Placed* amount = findText(placed, "1,200 ");
    const Placed* income = findText(placed, "0 ");
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(income, nullptr);
    // Each amount carries one trailing blank, and the padded text is centred on its cell at 3.55
    // and 8.35 inches.
    EXPECT_NEAR((amount->x + amount->right()) / 2, 3.55, 1e-9);
    EXPECT_NEAR((income->x + income->right()) / 2, 8.35, 1e-9);
}

TEST(RegisterLAR2, DataParserMatchesKeysExactlyAndRefusesTheOlderTag) {
    WorkFolder work;
    LAR2Data data;
    // Keys must match exactly, so "nappid" is ignored. The first "cLien" list is kept and the
    // second is dropped.
    data.fromString(lar2Data({{"nAppId", listText({"1", "2"})},
                              {"nappid", listText({"3"})},
                              {"cLien", listText({"1"})},
                              {"cLien", listText({"2"})},
                              {"endDate", "12/31/2024"}}));
    EXPECT_EQ(data.nAppId.items, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(data.cLien.items, std::vector<std::string>{"1"});
    EXPECT_EQ(data.endDate, "12/31/2024");
    // No mode key is given, so the object keeps "c".
    EXPECT_EQ(data.mode, "c");
    EXPECT_TRUE(data.cHOEPA.items.empty());

    // The older tag is refused: bankName stays empty, and the log quotes the refused string with
    // its length of 39 bytes.
    data.fromString("<>LoanApplicationRegister<>" + mapText({{"bankName", "X"}}));
    EXPECT_TRUE(data.bankName.empty());
    EXPECT_EQ(miniLogLines(),
              std::vector<std::string>{"Not a <>NewLoanApplicationRegister<> object string: 39 "
                                       "bytes: \"<>LoanApplicationRegister<>\\x1CbankName\\x18X\\x1D\""});
}
