#include "reports/status/Printasr.h"

#include <array>
#include <string>

#include "platform/vcl/Messages.h"
#include "reports/status/Statusreport.h"

namespace {

using platform::Justify;
using platform::PageWriter;
namespace boxline = platform::boxline;

constexpr int kHeaderTabSlot = 1;
constexpr int kColumns = 13;
constexpr double kTableLeft = 0.5;
constexpr double kColumnWidth = 0.75;

constexpr std::array<const char*, kColumns> kHeading1 = {
    "Days in", "Incomplete", "Imported", "Verify", "Decline", "Approve", "Review",
    "Final",   "Close",      "Fund",     "Book",   "File",    "Total"};
constexpr std::array<const char*, kColumns> kHeading2 = {"System", "Apps", "Apps", "", "", "", "",
                                                         "Review", "",     "",     "", "", ""};

} // namespace

PrintASR::PrintASR() = default;

PrintASR::~PrintASR() = default;

int PrintASR::dllPrintASRReport(RepRequest* req, char* buffer) {
    request = req;
    return StatusReport::printToBuffer(*request, buffer, {false}, [this](PageWriter& w) { rfPrintASR(w); });
}

void PrintASR::printASRReport(RepRequest* req) {
    request = req;
    StatusReport::printToFile(
        *request, {false}, [this](PageWriter& w) { rfPrintASR(w); }, "printASRReport");
}

void PrintASR::rfPrintASR(PageWriter& w) {
    report = &w;
    StatusReport::loadData(*this);
    report->setLineHeightMethod(platform::LineHeightMethod::Font);
    report->setMarginLeft(0.25);
    report->setMarginRight(0.25);
    printHeader(true);
    printSummaryTable();
    newLine();
}

void PrintASR::newLine() {
    report->newLine();
    // The bottom margin is 0 here; rows stop half an inch above the edge, clear of the stamp.
    if (!reportEnded && report->yPos() > report->pageHeight() - StatusReport::kBreakAboveBottom) {
        report->newPage();
        printHeader(true);
    }
    platform::processMessages();
}

void PrintASR::printHeader(bool) {
    report->pushFont();
    report->saveTabs(kHeaderTabSlot);
    StatusReport::printPageStamp(*report, "", "Printed: " + formatter.nowText());
    for (int i = 0; i < 5; ++i)
        newLine();
    report->setFont(StatusReport::kFontName, 12);
    auto titleLine = [this](const std::string& text) {
        report->tab("");
        report->tab(text);
        newLine();
    };
    if (!data.bankName.empty()) titleLine(data.bankName);
    titleLine("Application Status Summary Report");
    if (!data.startDate.empty())
        titleLine(data.startDate == data.endDate ? data.startDate : data.startDate + " - " + data.endDate);
    newLine();
    if (tableStarted) printTableHeadings();
    report->restoreTabs(kHeaderTabSlot);
    report->popFont();
}

void PrintASR::setTableStops(int firstBox, int middleBox, int lastBox) {
    report->clearTabs();
    for (int c = 0; c < kColumns; ++c)
        report->setTab(kTableLeft + c * kColumnWidth, Justify::Center, kColumnWidth, 0,
                       c == 0              ? firstBox
                       : c == kColumns - 1 ? lastBox
                                           : middleBox);
}

void PrintASR::printTableHeadings() {
    report->setFont(StatusReport::kFontName, 8);
    setTableStops(boxline::Left | boxline::Top, boxline::Left | boxline::Top,
                  boxline::Left | boxline::Right | boxline::Top);
    report->setBold(true);
    for (const char* h : kHeading1)
        report->tab(h);
    report->setBold(false);
    newLine();
    setTableStops(boxline::Left | boxline::Right | boxline::Bottom, boxline::Left | boxline::Bottom,
                  boxline::Left | boxline::Right | boxline::Bottom);
    report->setBold(true);
    for (const char* h : kHeading2)
        report->tab(h);
    report->setBold(false);
    newLine();
}

void PrintASR::printSummaryTable() {
    printTableHeadings();
    tableStarted = true;
    setTableStops(boxline::All, boxline::All, boxline::All);
    const std::array<const XVector*, kColumns> lists = {
        &data.days,    &data.incomplete, &data.imported,    &data.verify, &data.decline,
        &data.approve, &data.review,     &data.finalReview, &data.close,  &data.fund,
        &data.book,    &data.file,       &data.total};
    const size_t n = data.days.items.size();
    if (n == 0) reportEnded = true;
    for (size_t i = 0; i < n; ++i) {
        const bool last = i + 1 == n;
        if (last) report->setBold(true);
        for (const XVector* list : lists)
            report->tab(StatusReport::itemAt(*list, i));
        if (last) reportEnded = true;
        newLine();
        if (last) report->setBold(false);
    }
    tableStarted = false;
}
