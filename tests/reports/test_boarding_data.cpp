// BDSData: what an object string fills, what it leaves alone, and where a wrong class
// tag is reported; the small helpers of the boarding data sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/boarding/Bdsdata.h"
#include "reports/boarding/Printbds.h"
#include "test_core_fixtures.h"

using namespace qv::reports;

using qvtest::listText;
using qvtest::mapText;
using qvtest::miniLogLines;
using qvtest::WorkFolder;

namespace {

const std::string kTag = "<>BoardingDataSheet<>";

// Prefixes map text with the exact class tag, giving an object string that fromString accepts.
std::string sheetText(std::initializer_list<std::pair<std::string, std::string>> entries) {
    return kTag + mapText(entries);
}

// The state a fresh BDSData has: empty texts, mode c, and every list and map empty; a text that
// fills nothing must leave it unchanged.
bool atInitialValues(const BDSData& d) {
    return d.bankName.empty() && d.startDate.empty() && d.endDate.empty() && d.mode == "c" &&
           d.borrowers.count() == 0 && d.classificationData.count() == 0 && d.collateral.count() == 0 &&
           d.fees.count() == 0 && d.disbursements.count() == 0 && d.payments.count() == 0 &&
           d.comments.count() == 0 && d.reasons.count() == 0 && d.stipulations.count() == 0 &&
           d.contractData.count() == 0;
}

} // namespace

TEST(BoardingData, FillsEveryMemberFromItsKey) {
    WorkFolder work;
    BDSData d;
    // Besides every real key, BankName and modes are given; keys match exactly, so neither reaches
    // bankName or mode.
    d.fromString(sheetText({{"bankName", "Bank"},
                            {"startDate", "01/01/2024"},
                            {"endDate", "01/31/2024"},
                            {"mode", "b"},
                            {"borrowers", listText({mapText({{"atFName", "Ann"}}), mapText({})})},
                            {"classificationData", mapText({{"version", "2"}, {"!EmpLoan", "T"}})},
                            {"collateral", listText({"c1"})},
                            {"fees", listText({"f1", "f2"})},
                            {"disbursements", listText({"d1"})},
                            {"payments", listText({"p1"})},
                            {"comments", listText({"x"})},
                            {"reasons", listText({"r"})},
                            {"stipulations", listText({"s"})},
                            {"contractData", mapText({{"k", "v"}})},
                            {"BankName", "ignored"},
                            {"modes", "ignored"}}));
    EXPECT_EQ(d.bankName, "Bank");
    EXPECT_EQ(d.startDate, "01/01/2024");
    EXPECT_EQ(d.endDate, "01/31/2024");
    EXPECT_EQ(d.mode, "b");
    ASSERT_EQ(d.borrowers.count(), 2);
    // Borrower items stay as raw map text; wrapping one in XMap reads its fields.
    EXPECT_EQ(XMap(d.borrowers.items[0]).get("atFName"), "Ann");
    EXPECT_EQ(d.classificationData.get("version"), "2");
    EXPECT_EQ(d.classificationData.get("!EmpLoan"), "T");
    EXPECT_EQ(d.fees.items, (std::vector<std::string>{"f1", "f2"}));
    for (const XVector* list :
         {&d.collateral, &d.disbursements, &d.payments, &d.comments, &d.reasons, &d.stipulations})
        EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(d.contractData.get("k"), "v");
    // An accepted text writes nothing to the library's log.
    EXPECT_TRUE(miniLogLines().empty());
}

TEST(BoardingData, TextsThatFillNothing) {
    WorkFolder work;
    const std::string blankList = std::string(vectorBegin) + "!!_blank" + vectorEnd;
    struct Case {
        std::string text;
        bool logged;
    };
    // A correct tag followed by nothing, by a blank, or by non-map text is accepted silently and
    // fills nothing; a text that is shorter than the tag, differs in case or is empty is rejected
    // and logged once.
    const Case cases[] = {
        {kTag, false},
        {kTag + " " + mapText({{"bankName", "B"}}), false}, // a blank before the map text
        {kTag + "not a map", false},
        {"<>BoardingDataSheet<", true}, // shorter than the tag
        {"<>boardingDataSheet<>" + mapText({{"bankName", "B"}}), true},
        {"", true},
    };
    for (const Case& c : cases) {
        // Removing the log file before each case keeps earlier cases' lines out of the count.
        std::filesystem::remove("QVReportsDLL.LOG");
        BDSData d;
        d.fromString(c.text);
        EXPECT_TRUE(atInitialValues(d)) << c.text;
        EXPECT_EQ(miniLogLines().size(), c.logged ? 1u : 0u) << c.text;
    }
    // The whole data never reaches the log: its length and first bytes only.
    std::filesystem::remove("QVReportsDLL.LOG");
    BDSData d;
    d.fromString("<>Other<>" + std::string(500, 'x'));
    // 509 is the 9 bytes of <>Other<> plus the 500 x's; only the first bytes are quoted, followed
    // by an ellipsis.
    EXPECT_EQ(miniLogLines(), std::vector<std::string>{"Not an BoardingDataSheet object string: 509 bytes: "
                                                       "\"<>Other<>xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"..."});

    // A list of one "!!_blank" item is one empty row.
    BDSData blank;
    blank.fromString(sheetText({{"borrowers", blankList}}));
    // The !!_blank item stands for an empty string, so the list has one row whose text is empty.
    EXPECT_EQ(blank.borrowers.items, std::vector<std::string>{""});
}

TEST(BoardingData, ASecondParseReplacesOnlyWhatItNames) {
    WorkFolder work;
    BDSData d;
    d.fromString(sheetText({{"bankName", "First"},
                            {"borrowers", listText({"a", "b", "c"})},
                            {"classificationData", mapText({{"version", "2"}, {"x", "1"}})},
                            {"fees", listText({"f"})}}));
    // The second text names only borrowers and classificationData: both are replaced whole, so the
    // old x entry is gone, while bankName, mode and fees keep the first text's values.
    d.fromString(sheetText({{"borrowers", listText({"z"})}, {"classificationData", mapText({{"y", "2"}})}}));
    EXPECT_EQ(d.bankName, "First");
    EXPECT_EQ(d.mode, "c");
    EXPECT_EQ(d.borrowers.items, std::vector<std::string>{"z"});
    EXPECT_EQ(d.classificationData.count(), 1);
    EXPECT_EQ(d.classificationData.get("y"), "2");
    EXPECT_EQ(d.fees.items, std::vector<std::string>{"f"});
    // A wrong tag afterwards keeps all of it.
    d.fromString("<>BoardingDataSheeT<>" + mapText({{"bankName", "Other"}}));
    // The tag differs only in the case of its last letter, so the whole text is rejected.
    EXPECT_EQ(d.bankName, "First");
}

TEST(BoardingSheetHelpers, StateCodesAndDaysOfMonth) {
    PrintBDS p;
    // Codes in the table map to their numbers; an unknown code, a code not in upper case, or an
    // empty text comes back as given.
    const std::pair<const char*, const char*> states[] = {
        {"AL", "1"}, {"GA", "10"}, {"MS", "28"}, {"ms", "ms"}, {"Ga", "Ga"}, {"", ""}, {"TX", "TX"}};
    for (const auto& [in, out] : states)
        EXPECT_EQ(p.stateCode(in), out) << in;
    // The day is read from zero-padded dates with either separator, and a trailing time is
    // allowed; a date without padding is returned unchanged.
    const std::pair<const char*, const char*> days[] = {
        {"05/17/2024", "17"}, {"05-09-2024 10:00", "09"}, {"5/7/2024", "5/7/2024"}, {"", ""}};
    for (const auto& [in, out] : days)
        EXPECT_EQ(p.dayOfMonth(in), out) << in;
}
