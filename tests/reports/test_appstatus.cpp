// Application status data: the "<>AppStatusData<>" object string.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/core/Appstatusdata.h"
#include "shell/ServiceContext.h"
#include "test_core_fixtures.h"

using namespace qv::reports;

using qvtest::listText;
using qvtest::mapText;

namespace {

const std::string kTag = "<>AppStatusData<>";

// A service that records each appLog line, so the tests can count and read the complaints that
// fromString writes.
class RecordingContext final : public ServiceContext {
public:
    std::vector<std::string> lines;
    std::string outputFolder() const override { return "."; }
    std::string templateFolder() const override { return "."; }
    void appLog(std::string_view line) override { lines.emplace_back(line); }
};

// The ten row lists in a fixed order, so one comparison covers all of them; kNoRows is ten empty
// lists to match.
std::vector<std::vector<std::string>> lists(const AppStatusData& d) {
    std::vector<std::vector<std::string>> all;
    for (const XVector* v : {&d.branch, &d.productType, &d.appId, &d.lName, &d.fName, &d.amt, &d.date,
                             &d.appEnt, &d.statChgDate, &d.status})
        all.push_back(v->items);
    return all;
}

// The seven text members; a fresh object has all of them empty except mode, which starts as c.
std::vector<std::string> texts(const AppStatusData& d) {
    return {d.bankName, d.startDate, d.endDate, d.sortBy, d.reportRegion, d.product, d.mode};
}

const std::vector<std::string> kFreshTexts = {"", "", "", "", "", "", "c"};
const std::vector<std::vector<std::string>> kNoRows(10);

} // namespace

TEST(AppStatusData, TextsWithoutTheTagChangeNothingAndAreLogged) {
    RecordingContext ctx;
    setServiceContext(&ctx);
    const std::string withScore = "<>AppStatusDataWithScore<>" + mapText({{"bankName", "B"}});
    // None of these starts with the exact tag: empty, null, a longer tag that only shares its
    // beginning, a tag in the wrong case, and a cut-off tag.
    const std::string cases[] = {"", "null", withScore, "<>appStatusData<>" + mapText({{"bankName", "B"}}),
                                 "<>App"};
    for (const std::string& text : cases) {
        AppStatusData d;
        d.fromString(text);
        EXPECT_EQ(texts(d), kFreshTexts) << text;
        EXPECT_EQ(lists(d), kNoRows) << text;
    }
    // Each of the five texts is logged once, the empty one included; a log line gives the byte
    // count and the start of the text.
    ASSERT_EQ(ctx.lines.size(), std::size(cases));
    EXPECT_EQ(ctx.lines[1], "Not an <>AppStatusData<> object string: 4 bytes: \"null\"");
    EXPECT_TRUE(ctx.lines[2].starts_with(
        "Not an <>AppStatusData<> object string: " + std::to_string(withScore.size()) +
        " bytes: \"<>AppStatusDataWithScore<>"));
    // The registered context is a local, so it is cleared before the test ends; after that,
    // fromString still leaves the data untouched.
    setServiceContext(nullptr);
    // Without a service the line goes to the library's mini log; the data stays as it was.
    AppStatusData d;
    d.fromString("null");
    EXPECT_EQ(texts(d), kFreshTexts);
}

TEST(AppStatusData, BodyCases) {
    struct Case {
        const char* what;
        std::string body;
        std::vector<std::string> texts;
        std::vector<std::vector<std::string>> lists;
    };
    // What the every-key case should produce: each list keeps its items as text, in the order
    // given.
    std::vector<std::vector<std::string>> full = {
        {"North", "South"}, {"Auto", "Home"}, {"1", "2"},   {"Doe", "Roe"}, {"J", "R"},
        {"10.00", "20"},    {"d1", "d2"},     {"e1", "e2"}, {"s1", "s2"},   {"A", "D"}};
    std::vector<std::vector<std::string>> onlyBranch(10);
    onlyBranch[0] = {"North"};
    // A key that is absent leaves its member as it was, mode included, while an empty value still
    // replaces it. A list key whose value is not list text, keys differing only in case, and a
    // blank before the map all fill nothing.
    const Case cases[] = {
        {"every key",
         mapText({{"bankName", "Bank"},
                  {"startDate", "20240101"},
                  {"endDate", "20240131"},
                  {"sortBy", "n"},
                  {"reportRegion", "All"},
                  {"product", "P"},
                  {"mode", "x"},
                  {"branch", listText({"North", "South"})},
                  {"productType", listText({"Auto", "Home"})},
                  {"appId", listText({"1", "2"})},
                  {"lName", listText({"Doe", "Roe"})},
                  {"fName", listText({"J", "R"})},
                  {"amt", listText({"10.00", "20"})},
                  {"date", listText({"d1", "d2"})},
                  {"appEnt", listText({"e1", "e2"})},
                  {"statChgDate", listText({"s1", "s2"})},
                  {"status", listText({"A", "D"})}}),
         {"Bank", "20240101", "20240131", "n", "All", "P", "x"},
         full},
        {"no mode keeps c", mapText({{"bankName", "B"}}), {"B", "", "", "", "", "", "c"}, kNoRows},
        {"empty mode", mapText({{"mode", ""}}), {"", "", "", "", "", "", ""}, kNoRows},
        {"list value that is no list", mapText({{"branch", "North"}, {"status", listText({})}}), kFreshTexts,
         kNoRows},
        {"keys compare exactly",
         mapText({{"BankName", "B"}, {"Branch", listText({"x"})}, {"branch", listText({"North"})}}),
         kFreshTexts, onlyBranch},
        {"no map body", " " + mapText({{"bankName", "B"}}), kFreshTexts, kNoRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppStatusData d;
        d.fromString(kTag + c.body);
        EXPECT_EQ(texts(d), c.texts);
        EXPECT_EQ(lists(d), c.lists);
        // The branch and product totals stay empty after parsing, so reading an object string does
        // not compute them.
        EXPECT_TRUE(d.branchCounts.empty() && d.branchDollars.empty() && d.productCounts.empty() &&
                    d.productDollars.empty());
    }
}

TEST(AppStatusData, ListsAreReplacedNotAppended) {
    AppStatusData d;
    d.fromString(kTag + mapText({{"branch", listText({"a", "b"})}, {"bankName", "B"}}));
    // The second text names only branch, so branch is replaced by its one item while bankName
    // keeps the first text's value.
    d.fromString(kTag + mapText({{"branch", listText({"c"})}}));
    EXPECT_EQ(d.branch.items, std::vector<std::string>{"c"});
    EXPECT_EQ(d.bankName, "B");
    d.clearLists();
    EXPECT_EQ(lists(d), kNoRows);
}
