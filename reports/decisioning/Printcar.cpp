/*
 * Prints the characteristic analysis report. rfPrintCAR turns the request's first data item into
 * one CARData section per object string, or a demonstration section when the item is empty, then
 * prints the sections one after another. `current` names the section being printed. printHeader,
 * which the frame runs at each page top, and printBody both read it, so it is set before the frame
 * starts a section. kColumns ties each column's stop, heading, cell kind and member list together,
 * and printBody passes it to the shared row printer for each row index.
 */
#include "reports/decisioning/Printcar.h"

#include <array>

#include "reports/decisioning/Scorecardframe.h"

namespace qv::reports {

namespace {

using platform::Justify;
using platform::PageWriter;
using scorecard::Cell;
using scorecard::Stop;
namespace boxline = platform::boxline;

constexpr double kFirstStop = 0.6;
constexpr Justify C = Justify::Center, L = Justify::Left;

// The group captions: "Total" spans the last group's two columns.
constexpr std::array<Stop, 11> kCaptionStops{{
    {1.25, L},
    {0.1, C},
    {0.7, C},
    {0.7, C},
    {0.7, C},
    {0.1, C},
    {0.7, C},
    {0.7, C},
    {0.7, C},
    {0.1, C},
    {1.4, C},
}};
// There is one caption per caption stop. "Accepts" and "Declines" sit in the middle stop of their
// three columns, and the 1.4-inch stop equals the last two 0.7-inch columns.
constexpr std::array<const char*, 11> kCaptions{"", "",         "", "Accepts", "",     "",
                                                "", "Declines", "", "",        "Total"};

using Column = scorecard::Column<CARData>;
constexpr std::array<Column, 12> kColumns{{
    {{1.25, L}, "Attributes", Cell::Text, &CARData::Vec1},
    {{0.1, C, false}, "", Cell::Empty, nullptr},
    {{0.7, C}, "Counts", Cell::Whole, &CARData::Vec2},
    {{0.7, C}, "Group %", Cell::TwoDecimal, &CARData::Vec3},
    {{0.7, C}, "Total %", Cell::TwoDecimal, &CARData::Vec4},
    {{0.1, C, false}, "", Cell::Empty, nullptr},
    {{0.7, C}, "Counts", Cell::Whole, &CARData::Vec5},
    {{0.7, C}, "Group %", Cell::TwoDecimal, &CARData::Vec6},
    {{0.7, C}, "Total %", Cell::TwoDecimal, &CARData::Vec7},
    {{0.1, C, false}, "", Cell::Empty, nullptr},
    {{0.7, C}, "Counts", Cell::Whole, &CARData::Vec8},
    {{0.7, C}, "Total %", Cell::TwoDecimal, &CARData::Vec9},
}};

} // namespace

PrintCAR::PrintCAR() = default;

PrintCAR::~PrintCAR() = default;

int PrintCAR::dllPrintCARReport(RepRequest* req, char* buffer) {
    return ReportFrame::printToBuffer(*this, req, buffer, PrintFrame::kPortrait, &PrintCAR::rfPrintCAR);
}

void PrintCAR::printCARReport(RepRequest* req) {
    ReportFrame::printToFile(*this, req, PrintFrame::kPortrait, &PrintCAR::rfPrintCAR, "printCARReport");
}

// Sections are held through unique_ptr so `current` stays valid while later push_back calls
// reallocate the vector.
CARData& PrintCAR::addSection() {
    sections.push_back(std::make_unique<CARData>());
    current = sections.back().get();
    return *current;
}

void PrintCAR::rfPrintCAR(PageWriter& w) {
    report = &w;
    const std::string item = request->firstDataItem();
    if (item.empty()) {
        loadDemoData();
    } else {
        // A list of object strings gives one section each; one object string (or any
        // other text) gives one section.
        const XVector list(item);
        // An empty parse means the item is not a list, so the whole text becomes the single
        // section and the loop below adds nothing.
        if (list.items.empty()) addSection().fromString(item);
        for (const std::string& text : list.items)
            addSection().fromString(text);
        // Both branches add at least one section, so front() is always there.
        current = sections.front().get();
    }
    for (size_t j = 0; j < sections.size(); ++j) {
        current = sections[j].get();
        if (j > 0) w.newPage();
        // The frame is begun again for each section after `current` moves, so the title block it
        // prints belongs to this section.
        frame.begin(w, [this] { printHeader(true); });
        scorecard::setUpPage(w);
        frame.printPageHeader();
        printBody();
        lineStep();
    }
}

void PrintCAR::loadDemoData() {
    CARData& d = addSection();
    d.bankName = "Demo Bank";
    d.startDate = "February 1, 2002";
    d.endDate = "February 28, 2002";
    d.reportChar = "time with present employer";
}

void PrintCAR::printHeader(bool withFooter) {
    const CARData& d = *current;
    if (withFooter) frame.printFooter("", "Printed: " + formatter.nowText(), 2);
    report->setFont(ReportFrame::kFontName, scorecard::kTitleSize);
    if (!d.bankName.empty()) scorecard::titleLine(frame, d.bankName);
    scorecard::titleLine(frame, "Characteristic Analysis Report");
    if (!d.reportChar.empty()) {
        lineStep();
        scorecard::titleLine(frame, "Characteristic: " + d.reportChar);
    }
    lineStep();
    if (!d.startDate.empty()) {
        scorecard::titleLine(frame, "For Applications Entering the System");
        scorecard::titleLine(frame, scorecard::periodText(d.startDate, d.endDate));
    }
    if (!d.product.empty()) scorecard::titleLine(frame, "Product: " + d.product);
    lineStep();
}

void PrintCAR::printBody() {
    const CARData& d = *current;
    const std::array<Stop, 12> stops = scorecard::stopsOf(kColumns);
    report->setFont(ReportFrame::kFontName, scorecard::kTableSize);
    scorecard::setStops(*report, kFirstStop, kCaptionStops);
    report->setBold(true);
    for (const char* caption : kCaptions)
        report->tab(caption);
    report->setBold(false);
    frame.lineSteps(2);
    scorecard::setStops(*report, kFirstStop, stops, boxline::Bottom);
    for (const Column& c : kColumns)
        report->tab(c.heading);
    lineStep();
    scorecard::setStops(*report, kFirstStop, stops);

    // Rows follow Vec1, the attribute list. With five entries, rows 0 to 3 print plainly and row
    // 4, the total, gets a top line and bold.
    const size_t n = d.Vec1.items.size();
    for (size_t i = 0; i < n; ++i) {
        lineStep();
        if (i + 1 == n) {
            scorecard::setStops(*report, kFirstStop, stops, boxline::Top);
            report->setBold(true);
        }
        scorecard::printRow(*report, formatter, kColumns, d, i);
        // Ending the report before the closing line step keeps that step from opening an empty
        // page.
        if (i + 1 == n) frame.endOfReport();
        lineStep();
    }
    report->setBold(false);
    // This is also reached when Vec1 is empty, so a section without rows still ends the report.
    frame.endOfReport();
}

} // namespace qv::reports
