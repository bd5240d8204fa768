/*
 * Draws the ValuePoint report from VPRData through the shared valuation helpers. printBody calls
 * subject, valuation, neighbourhood and comparables in turn. Each section starts with
 * printHeading, then rows of labelled cells at 8 point, values plain and labels bold, and ends
 * with a rule from the formatter. printHeader repeats the footer and the title on every page;
 * page-number checks switch the title to the continuation form. Each comparable first reserves
 * kComparableLines through the frame so its block stays on one page.
 */
#include "reports/valuation/Printvpr.h"

#include "reports/valuation/Valuationprint.h"

namespace qv::reports {

namespace {

using platform::Justify;
using platform::PageWriter;
using valuation::kArial;
using valuation::kMarginLeft;

constexpr const char* kTitle = "ValuePoint Valuation Results";
constexpr const char* kDisclaimer = "This report does not constitute an appraisal of the subject property."
                                    "  It should not be relied upon in lieu of an appraisal or underwriting"
                                    " process.";
// Lines a comparable's block asks for: eight rows and the rule, and one to spare.
constexpr int kComparableLines = 10;

// `first` + " / " + `second`, or `first` alone when `second` is empty.
std::string slashPair(const std::string& first, const std::string& second) {
    // Only the second part is tested: ("2", "1") gives "2 / 1", ("2", "") gives "2", and ("", "1")
    // gives " / 1".
    return second.empty() ? first : first + " / " + second;
}

void labelled(PageWriter& w, std::initializer_list<std::string_view> texts) {
    // false makes the values bold and leaves the labels plain, the reverse of the ILS report.
    valuation::labelledCells(w, texts, false);
}

} // namespace

PrintVPR::PrintVPR() = default;

PrintVPR::~PrintVPR() = default;

int PrintVPR::dllPrintVPRReport(RepRequest* req, char* buffer) {
    return ReportFrame::printToBuffer(*this, req, buffer, PrintFrame::kPortrait, &PrintVPR::rfPrintVPR);
}

void PrintVPR::printVPRReport(RepRequest* req) {
    ReportFrame::printToFile(*this, req, PrintFrame::kPortrait, &PrintVPR::rfPrintVPR, "printVPRReport");
}

void PrintVPR::rfPrintVPR(PageWriter& w) {
    valuation::printVendorReport(*this, w);
}

void PrintVPR::printHeader(bool withFooter) {
    if (!withFooter) return;
    // The footer carries the current page number, so each page needs its own call.
    frame.printFooter("Page " + std::to_string(report->pageNumber()), "Printed: " + formatter.nowText(), 2);
    report->setFont(kArial, 12);
    report->setBold(true);
    // Page 1 prints the plain title; every later page prints "ValuePoint Valuation Results
    // (cont.)".
    frame.printCentred(report->pageNumber() == 1 ? kTitle : std::string(kTitle) + " (cont.)");
    report->setBold(false);
    lineStep();
    // Only continuation pages get an 8-point spacer line and a rule under the title.
    if (report->pageNumber() > 1) {
        report->setFont(kArial, 8);
        lineStep();
        formatter.drawRule(*report);
    }
}

void PrintVPR::printBody() {
    printSubject();
    printValuation();
    printNeighborhood();
    printComparables();
    // The closing line step never carries the page furniture alone onto a new page.
    frame.endOfReport();
    lineStep();
}

void PrintVPR::printHeading(const char* heading) {
    report->setFont(kArial, 12);
    // Three stops, 2.0, 4.0 and 2.0 in wide, start at 0.25 in; the centred middle stop takes the
    // heading. The line step after it is left to each caller.
    valuation::setStops(*report, 0.25, {2.0}, Justify::Left);
    report->setTab(PageWriter::TabAfterPrevious, Justify::Center, 4.0);
    report->setTab(PageWriter::TabAfterPrevious, Justify::Right, 2.0);
    report->setBold(true);
    frame.printCentred(heading);
    report->setBold(false);
}

std::string PrintVPR::address(const XMap& m) const {
    // The house number starts the address; each later part goes through addrSpacePart, ZipPlus4
    // through addrDashPart, then the carrier route.
    std::string a = m.get("HouseNo");
    for (const char* key : {"HouseAlpha", "DirectionLeft", "StreetName", "Suffix", "DirectionRight", "UnitNo",
                            "City", "State", "Zipcode"})
        a += formatter.addrSpacePart(m.get(key));
    return a + formatter.addrDashPart(m.get("ZipPlus4")) + formatter.addrSpacePart(m.get("CarrierRoute"));
}

std::string PrintVPR::baths(const XMap& m) {
    return slashPair(m.get("FullBaths"), m.get("HalfBaths"));
}

std::string PrintVPR::rooms(const XMap& m) {
    return slashPair(m.get("TotalRooms"), m.get("Bedrooms"));
}

void PrintVPR::printSubject() {
    const XMap& s = data.subject;
    printHeading("Subject Information");
    lineStep();
    report->setFont(kArial, 8);

    // A 1.0-in label and 5.5-in value stop for the long single-value rows.
    valuation::setStops(*report, kMarginLeft, {1.0, 5.5}, Justify::Left);
    const std::string rows[][2] = {
        {"Reference ID:", s.get("ReportRefNum")},
        {"Property Address:", address(s)},
        {"Mailing Address:", s.get("MailingAddress")},
        {"Owner:", s.get("OwnerName")},
        {"Seller:", s.get("SellerName")},
    };
    for (const auto& row : rows) {
        labelled(*report, {row[0], row[1]});
        lineStep();
    }

    // Three label/value pairs of 1.0 and 1.5 in per row, which the grid below fills six texts at a
    // time.
    valuation::setStops(*report, kMarginLeft, {1.0, 1.5, 1.0, 1.5, 1.0, 1.5}, Justify::Left);
    const std::string grid[][6] = {
        {"APN:", s.get("APN"), "Bath (F/H):", baths(s), "Sale Price:", s.get("SalePrice")},
        {"County:", s.get("County"), "Pool:", s.get("Pool"), "Record Date:", s.get("RecordingDate")},
        {"Census:", s.get("CensusTract"), "Stories:", s.get("Stories"), "Loan Amount:", s.get("LoanAmount")},
        {"Land Use:", s.get("LandUse"), "Fireplace:", s.get("Fireplace"),
         "Prior Sale Price:", s.get("PriorSalePrice")},
        {"Map Page:", s.get("MapPage"), "Year Built:", s.get("YearBuilt"),
         "Prior Rec Date:", s.get("PriorRecordingDate")},
        {"Living Area:", s.get("LivingArea"), "Lot Area:", s.get("LotArea"),
         "Assessed Land:", s.get("AssessedLand")},
        {"Rooms/Bdrms:", rooms(s), "Property Tax:", s.get("PropertyTax"),
         "Assessed Imprv:", s.get("AssessedImprov")},
        {"Air Condition:", s.get("AirConditioning"), "Total Assessed:", s.get("TotalAssessed"),
         "Assessed Year:", s.get("AssessedYear")},
    };
    for (const auto& row : grid) {
        labelled(*report, {row[0], row[1], row[2], row[3], row[4], row[5]});
        lineStep();
    }
    // The legal description keeps the 1.5-in value stop of the rows above.
    labelled(*report, {"Legal Description:", s.get("LegalDescription")});
    lineStep();
    formatter.drawRule(*report);
}

void PrintVPR::printValuation() {
    printHeading("Valuation Results");
    report->setFont(kArial, 8);
    lineStep();
    lineStep();
    // Four stops: an empty 2.15-in lead, the 1.0-in right-justified label, a 0.25-in gap, and the
    // 2.0-in value.
    valuation::setStops(*report, kMarginLeft, {2.15}, Justify::Left);
    report->setTab(PageWriter::TabAfterPrevious, Justify::Right, 1.0);
    report->setTab(PageWriter::TabAfterPrevious, Justify::Left, 0.25);
    report->setTab(PageWriter::TabAfterPrevious, Justify::Left, 2.0);
    for (const auto& [label, key] :
         {std::pair{"Indicated Value:", "EstimatedValue"}, std::pair{"Valuation Date:", "ValuationDate"}}) {
        // The font is reset to 8 point on every pass because the value just printed switched it to
        // 12.
        report->setFont(kArial, 8);
        // The three texts fill the lead, label and gap stops, so the value lands in the fourth.
        valuation::cells(*report, {"", label, ""});
        report->setFont(kArial, 12);
        report->setBold(true);
        report->tab(data.subject.get(key));
        report->setBold(false);
        lineStep();
    }
    report->setFont(kArial, 8);
    formatter.drawRule(*report);
}

void PrintVPR::printNeighborhood() {
    printHeading("Neighborhood Information");
    report->setFont(kArial, 8);
    lineStep();
    lineStep();
    valuation::setStops(*report, kMarginLeft, {1.75, 2.0, 2.0}, Justify::Left);
    // The empty tab skips the first 1.75-in stop, so the label/value pair prints in the second and
    // third stops.
    report->tab("");
    labelled(*report, {"Data Suitability Index:", data.subject.get("Confidence")});
    lineStep();
    formatter.drawRule(*report);
}

void PrintVPR::printComparables() {
    printHeading("Comparable Properties");
    report->setFont(kArial, 8);
    lineStep();
    for (std::uint32_t n = 1; n <= data.compCount && n <= VPRData::maxComps; ++n)
        printComparable(data.comps[n]);
    report->setFont(kArial, 8);
    // The disclaimer goes through print, not a stop, after the last comparable's rule.
    report->print(kDisclaimer);
    lineStep();
}

void PrintVPR::printComparable(const XMap& c) {
    // Reserves the block's lines first, so a comparable that would not fit moves whole onto a new
    // page.
    ensureRoom(kComparableLines);
    valuation::setStops(*report, kMarginLeft, {1.0, 1.5, 1.0, 1.25, 1.25, 1.0}, Justify::Left);
    // The empty third and fourth cells skip a pair of stops, so the distance pair prints in the
    // fifth and sixth.
    labelled(*report, {"Comp#:", c.get("CompNumber") + " (" + c.get("CompStatus") + ")", "", "",
                       "Distance From Subject:", c.get("Distance") + " (miles)"});
    lineStep();
    valuation::setStops(*report, kMarginLeft, {1.0, 4.5}, Justify::Left);
    labelled(*report, {"Property Address:", address(c)});
    lineStep();
    valuation::setStops(*report, kMarginLeft, {1.0, 2.3, 0.9, 0.8, 1.0, 1.5}, Justify::Left);
    const std::string rows[][6] = {
        {"Owner:", c.get("OwnerName"), "Living Area:", c.get("LivingArea"),
         "Sale Price:", c.get("SalePrice")},
        {"Seller:", c.get("SellerName"), "Rooms/Bdrms:", rooms(c), "Rec Date:", c.get("RecordingDate")},
        {"APN:", c.get("APN"), "Air Condition:", c.get("AirConditioning"),
         "Prior Sale Price:", c.get("PriorSalePrice")},
        {"Lot Area:", c.get("LotArea"), "Baths (F/H):", baths(c),
         "Prior Rec Date:", c.get("PriorRecordingDate")},
        {"Year Built:", c.get("YearBuilt"), "Fireplace:", c.get("Fireplace"),
         "Loan Amount:", c.get("LoanAmount")},
        {"Stories:", c.get("Stories"), "Pool:", c.get("Pool"), "Total Assessed:", c.get("TotalAssessed")},
    };
    for (const auto& row : rows) {
        labelled(*report, {row[0], row[1], row[2], row[3], row[4], row[5]});
        lineStep();
    }
    formatter.drawRule(*report);
}

} // namespace qv::reports
