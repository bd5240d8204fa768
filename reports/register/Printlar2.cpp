/*
 * Prints the newer HMDA register with a boxed heading grid. Three stop sets span the same width:
 * group, middle and the twenty-six-cell row set. A fixed grid names the stop set, box lines and
 * texts by cell number for each of its ten heading lines. printHeader walks the grid, and
 * printBody prints one row per nAppId item, joining each person's race codes through the raceText
 * buffer.
 */
#include "reports/register/Printlar2.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/vcl/NoDestructor.h"

namespace qv::reports {

namespace {

using platform::Justify;
using platform::PageWriter;
namespace boxline = platform::boxline;

constexpr double kFirstColumn = 0.25;

// The three stop sets of the heading grid and the rows, all from 0.25 to 10.55 in.
constexpr double kGroupStops[] = {3.75, 0.75, 1.45, 2.35, 0.4, 0.5, 1.1};
// Wider cells span runs of row cells. Middle cell 15 (0.6) spans row cells 15 and 16, Ethnicity A
// and CA, and middle cell 16 (0.8) spans 17 and 18. Group cell 1 (3.75) covers row cells 1 to 8,
// cell 4 (2.35) covers 15 to 21, and cell 7 (1.1) covers 24 to 26.
constexpr double kMiddleStops[] = {1.5, 0.5, 0.2, 0.4, 0.2,  0.3, 0.4, 0.25, 0.25, 0.5, 0.4, 0.25,
                                   0.3, 0.5, 0.6, 0.8, 0.55, 0.4, 0.4, 0.5,  0.4,  0.4, 0.3};
constexpr double kRowStops[] = {1.5, 0.5, 0.2, 0.4, 0.2, 0.3, 0.4,  0.25, 0.25, 0.5, 0.4, 0.25, 0.3,
                                0.5, 0.3, 0.3, 0.4, 0.4, 0.3, 0.25, 0.4,  0.4,  0.5, 0.4, 0.4,  0.3};
// Indexes kStopSets, so the order must stay group, middle, row.
enum StopSet { Group, Middle, Row };
constexpr std::span<const double> kStopSets[] = {kGroupStops, kMiddleStops, kRowStops};

struct HeadingText {
    int cell; // from 1
    const char* text;
};
// A line's texts must ascend by cell number: printHeader's cell counter only moves forward, so an
// entry numbered below it lands in the next free cell.
struct HeadingLine {
    StopSet set;
    int boxLines;      // on every cell
    int extraBoxLines; // also on the cells of `extraCells`
    uint32_t extraCells;
    std::vector<HeadingText> texts;
};

// Bit n-1 stands for cell n; cells({1, 2, 3, 4, 7}) is 1+2+4+8+64 = 79. Cell numbers must lie from
// 1 to 32.
constexpr uint32_t cells(std::initializer_list<int> numbers) {
    uint32_t mask = 0;
    for (int n : numbers)
        mask |= 1u << (n - 1);
    return mask;
}

constexpr int kSides = boxline::Left | boxline::Right;

// Kept to the process's end, like every table a running call reads.
const std::vector<HeadingLine>& headingGrid() {
    // The bottom rules close group cells 1 to 4 and 7 on the third line, and middle cells 15 to 17
    // on the sixth. Ethnicity, Race and Sex therefore split into A and CA below, while the
    // Purchaser and Denial columns stay open upward.
    static const platform::NoDestructor<std::vector<HeadingLine>> grid(std::vector<HeadingLine>{
        {Group, kSides | boxline::Top, 0, 0, {}},
        {Group,
         kSides,
         0,
         0,
         {{1, "Application or Loan Information"},
          {2, "Action Taken"},
          {3, "Property Location"},
          {4, "Applicant Information"}}},
        {Group,
         kSides,
         boxline::Bottom,
         cells({1, 2, 3, 4, 7}),
         {{4, "A = Applicant     CA = Co-Applicant"}, {7, "Other Data"}}},
        {Middle, kSides, 0, 0, {{18, "Gross"}}},
        {Middle, kSides, 0, 0, {{7, "Loan"}, {15, "Ethnicity"}, {16, "Race"}, {17, "Sex"}, {18, "Annual"}}},
        {Middle,
         kSides,
         boxline::Bottom,
         cells({15, 16, 17}),
         {{1, "Application or"},
          {2, "Date"},
          {7, "Amount"},
          {11, "Five-"},
          {12, "Two-"},
          {13, "Three-"},
          {18, "Income"},
          {19, "Type of"},
          {20, "Reasons"}}},
        {Row,
         kSides,
         0,
         0,
         {{1, "Loan Number"},
          {2, "Application"},
          {4, "Prop-"},
          {6, "Owner"},
          {7, "in"},
          {8, "Pre-"},
          {11, "Digit"},
          {12, "Digit"},
          {13, "Digit"},
          {14, "Six-Digit"},
          {21, "in"},
          {22, "Pur-"},
          {23, "for"}}},
        {Row, kSides, 0, 0, {{2, "Received"}, {3, "Loan"},    {4, "erty"},   {5, "Pur-"},    {6, "Occu-"},
                             {7, "Thou-"},    {8, "ap-"},     {10, "Date"},  {11, "MSA/MD"}, {12, "State"},
                             {13, "County"},  {14, "Census"}, {15, "A"},     {16, "CA"},     {17, "A"},
                             {18, "CA"},      {19, "A"},      {20, "CA"},    {21, "Thou-"},  {22, "chaser"},
                             {23, "Denial"},  {24, "Rate"},   {25, "HOEPA"}, {26, "Lien"}}},
        {Row,
         kSides,
         0,
         0,
         {{2, "mm/dd/ccyy"},
          {3, "Type"},
          {4, "Type"},
          {5, "pose"},
          {6, "pancy"},
          {7, "sands"},
          {8, "proval"},
          {9, "Type"},
          {10, "mm/dd/ccyy"},
          {11, "Number"},
          {12, "Code"},
          {13, "Code"},
          {14, "Tract"},
          {21, "sands"},
          {22, "of Loan"},
          {23, "(optional)"},
          {24, "Spread"},
          {25, "Status"},
          {26, "Status"}}},
        {Row, kSides | boxline::Bottom, 0, 0, {}},
    });
    return *grid;
}

} // namespace

PrintLAR2::PrintLAR2() = default;

PrintLAR2::~PrintLAR2() = default;

int PrintLAR2::dllPrintLAR2Report(RepRequest* req, char* buffer) {
    return ReportFrame::printToBuffer(*this, req, buffer, PrintFrame::kLandscape, &PrintLAR2::rfPrintLAR2);
}

void PrintLAR2::printLAR2Report(RepRequest* req) {
    ReportFrame::printToFile(*this, req, PrintFrame::kLandscape, &PrintLAR2::rfPrintLAR2, "printLAR2Report");
}

void PrintLAR2::rfPrintLAR2(PageWriter& w) {
    frame.print(*this, w, [&w] { w.setLinesPerInch(10); });
}

void PrintLAR2::setStops(int set, int boxLines, int extraBoxLines, unsigned extraCells) {
    report->clearTabs();
    double pos = kFirstColumn;
    int cell = 0;
    for (double width : kStopSets[set]) {
        // cell counts from 0 here, so bit 0 of extraCells is the first stop, matching cells().
        const int box = boxLines | ((extraCells >> cell++) & 1 ? extraBoxLines : 0);
        report->setTab(pos, Justify::Center, width, 0, box);
        pos = PageWriter::TabAfterPrevious;
    }
}

void PrintLAR2::printHeader(bool withFooter) {
    if (withFooter) {
        frame.printFooter("Page " + std::to_string(report->pageNumber()), "Printed: " + formatter.nowText(),
                          8);
    }
    frame.printBankAndTitle(data.bankName, request->getTitle());
    lineStep();
    // The period line prints only with a start date: start S and end E give "S - E", a start alone
    // gives just S, and an end alone gives nothing.
    if (!data.startDate.empty()) {
        report->setFont(ReportFrame::kFontName, 12);
        frame.lineSteps(2);
        report->setBold(true);
        frame.printCentred(data.endDate.empty() ? data.startDate : data.startDate + " - " + data.endDate);
        report->setBold(false);
        lineStep();
    }
    report->setFont(ReportFrame::kFontName, 14);
    frame.lineSteps(2);

    report->setFont(ReportFrame::kFontName, 7);
    for (const HeadingLine& line : headingGrid()) {
        setStops(line.set, line.boxLines, line.extraBoxLines, line.extraCells);
        int cell = 1;
        for (const HeadingText& t : line.texts) {
            for (; cell < t.cell; ++cell)
                report->tab("");
            report->tab(t.text);
            ++cell;
        }
        // Fills the rest so every stop of the set gets a tab on each line.
        for (; cell <= int(kStopSets[line.set].size()); ++cell)
            report->tab("");
        lineStep();
    }
    report->clearTabs();
    // Set here so rows after a page break keep the dotted pen of width 1 along with the row stops.
    report->setPen(0x000000, platform::PenStyle::Dotted, 1);
    setStops(Row, kSides | boxline::Bottom, 0, 0);
}

void PrintLAR2::printBody() {
    report->setFont(ReportFrame::kFontName, 7);
    // Reinstalls the stops printHeader leaves, with sides and a bottom rule on each cell, so every
    // row is a boxed line.
    setStops(Row, kSides | boxline::Bottom, 0, 0);
    const size_t n = data.nAppId.items.size();
    for (size_t i = 0; i < n; ++i) {
        // Twenty-six texts in kRowStops' order; cells 17 and 18 hold the joined race codes of the
        // applicant and the co-applicant.
        const std::string cellTexts[] = {
            cellText(data.nAppId, i),
            cellText(data.dtAppRcvd, i),
            cellText(data.cLnTyp, i),
            cellText(data.cPropTyp, i),
            cellText(data.cPurp, i),
            cellText(data.cOwnOcc, i),
            formatter.wholeAmountText(cellText(data.nRqAmt, i)) + " ",
            cellText(data.cPreappr, i),
            cellText(data.cActTaken, i),
            cellText(data.dtAction, i),
            cellText(data.cMSA, i),
            cellText(data.cSt, i),
            cellText(data.cCntyCd, i),
            cellText(data.cCensusTr, i),
            cellText(data.cAtEth, i),
            cellText(data.cCoatEth, i),
            applicantRaces(i),
            coApplicantRaces(i),
            cellText(data.cAtGdr, i),
            cellText(data.cCoatGdr, i),
            formatter.wholeAmountText(cellText(data.nIncome, i)) + " ",
            cellText(data.cPurchTyp, i),
            cellText(data.dclnRsn, i),
            cellText(data.cRateSpread, i),
            cellText(data.cHOEPA, i),
            cellText(data.cLien, i),
        };
        for (const std::string& text : cellTexts)
            report->tab(text);
        // The line steps after the last row would carry only a header onto a new page.
        if (i + 1 == n) frame.endOfReport();
        lineStep();
    }
    // Ends the report even when there are no rows; then neither this step nor the one frame.print
    // adds starts a page.
    frame.endOfReport();
    lineStep();
}

std::string PrintLAR2::applicantRaces(size_t row) {
    const XVector* const lists[5] = {&data.cAtRc, &data.cAtRc2, &data.cAtRc3, &data.cAtRc4, &data.cAtRc5};
    // Each call overwrites raceText, so the returned copy keeps the applicant's codes once the
    // co-applicant's are joined.
    return joinRaces(lists, row);
}

std::string PrintLAR2::coApplicantRaces(size_t row) {
    const XVector* const lists[5] = {&data.cCoatRc, &data.cCoatRc2, &data.cCoatRc3, &data.cCoatRc4,
                                     &data.cCoatRc5};
    return joinRaces(lists, row);
}

std::string PrintLAR2::joinRaces(const XVector* const (&lists)[5], size_t row) {
    std::string codes[5];
    size_t length = 0;
    for (int k = 0; k < 5; ++k) {
        codes[k] = cellText(*lists[k], row);
        length += codes[k].size();
    }
    // The five codes "1", "2" and three empty ones make 2 characters, giving "1, 2"; "21" and "22"
    // make 4, giving "21,22".
    const std::string separator = length <= 3 ? ", " : ",";
    // Cleared first because appendRace adds to whatever raceText already holds.
    raceText.clear();
    for (const std::string& code : codes)
        appendRace(code, separator);
    return raceText;
}

void PrintLAR2::appendRace(const std::string& part, const std::string& separator) {
    // Empty codes are skipped, so gaps among the five never leave doubled separators.
    if (part.empty()) return;
    if (raceText.empty())
        raceText = part;
    else
        raceText += separator + part;
}

} // namespace qv::reports
