/*
 * Draws the ILS assessment from ILSData through the shared valuation helpers. printBody calls the
 * seven blocks top to bottom, and each block starts with printHeading, which sets 12-point bold
 * for the heading and leaves 10 point for its rows. Rows are built by setting stops with
 * valuation::setStops, filling them through labelled or valuation::cells, then stepping a line
 * through the frame. Dollar values pass through vendorAmount; the comparables table reads only the
 * first compCount maps, capped at maxComps.
 */
#include "reports/valuation/Printils.h"

#include "reports/valuation/Valuationprint.h"
#include "reports/valuation/Vendortexts.h"

namespace qv::reports {

namespace {

using platform::Justify;
using platform::PageWriter;
using valuation::kArial;
namespace box = platform::boxline;

// Column headings of the comparables table: seven titles, one per stop that printComparables sets.
constexpr const char* kComparableHeadings[] = {"ILS ID#",    "Address",   "Distance",  "Style",
                                               "Assessment", "Sale Date", "Sale Price"};

} // namespace

PrintILS::PrintILS() = default;

PrintILS::~PrintILS() = default;

int PrintILS::dllPrintILSReport(RepRequest* req, char* buffer) {
    return ReportFrame::printToBuffer(*this, req, buffer, PrintFrame::kPortrait, &PrintILS::rfPrintILS);
}

void PrintILS::printILSReport(RepRequest* req) {
    ReportFrame::printToFile(*this, req, PrintFrame::kPortrait, &PrintILS::rfPrintILS, "printILSReport");
}

void PrintILS::rfPrintILS(PageWriter& w) {
    valuation::printVendorReport(*this, w);
}

void PrintILS::printHeader(bool withFooter) {
    // Only the footer is drawn: the page has no running title, and the first page's title is the
    // boxed printTitleBox.
    if (withFooter) frame.printFooter("", "Printed: " + formatter.nowText(), 2, "", boxLeft);
}

void PrintILS::printBody() {
    printTitleBox();
    printOrderInformation();
    printPublicRecord();
    printSubjectImprovements();
    printValueEstimates();
    printComparables();
    printValueConclusion();
    // The closing line step never carries the page footer alone onto a new page.
    frame.endOfReport();
    lineStep();
}

// Labels are bold and values plain; every row ends with its own line step.
void PrintILS::labelled(std::initializer_list<std::string_view> texts) {
    valuation::labelledCells(*report, texts, true);
    lineStep();
}

// Clearing first guarantees that the single stop spans 1.0 to 8.25 in, whatever stops the previous
// row left.
void PrintILS::fullWidthStop(int boxLines) {
    report->clearTabs();
    report->setTab(boxLeft, Justify::Center, boxWidth, 0, boxLines);
}

std::string PrintILS::amount(const std::string& key) const {
    return valuation::vendorAmount(formatter, data.avmResponse.get(key));
}

// The first key wins whenever it has a non-empty value; the second is read only as a fallback.
std::string PrintILS::either(const char* first, const char* second) const {
    const std::string value = data.avmResponse.get(first);
    return value.empty() ? data.avmResponse.get(second) : value;
}

void PrintILS::printHeading(const char* heading, bool rule) {
    report->setFont(kArial, 12);
    // With `rule`, the heading's stop carries a bottom box line, which underlines the heading
    // across the full width.
    fullWidthStop(rule ? box::Bottom : 0);
    report->setBold(true);
    report->tab(heading);
    report->setBold(false);
    lineStep();
    // Ten point is left set, so every row below a heading prints at 10 point until the next
    // heading.
    report->setFont(kArial, 10);
}

void PrintILS::printTitleBox() {
    struct Row {
        double size;
        bool bold;
        int boxLines;
        const char* text;
    };
    // Every row carries the left and right lines; the first row adds the top line and the last the
    // bottom, so the seven rows draw as one closed box.
    static constexpr int kSides = box::Left | box::Right;
    static constexpr Row kRows[] = {
        {12, false, kSides | box::Top, ""},
        {12, true, kSides, "Automated Collateral Assessment"},
        {8, false, kSides, ""},
        {10, false, kSides,
         "This Automated Collateral Assessment is based on public and private record data.  Accuracy of the "
         "data and"},
        {10, false, kSides,
         "conclusions cannot be guaranteed.  This report does not constitute an appraisal of the subject."},
        {10, false, kSides, "This report is intended for the sole use of the client."},
        {10, false, kSides | box::Bottom, ""},
    };
    for (const Row& row : kRows) {
        report->setFont(kArial, row.size);
        // Bold is set per row and reset right after the text, so only the title row prints bold.
        report->setBold(row.bold);
        fullWidthStop(row.boxLines);
        report->tab(row.text);
        report->setBold(false);
        lineStep();
    }
    frame.lineSteps(2);
}

// Builds both texts from whichever parts are present. City "Troy" and state "NY" give
// "City/State:" and "Troy, NY"; state alone gives "State:" and "NY"; both empty give "City/State:"
// and an empty text.
void PrintILS::cityState(const std::string& city, const std::string& state, std::string& label,
                         std::string& text) {
    label.clear();
    text.clear();
    if (!city.empty()) {
        label = "City";
        text = city;
    }
    if (!state.empty()) {
        if (!city.empty()) {
            // The separators are added only when both parts exist, so a lone part never gets a
            // stray "/" or ", ".
            label += "/";
            text += ", ";
        }
        label += "State";
        text += state;
    }
    if (label.empty()) label = "City/State";
    label += ":";
}

void PrintILS::printOrderInformation() {
    const XMap& avm = data.avmResponse;
    printHeading("Order Information");
    // One label stop of 1.35 in and one value stop of 6.0 in, so a long address fits on the row.
    valuation::setStops(*report, boxLeft, {1.35, 6.0}, Justify::Left);
    labelled({"Borrower:", avm.get("Borrower")});
    labelled({"Property Address:", avm.get("PropAddress")});
    std::string label, text;
    cityState(avm.get("PropCity"), avm.get("PropState"), label, text);
    labelled({label, text});
    lineStep();
    // Four stops hold two label/value pairs per row.
    valuation::setStops(*report, boxLeft, {0.95, 1.15, 1.15, 2.2}, Justify::Left);
    labelled(
        {"Client File #:", data.headerInfo.get("ILSRef"), "Customer Ref #:", data.headerInfo.get("CustRef")});
    labelled({"Ordered By:", data.headerInfo.get("UserId"), "Order Date:", avm.get("OrderDate")});
    frame.lineSteps(2);
}

void PrintILS::printPublicRecord() {
    const XMap& avm = data.avmResponse;
    printHeading("Public Record Verification/Census Data");
    valuation::setStops(*report, boxLeft, {1.3, 3.25, 1.05, 2.0}, Justify::Left);
    labelled({"Reported Owner:", avm.get("ReportedOwner"), "Census Tract:", avm.get("CensusTract")});
    labelled({"Property Address:", avm.get("PropertyAddress"), "County Code:", avm.get("County")});
    labelled({"Town or City:", avm.get("City"), "SMSA #:", avm.get("SMSA")});
    labelled({"State:", avm.get("State"), "Book/Page:", avm.get("DocNum")});
    frame.lineSteps(2);
}

void PrintILS::printSubjectImprovements() {
    const XMap& avm = data.avmResponse;
    printHeading("Subject Improvements");
    valuation::setStops(*report, boxLeft, {0.8, 1.55, 0.7, 1.5, 0.7, 1.3}, Justify::Left);
    labelled({"Unit Type:", avm.get("PropClass"), "Built:", avm.get("YearBuilt"),
              "Lot Size:", avm.get("LotSize")});
    labelled({"Style:", avm.get("Style"), "Rooms:", avm.get("Rooms"), "G.L.A.:", avm.get("GLA")});
    frame.lineSteps(2);
}

void PrintILS::printValueEstimates() {
    const XMap& avm = data.avmResponse;
    printHeading("Preliminary Value Estimates");
    valuation::setStops(*report, boxLeft, {1.65, 2.9, 1.4, 1.65}, Justify::Left);
    // Each range comes under one of two spellings of its key.
    const std::string low = valuation::vendorAmount(formatter, either("LowVAlueRange", "LowValueRange"));
    // The two lookups take the key spellings in opposite orders: the low range tries
    // "LowVAlueRange" first, and the high range tries "HiValueRange" first.
    const std::string high = valuation::vendorAmount(formatter, either("HiValueRange", "HiVAlueRange"));
    labelled({"Owner's Estimate:", amount("OwnersEstimate"), "Prior Sale Price:", amount("PriorSalePrice")});
    labelled({"Prior Sale Date:", avm.get("PriorSaleDate"), "Low Value Range:", low});
    labelled({"Actual Assessed Value:", amount("AssessedValue"), "High Value Range:", high});
    labelled({"Valuation Year:", avm.get("ValuationYear"), "Mean Value Range:", amount("MeanValueRange")});
    frame.lineSteps(2);
}

void PrintILS::printComparables() {
    // No rule under this heading, because the column-heading row below carries its own bottom
    // line.
    printHeading("Recent Comparable Property Sales", false);
    valuation::setStops(*report, boxLeft, {0.65, 2.0, 0.8, 0.8, 1.0, 1.0, 1.0}, Justify::Center, box::Bottom);
    report->setBold(true);
    for (const char* heading : kComparableHeadings)
        report->tab(heading);
    report->setBold(false);
    lineStep();
    // The same widths are set again without the bottom line, so data rows line up with their
    // headings but are not underlined.
    valuation::setStops(*report, boxLeft, {0.65, 2.0, 0.8, 0.8, 1.0, 1.0, 1.0}, Justify::Center);
    // The maxComps bound keeps the index inside comps even if compCount were larger.
    for (std::uint32_t i = 0; i < data.compCount && i < ILSData::maxComps; ++i) {
        const XMap& c = data.comps[i];
        valuation::cells(*report, {c.get("IlsId"), c.get("StreetAddress"), c.get("Distance"), c.get("Style"),
                                   valuation::vendorAmount(formatter, c.get("Assessment")), c.get("SaleDate"),
                                   valuation::vendorAmount(formatter, c.get("SalePrice"))});
        lineStep();
    }
    frame.lineSteps(2);
}

std::string PrintILS::spreadText(const std::string& confLevel) {
    if (confLevel.empty()) return "";
    // Only the first character counts: "B2" gives "(+/-)10%", while a lowercase "b" or any other
    // letter gives an empty text.
    switch (confLevel.front()) {
    case 'A':
        return "(+/-)5%";
    case 'B':
        return "(+/-)10%";
    case 'C':
        return "(+/-)15%";
    default:
        return "";
    }
}

void PrintILS::printValueConclusion() {
    printHeading("Automated Value Conclusion");
    lineStep();
    fullWidthStop(0);
    report->tab("Based upon the data presented above and an automated statistical analysis of additional");
    lineStep();
    report->tab("proprietary data sets, the ILS Automated Collateral Assessment is:");
    lineStep();
    lineStep();

    // The result box: four cells, boxed as one.
    constexpr int kSides = box::Left | box::Right;
    // Four 1.8-in stops (7.2 in in all) starting at boxLeft; only the box lines change between the
    // three rows.
    auto resultStops = [this](int boxLines) {
        valuation::setStops(*report, boxLeft, {1.8, 1.8, 1.8, 1.8}, Justify::Center, boxLines);
    };
    resultStops(kSides | box::Top);
    // The empty top and bottom rows pad the box, so the values sit in the middle row with space
    // above and below.
    valuation::cells(*report, {"", "", "", ""});
    lineStep();
    const std::string conf = data.avmResponse.get("ConfLevel");
    resultStops(kSides);
    report->setBold(true);
    // The middle row fills the four stops in turn: the final value (bold), the spread (plain),
    // then the bold label and the confidence level.
    report->tab(amount("FinalValue"));
    report->setBold(false);
    report->tab(spreadText(conf));
    report->setBold(true);
    valuation::cells(*report, {"Confidence Level:", conf});
    report->setBold(false);
    lineStep();
    resultStops(kSides | box::Bottom);
    valuation::cells(*report, {"", "", "", ""});
    lineStep();

    // The notice prints at 6 point under an extra line step.
    report->setFont(kArial, 6);
    lineStep();
    fullWidthStop(0);
    report->tab(std::string("Integrated Loan Services, Inc.  ") + vendortext::kIlsPostalAddress +
                "  All Rights Reserved - ILS");
    lineStep();
}

} // namespace qv::reports
