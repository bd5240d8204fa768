// The data classes of the three valuation reports, read from vendor XML fixtures
// (tests/data/reports/make_valuation_fixtures.py) and from small inline responses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Encoding.h"
#include "reports/valuation/Cnsdata.h"
#include "reports/valuation/Ilsdata.h"
#include "reports/valuation/Vprdata.h"
#include "test_core_fixtures.h"

using namespace qv::reports;

using qvtest::mapText;
using qvtest::miniLogLines;
using qvtest::readFile;
using qvtest::WorkFolder;

namespace {

const std::string kOwner = "Fran\xE7oise M\xFCller"; // as Windows-1252
const std::string kSeller = "Jos\xE9 Pe\xF1"
                            "a";
const std::string kCity = "Saint-R\xE9my";

std::string fixture(const std::string& name) {
    std::string text = readFile(std::string(QV_TEST_DATA) + "/reports/" + name);
    EXPECT_FALSE(text.empty()) << name;
    return text;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Everything a data class read, as one text, to compare reads of the same response.
std::string dump(const VPRData& d) {
    std::string s = d.subject.toString() + "|" + std::to_string(d.compCount);
    for (const XMap& c : d.comps)
        s += "|" + c.toString();
    return s;
}

std::string dump(const ILSData& d) {
    std::string s = d.headerInfo.toString() + d.avmResponse.toString() + d.responseStatus.toString() + "|" +
                    std::to_string(d.compCount);
    for (const XMap& c : d.comps)
        s += "|" + c.toString();
    return s;
}

std::string dump(const platform::StringGrid& g) {
    std::string s = std::to_string(g.colCount()) + "x" + std::to_string(g.rowCount());
    for (unsigned r = 0; r <= g.rowCount(); ++r)
        for (unsigned c = 0; c < g.colCount(); ++c)
            s += "," + g.cell(c, r);
    return s;
}

std::string dump(const CNSData& d) {
    return d.orderMap.toString() + d.netValueMap.toString() + d.historyProMap.toString() +
           d.hveMap.toString() + d.zipDefaultMap.toString() + dump(*d.hveGrid) + dump(*d.netValueStatsGrid) +
           dump(*d.netValueSalesGrid);
}

template <class Data> std::string read(const std::string& xml) {
    Data d;
    d.fromXML(xml);
    return dump(d);
}

// ---------------------------------------------------------------------------------
// Encodings: a UTF-8 response, the same declared windows-1252, and the UTF-8 response
// after the JNI entry turned it into Windows-1252 (its declaration still says UTF-8)
// all read the same, accented names as Windows-1252.

struct EncodingCase {
    const char* stem;
    std::function<std::string(const std::string&)> read;
    std::string accented; // a text that must appear in the dump
};

class ValuationEncodings : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(ValuationEncodings, EveryRoadReadsTheSameTexts) {
    WorkFolder work;
    const EncodingCase& c = GetParam();
    std::string utf8 = fixture(std::string(c.stem) + ".xml");
    std::string fromUtf8 = c.read(utf8);
    EXPECT_NE(fromUtf8.find(c.accented), std::string::npos);
    EXPECT_EQ(c.read(fixture(std::string(c.stem) + "-1252.xml")), fromUtf8);
    EXPECT_EQ(c.read(platform::utf8ToCp1252(utf8)), fromUtf8);
    for (const std::string& line : miniLogLines()) // only the notes on comparables left out
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Vendors, ValuationEncodings,
                         ::testing::Values(EncodingCase{"PrintValuePoint", read<VPRData>, kOwner},
                                           EncodingCase{"PrintILS", read<ILSData>, kSeller},
                                           EncodingCase{"PrintCNS", read<CNSData>, kCity}),
                         [](const auto& info) { return std::string(info.param.stem); });

// ---------------------------------------------------------------------------------
// ValuePoint

TEST(VPRData, ReadsTheFixture) {
    WorkFolder work;
    VPRData d;
    d.fromXML(fixture("PrintValuePoint.xml"));
    EXPECT_EQ(d.subject.get("ReportRefNum"), "VP-2011 0042");
    EXPECT_EQ(d.subject.get("City"), "SPRINGFIELD"); // the mailing address's city comes second
    EXPECT_EQ(d.subject.get("OwnerName"), kOwner);
    EXPECT_EQ(d.subject.get("SellerName"), kSeller);
    EXPECT_EQ(d.subject.get("LegalDescription"), "LOT 7  BLK 3  ORIGINAL TOWN"); // CDATA as it stands
    EXPECT_EQ(d.subject.get("SalePrice"), "250000");                             // attributes are not read
    EXPECT_EQ(d.subject.get("currency"), "");
    EXPECT_EQ(d.subject.get("EstimatedValue"), "250000");
    EXPECT_EQ(d.subject.get("Confidence"), "High");
    EXPECT_EQ(d.subject.get("MailingAddress"), "");

    EXPECT_EQ(d.compCount, 25u);
    EXPECT_EQ(d.comps[0].count(), 0);
    EXPECT_EQ(d.comps[1].get("CompNumber"), "1");
    EXPECT_EQ(d.comps[2].get("OwnerName"), kOwner);
    EXPECT_EQ(d.comps[2].get("City"), kCity);
    // The 26th to 30th comparables are left out, none of their fields in the 25th.
    EXPECT_EQ(d.comps[25].get("CompNumber"), "25");
    EXPECT_EQ(d.comps[25].get("SalePrice"), "225000");
    EXPECT_EQ(d.comps[25].get("Pool"), "");
    EXPECT_EQ(d.extraCompCount, 5u);
    EXPECT_EQ(miniLogLines(),
              std::vector<std::string>{"PrintValuePoint: 5 comparable(s) after the 25th left out"});
}

TEST(VPRData, ACutResponseKeepsWhatWasReadAndLogsOneLine) {
    WorkFolder work;
    VPRData d;
    d.fromXML(fixture("PrintValuePoint-cut.xml"));
    EXPECT_EQ(d.subject.get("EstimatedValue"), "250000");
    EXPECT_EQ(d.compCount, 3u);
    EXPECT_EQ(d.comps[2].get("SalePrice"), "202000");
    EXPECT_EQ(d.comps[3].get("CompStatus"), "Sold");
    EXPECT_EQ(d.comps[3].get("Distance"), ""); // the text the cut ended
    auto lines = miniLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(startsWith(lines[0], "PrintValuePoint: vendor XML ends in an error (line ")) << lines[0];
    EXPECT_NE(lines[0].find("bytes: \"<?xml"), std::string::npos) << lines[0]; // an excerpt, not the data
}

TEST(VPRData, TargetFollowsTheLastCompOrValueResultsStart) {
    WorkFolder work;
    VPRData d;
    d.fromXML("<R><Comp><A>1</A><B>  </B></Comp><X>after</X><comp>low</comp><ValueResults><B>s</B>"
              "<B>t</B></ValueResults><Comp><B> </B><B>2</B></Comp></R>");
    EXPECT_EQ(d.compCount, 2u);
    // Elements after a comparable's end tag still land in it; "comp" in lower case is no comparable.
    EXPECT_EQ(d.comps[1].toString(), mapText({{"A", "1"}, {"X", "after"}, {"comp", "low"}}));
    EXPECT_EQ(d.subject.get("B"), "s");
    // A white-space-only text stores nothing, so a later element of that name fills it.
    EXPECT_EQ(d.comps[2].get("B"), "2");

    d.fromXML("<R><City>X</City></R>"); // a new read starts empty
    EXPECT_EQ(d.compCount, 0u);
    EXPECT_EQ(d.subject.count(), 1);
    EXPECT_TRUE(miniLogLines().empty());
}

// ---------------------------------------------------------------------------------
// ILS

TEST(ILSData, ReadsTheFixture) {
    WorkFolder work;
    ILSData d;
    d.fromXML(fixture("PrintILS.xml"));
    EXPECT_EQ(d.headerInfo.get("Version"), "2.1"); // from the wrapper before it
    EXPECT_EQ(d.headerInfo.get("UserId"), kSeller);
    EXPECT_EQ(d.avmResponse.get("Borrower"), kOwner);
    EXPECT_EQ(d.avmResponse.get("PropCity"), kCity);
    EXPECT_EQ(d.avmResponse.get("FinalValue"), "250000"); // the element text 999999 is not read
    EXPECT_EQ(d.avmResponse.get("LowVAlueRange"), "235000");
    EXPECT_EQ(d.avmResponse.get("LowValueRange"), "");
    EXPECT_EQ(d.compCount, 15u);
    EXPECT_EQ(d.comps[1].get("Seller"), kSeller);
    EXPECT_EQ(d.comps[14].get("IlsId"), "C15");
    // The 16th to 20th comparables are dropped and reach no later map.
    EXPECT_EQ(d.extraCompCount, 5u);
    EXPECT_EQ(d.responseStatus.toString(), mapText({{"Code", "0"}, {"Message", "OK"}}));
    EXPECT_EQ(miniLogLines(), std::vector<std::string>{"PrintILS: 5 comparable(s) after the 15th left out"});
}

TEST(ILSData, ACutResponseKeepsTheElementsBeforeTheCut) {
    WorkFolder work;
    ILSData d;
    d.fromXML(fixture("PrintILS-cut.xml"));
    EXPECT_EQ(d.compCount, 3u);
    EXPECT_EQ(d.comps[2].get("IlsId"), "C3");
    EXPECT_EQ(d.avmResponse.get("FinalValue"), "250000");
    EXPECT_EQ(d.responseStatus.count(), 0);
    auto lines = miniLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(startsWith(lines[0], "PrintILS: vendor XML ends in an error (")) << lines[0];
}

TEST(ILSData, PendingAttributesJoinTheNextSelectedElement) {
    WorkFolder work;
    ILSData d;
    d.fromXML("<W Version=\"1\" X=\"w\"><HeaderInfo Version=\"2\" Y=\"h\"/><AvmResponse A=\"1\" E=\"\"/>"
              "<COMP IlsId=\"lower\"/><AvmResponse A=\"2\" B=\"2\"/><Comp/></W>");
    EXPECT_EQ(d.headerInfo.get("Version"), "1"); // the wrapper's value wins
    EXPECT_EQ(d.headerInfo.get("Y"), "h");
    EXPECT_EQ(d.avmResponse.get("A"), "1"); // a second AvmResponse adds only new names
    EXPECT_EQ(d.avmResponse.get("B"), "2");
    EXPECT_EQ(d.avmResponse.get("IlsId"), "lower"); // "COMP" is no comparable
    EXPECT_EQ(d.avmResponse.entries.count("E"), 1u);
    EXPECT_EQ(d.compCount, 1u);
    EXPECT_EQ(d.comps[0].count(), 0);

    // A repeated attribute ends the parse before its element starts.
    d.fromXML("<W><HeaderInfo U=\"1\"/><AvmResponse F=\"1\" F=\"2\"/></W>");
    EXPECT_EQ(d.headerInfo.get("U"), "1");
    EXPECT_EQ(d.avmResponse.count(), 0);
    EXPECT_EQ(miniLogLines().size(), 1u);
}

// ---------------------------------------------------------------------------------
// C&S Marketing

TEST(CNSData, ReadsTheFixture) {
    WorkFolder work;
    CNSData d;
    d.fromXML(fixture("PrintCNS.xml"));
    EXPECT_EQ(d.orderMap.get("STARTED"), "03/11/2011 2:05 PM");
    EXPECT_EQ(d.orderMap.get("CITY"), kCity);
    EXPECT_EQ(d.orderMap.get("OWNER"), kOwner);
    EXPECT_EQ(d.orderMap.entries.count("ZIP4"), 0u); // an empty value stores nothing ...
    EXPECT_EQ(d.orderMap.get("STATE"), "IL");        // ... and takes nothing from the next property
    EXPECT_EQ(d.orderMap.get("ZIPCODE"), "62701");
    EXPECT_EQ(d.netValueMap.get("ACTIONTYPE"), "NETVALUE");
    EXPECT_EQ(d.netValueMap.get("STATUS"), "DONE");
    EXPECT_EQ(d.netValueMap.get("ESTIMATE"), "250000");
    EXPECT_EQ(d.historyProMap.get("SALES"), "3");
    EXPECT_EQ(d.hveMap.get("LOWVALUE"), "240000.00"); // values are kept as sent
    EXPECT_EQ(d.hveMap.get("COMP_FULL_ADDRESS29"), "229 OAK AVE");
    EXPECT_EQ(d.zipDefaultMap.get("ZIP"), "62701");

    // Tables 5 and 8 of the NetValue section, table 11 of the Home Value Explorer one.
    const platform::StringGrid& stats = *d.netValueStatsGrid;
    EXPECT_EQ(stats.colCount(), 5u);
    EXPECT_EQ(stats.rowCount(), 3u);
    EXPECT_EQ(stats.cell(1, 1), "251,000");
    EXPECT_EQ(stats.cell(4, 2), "0.95");
    const platform::StringGrid& sales = *d.netValueSalesGrid;
    EXPECT_EQ(sales.colCount(), 8u);
    EXPECT_EQ(sales.rowCount(), 11u);
    EXPECT_EQ(sales.cell(2, 1), kCity);
    EXPECT_EQ(sales.cell(4, 10), "210000");
    EXPECT_EQ(d.hveGrid->colCount(), 15u);
    EXPECT_EQ(d.hveGrid->rowCount(), 1u);
    EXPECT_EQ(d.hveGrid->cell(14, 0), "cell14");
    EXPECT_TRUE(miniLogLines().empty());
}

TEST(CNSData, ACutResponseKeepsWhatWasRead) {
    WorkFolder work;
    CNSData d;
    d.fromXML(fixture("PrintCNS-cut.xml"));
    EXPECT_EQ(d.orderMap.get("OWNER"), kOwner);
    EXPECT_EQ(d.netValueMap.get("ESTIMATE"), "250000");
    EXPECT_EQ(d.netValueMap.get("LOWVALUE"), "");
    EXPECT_EQ(dump(*d.netValueStatsGrid), dump(platform::StringGrid())); // as constructed
    EXPECT_EQ(miniLogLines().size(), 1u);
}

std::string property(const std::string& key, const std::string& value) {
    return "<PROPERTY a=\"dropped\"><PROPERTYKEY>" + key + "</PROPERTYKEY><PROPERTYVALUE>" + value +
           "</PROPERTYVALUE></PROPERTY>";
}

TEST(CNSData, ResultTypeDecidesTheMap) {
    WorkFolder work;
    CNSData d;
    d.fromXML("<R>" + property(" KEY \n  ONE ", " v  1 ") + "<RESULT ACTIONTYPE=\"netvalue\">" +
              property("E", "0") + "</RESULT><RESULT ACTIONTYPE=\"NETVALUE\">" + property("E", "1") +
              property("", "empty key") + "</RESULT><RESULT ACTIONTYPE=\"NETVALUE\" X=\"x\">" +
              property("E", "2") + "</RESULT></R>");
    // White space inside keys and values collapses; a lower-case ACTIONTYPE is not recognised.
    EXPECT_EQ(d.orderMap.toString(), mapText({{"E", "0"}, {"KEY ONE", "v 1"}}));
    EXPECT_EQ(d.netValueMap.get("E"), "1"); // the first NETVALUE result's value stays
    EXPECT_EQ(d.netValueMap.get("X"), "x");
    EXPECT_EQ(d.netValueMap.get(""), "empty key");
    EXPECT_EQ(d.netValueMap.get("a"), "");

    // Seven TABLE tags fill the statistics grid and leave the sales grid alone.
    std::string html = "<HTML>";
    for (int t = 1; t <= 7; ++t)
        html += "<TABLE><TR><TD>t" + std::to_string(t) + "</TD></TR></TABLE>";
    CNSData seven;
    seven.fromXML("<R><RESULT ACTIONTYPE=\"NETVALUE\"><![CDATA[" + html + "]]></RESULT></R>");
    EXPECT_EQ(seven.netValueStatsGrid->cell(0, 0), "t5");
    EXPECT_EQ(seven.netValueStatsGrid->rowCount(), 1u); // no whole row; the grid keeps one
    EXPECT_EQ(dump(*seven.netValueSalesGrid), dump(platform::StringGrid()));
    EXPECT_TRUE(miniLogLines().empty());
}

TEST(ValuationData, TextThatIsNoXmlLeavesEverythingEmpty) {
    WorkFolder work;
    const std::string objectString = "<>TableRecord<>\x1crecordData\x18\x1c\x1d\x1d";
    VPRData v;
    v.fromXML(objectString);
    EXPECT_EQ(dump(v), read<VPRData>("<R/>"));
    ILSData i;
    i.fromXML(objectString);
    EXPECT_EQ(dump(i), read<ILSData>("<R/>"));
    CNSData c;
    c.fromXML(objectString);
    EXPECT_EQ(dump(c), read<CNSData>("<R/>"));
    EXPECT_EQ(miniLogLines().size(), 3u);
}

} // namespace
