// The C&S Marketing NetValue and Home Value Explorer reports: the vendor fixtures through
// both library entries (CDATA tables, more than 25 comparables, accented names, amounts
// with decimals and separators), responses with one result or none, the sales tables'
// limits, and damaged responses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reports/valuation/Printcns.h"
#include "test_register_support.h"
#include "test_valuation_support.h"

using namespace qv::reports;

using namespace valuationtest;
using qvtest::miniLogLines;
using qvtest::WorkFolder;
using statustest::fixture;
using statustest::lines;

namespace {

// The report type name passed to every print call in these tests.
const std::string kType = "PrintCNS";

// Builds one order or result property as a PROPERTYKEY and PROPERTYVALUE pair inside a PROPERTY
// element.
std::string prop(const std::string& key, const std::string& value) {
    return "<PROPERTY><PROPERTYKEY>" + key + "</PROPERTYKEY><PROPERTYVALUE>" + value +
           "</PROPERTYVALUE></PROPERTY>";
}

// Wraps order properties in ORDER/PROPERTIES and result elements in RESULTS, the shape the report
// reads.
std::string response(const std::string& order, const std::string& results) {
    return "<CNSRESPONSE><ORDER><PROPERTIES>" + order + "</PROPERTIES></ORDER><RESULTS>" + results +
           "</RESULTS></CNSRESPONSE>";
}

// The ACTIONTYPE attribute, such as NETVALUE or HVEXML, chooses which report a result feeds.
std::string result(const std::string& action, const std::string& body) {
    return "<RESULT ACTIONTYPE=\"" + action + "\">" + body + "</RESULT>";
}

// A NETVALUE result whose sales table has a heading row and `sales` rows.
std::string netValue(int sales) {
    std::string html = "<HTML>";
    // Seven one-cell tables come first, so the sales table is the eighth TABLE in the CDATA HTML.
    for (int t = 0; t < 7; ++t)
        html += "<TABLE><TR><TD>x</TD></TR></TABLE>";
    std::string cells6;
    for (int c = 0; c < 6; ++c)
        cells6 += "<TD>x</TD>";
    // The heading row has "#", "Address" and six cells, so each row has 8 cells. Sales row n reads
    // "n Sn x x x x x x" once printed.
    html += "<TABLE><TR><TD>#</TD><TD>Address</TD>" + cells6 + "</TR>";
    for (int n = 1; n <= sales; ++n)
        html +=
            "<TR><TD>" + std::to_string(n) + "</TD><TD>S" + std::to_string(n) + "</TD>" + cells6 + "</TR>";
    html += "</TABLE></HTML>";
    // The HTML goes inside CDATA after an ESTIMATE property of 250000.
    return result("NETVALUE", prop("ESTIMATE", "250000") + "<![CDATA[" + html + "]]>");
}

// An HVEXML result with addresses for the given comparable numbers.
std::string hve(std::initializer_list<int> numbers) {
    // Comparable n gets the address "An OAK". hveRows finds the printed comparables by that
    // pattern, in print order.
    std::string body = prop("ESTIMATE", "250000");
    for (int n : numbers)
        body += prop("COMP_FULL_ADDRESS" + std::to_string(n), "A" + std::to_string(n) + " OAK");
    return result("HVEXML", body);
}

// The first-line cells of the comparables printed, by their address.
std::vector<std::string> hveRows(const Pdf& pdf) {
    std::vector<std::string> out;
    // Only lines that start with "A" and end with " OAK" count, so other report text is skipped.
    for (const std::string& l : lines(pdf.all()))
        if (l.starts_with("A") && l.ends_with(" OAK")) out.push_back(l);
    return out;
}

} // namespace

using ValuationCNS = ReportTest;

TEST_F(ValuationCNS, FixturePrintsBothReportsOnEveryRoad) {
    const Pdf pdf = printOnEveryRoad(kType, "PrintCNS");
    ASSERT_EQ(pdf.pages, 4);
    expectLines(pdf.texts[0], {
                                  "Printed: <now>",
                                  "NetValue AVM Report",
                                  "Order Date-Time: 03/11/2011 2:05 PM Job ID #1: Job ID #2:",
                                  "Property Address: 12 MAIN ST",
                                  kCity + ", IL 62701",
                                  "Value Estimate: 250000 Confidence: H",
                                  "Low Value: 235000",
                                  "Sales Prices 251,000 249,500 180,000 320,000",
                                  "Distances 0.45 0.40 0.10 0.95",
                                  "1 101 ELM ST " + kCity + " 01/2011 201000 150000 0.01 SFR",
                                  "10 110 ELM ST SPRINGFIELD 01/2011 210000 150000 0.10 SFR",
                              });
    // The disclaimer on a page of its own, with the vendor's contact texts.
    const std::vector<std::string> disclaimer = lines(pdf.texts[1]);
    ASSERT_GE(disclaimer.size(), 3u);
    EXPECT_EQ(disclaimer[0], "Printed: <now>");
    EXPECT_EQ(disclaimer[1], "PROXIMATORSM");
    expectLines(pdf.texts[1], {"Phone: (800) 555-0142 * Fax: (916) 555-0143"});
    // Home Value Explorer from a new page; amounts with decimals, "$" or separators
    // read as numbers.
    expectLines(pdf.texts[2], {
                                  "Home Value Explorer AVM Report",
                                  "Prepared For: PO BOX 9, " + kCity,
                                  "Street: 12 MAIN ST",
                                  "Zip: 62701",
                                  "Home Value Explorer $240,000 $250,000 $260,000 87",
                                  "200 OAK AVE 02/2011 90000",
                                  "62701 210000 14-28-000",
                              });
    // The fixture's address 2nn belongs to comparable nn. 224 is comparable 24, the 25th, and it
    // prints; 225, the 26th, does not.
    EXPECT_NE(pdf.all().find("224 OAK AVE"), std::string::npos);
    EXPECT_EQ(pdf.all().find("225 OAK AVE"), std::string::npos);
    EXPECT_EQ(pdf.all().find("cell"), std::string::npos); // the CDATA grid never shows
    expectLines(pdf.texts[3], {"Copyright 1999-2001 DataQuick Information Systems. All Rights Reserved"});
}

TEST_F(ValuationCNS, ResultsChooseTheReports) {
    const std::string order = prop("ADDRESS", "1 A ST") + prop("ZIP", "62701") + prop("ZIP4", "1234");
    // A response with no results prints a single page with only the printed line.
    const Pdf none = print(Road::C, kType, response(order, ""));
    ASSERT_EQ(none.pages, 1);
    EXPECT_EQ(lines(none.texts[0]), (std::vector<std::string>{"Printed: <now>"}));

    const Pdf netOnly = print(Road::C, kType, response(order, netValue(39)));
    ASSERT_EQ(netOnly.pages, 2);
    // With no city in the order, the address line starts with ", " and joins ZIP and ZIP4 with a
    // hyphen. Only sales rows 1 to 25 of the 39 print.
    expectLines(netOnly.texts[0], {", 62701-1234", "1 S1 x x x x x x", "25 S25 x x x x x x"});
    EXPECT_EQ(netOnly.all().find("S26"), std::string::npos);
    EXPECT_EQ(netOnly.all().find("Home Value Explorer"), std::string::npos);
    // The NetValue disclaimer page ends with the vendor's web address.
    EXPECT_TRUE(lines(netOnly.texts[1]).back().ends_with("www.csmarketing.example"));

    const Pdf hveOnly = print(Road::C, kType, response(order, hve({0, 1, 2, 3, 4, 6})));
    ASSERT_GE(hveOnly.pages, 1);
    EXPECT_EQ(lines(hveOnly.texts[0])[1], "Home Value Explorer AVM Report");
    EXPECT_EQ(hveOnly.all().find("NetValue"), std::string::npos);
    // A gap in the numbering ends the table.
    EXPECT_EQ(hveRows(hveOnly), (std::vector<std::string>{"A0 OAK", "A1 OAK", "A2 OAK", "A3 OAK", "A4 OAK"}));
    // The estimate prints as $250,000, and the low and high values the result lacks print as $0.
    expectLines(hveOnly.all(), {"Home Value Explorer $0 $250,000 $0"});
}

TEST_F(ValuationCNS, EmptyAndDamagedResponses) {
    // Removing the log before each print leaves miniLogLines with only the lines of the print that
    // follows.
    std::filesystem::remove("QVReportsDLL.LOG");
    // An empty response through the JNI road still gives one page with only the printed line.
    const Pdf empty = print(Road::Jni, kType, "");
    ASSERT_EQ(empty.pages, 1);
    EXPECT_EQ(lines(empty.texts[0]), (std::vector<std::string>{"Printed: <now>"}));

    // Cut inside the NetValue low value: the order and the estimate print, one log line.
    std::filesystem::remove("QVReportsDLL.LOG");
    const Pdf cut = print(Road::C, kType, fixture("PrintCNS-cut.xml"));
    ASSERT_EQ(cut.pages, 2);
    // The fields after the cut print with their labels and empty values.
    expectLines(cut.texts[0], {"Value Estimate: 250000 Confidence:", "Low Value:", kCity + ", IL 62701"});
    const std::vector<std::string> log = miniLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("PrintCNS: vendor XML ends in an error"), std::string::npos) << log[0];
}

TEST_F(ValuationCNS, HveRowsFirstBoldThenEverySecondShaded) {
    RepRequest request;
    request.fillFromDLLStrs(kType, "T", "cns.pdf", response("", hve({0, 1, 2})), false, false);
    const platform::Document doc = registertest::pagesOf(registertest::classDocument(
        [](RepRequest& r, char* b) { return PrintCNS().dllPrintCNSReport(&r, b); }, request));
    ASSERT_FALSE(doc.pages.empty());
    const std::vector<registertest::Placed> placed = registertest::placedTexts(doc.pages[0]);
    // A row counts as shaded when some Shade operation uses the report's row shade, starts at the
    // box's left edge and strictly contains the text's y.
    auto shadedAt = [&doc](double y) {
        for (const platform::Op& op : doc.pages[0].ops)
            if (auto* s = std::get_if<platform::op::Shade>(&op))
                if (s->percent == PrintCNS::rowShade && s->x1 == PrintCNS::boxLeft && s->y1 < y && y < s->y2)
                    return true;
        return false;
    };
    const struct {
        const char* text;
        bool bold, shaded;
    } rows[] = {{"A0 OAK", true, false}, {"A1 OAK", false, true}, {"A2 OAK", false, false}};
    for (const auto& r : rows) {
        const registertest::Placed* p = registertest::findText(placed, r.text);
        ASSERT_NE(p, nullptr) << r.text;
        EXPECT_EQ(p->font.bold, r.bold) << r.text;
        EXPECT_EQ(shadedAt(p->y), r.shaded) << r.text;
    }
}
