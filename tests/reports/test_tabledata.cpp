// Table data of the reports: TableTransaction and TableRecord object strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/core/Tabletransaction.h"
#include "test_core_fixtures.h"

using namespace qv::reports;

using qvtest::listText;
using qvtest::mapText;
using qvtest::miniLogLines;
using qvtest::WorkFolder;

namespace {

// These class tags open the object strings. The notices in the cases count them in their byte
// totals: the TableRecord tag plus "{}" makes the 17 bytes of one notice.
const std::string kTT = "<>TableTransaction<>";
const std::string kTR = "<>TableRecord<>";

// Builds record text with only the c and cd keys; the tests that use it need nothing else.
std::string record(const std::string& c, const std::string& cd) {
    return kTR + mapText({{"c", c}, {"cd", cd}});
}

// Holds plain copies of the parsed members, so each one can be compared with EXPECT_EQ. Each
// record is reduced to its c.
struct Table {
    std::string tableName, defaultRow;
    std::vector<std::string> keyFlags, fields, just;
    std::vector<std::string> recordCs; // `c` of each record, in order
};

// Records are reached through r->c. A record that was parsed from null shows up here as an empty
// c, which keeps its slot in the order.
Table snapshot(const TableTransaction& t) {
    Table s{t.tableName, t.defaultRow, t.keyFlags, t.fields, t.just.items, {}};
    for (const auto& r : t.records)
        s.recordCs.push_back(r->c);
    return s;
}

// Compares one member per check, so a failure names the member that differs.
void expectTable(const Table& got, const Table& want) {
    EXPECT_EQ(got.tableName, want.tableName);
    EXPECT_EQ(got.defaultRow, want.defaultRow);
    EXPECT_EQ(got.keyFlags, want.keyFlags);
    EXPECT_EQ(got.fields, want.fields);
    EXPECT_EQ(got.just, want.just);
    EXPECT_EQ(got.recordCs, want.recordCs);
}

struct TableCase {
    const char* what;
    std::string text;
    Table want;
    std::string message; // expected notice on standard output; empty: none
};

} // namespace

// The "tag differing in case" notice counts 33 bytes: 20 for the tag and 13 for the map text (the
// 9 letters of tableName, 1 for X and 3 separators). The separators appear as \x1C, \x18 and \x1D.
// The last three cases expect no change and no notice.
TEST(TableTransaction, ObjectStringCases) {
    const std::string three = listText({"Y", "N", "N"});
    const TableCase cases[] = {
        {"null stays empty", "null", {}, ""},
        {"empty text is reported", "", {}, "Not a <>TableTransaction<> object string: 0 bytes: \"\""},
        {"tag differing in case",
         "<>tableTransaction<>" + mapText({{"tableName", "X"}}),
         {},
         "Not a <>TableTransaction<> object string: 33 bytes: "
         "\"<>tableTransaction<>\\x1CtableName\\x18X\\x1D\""},
        {"another class's tag",
         kTR + "{}",
         {},
         "Not a <>TableTransaction<> object string: 17 bytes: \"<>TableRecord<>{}\""},
        {"plain members and fields",
         kTT + mapText({{"tableName", "Fees"}, {"defaultRow", "0"}, {"fields", listText({"a", "b"})}}),
         {"Fees", "0", {}, {"a", "b"}, {}, {}},
         ""},
        {"key flags without just pad with L",
         kTT + mapText({{"keyFlags", three}}),
         {"", "", {"Y", "N", "N"}, {}, {"L", "L", "L"}, {}},
         ""},
        {"short just is padded",
         kTT + mapText({{"keyFlags", three}, {"just", listText({"R"})}}),
         {"", "", {"Y", "N", "N"}, {}, {"R", "L", "L"}, {}},
         ""},
        {"long just stays",
         kTT + mapText({{"keyFlags", listText({"Y"})}, {"just", listText({"R", "C"})}}),
         {"", "", {"Y"}, {}, {"R", "C"}, {}},
         ""},
        {"records in order, null gives an empty one",
         kTT + mapText({{"records", listText({record("1", "[]"), "null", record("3", "[]")})}}),
         {"", "", {}, {}, {}, {"1", "", "3"}},
         ""},
        {"a record with a wrong tag stays empty and is reported",
         kTT + mapText({{"records", listText({"<>Other<>{}"})}}),
         {"", "", {}, {}, {}, {""}},
         "Not a <>TableRecord<> object string: 11 bytes: \"<>Other<>{}\""},
        {"unknown and wrongly cased keys are ignored",
         kTT + mapText({{"TableName", "X"}, {"other", "Y"}}),
         {},
         ""},
        {"a body that is no map text", kTT + " " + mapText({{"tableName", "X"}}), {}, ""},
        {"a list key whose value is no list", kTT + mapText({{"fields", "abc"}, {"keyFlags", "x"}}), {}, ""},
    };
    // Each case gets a fresh WorkFolder, so the mini log check sees only that case's notice.
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder work;
        TableTransaction t;
        // Only fromString runs while standard output is captured, so anything printed is that
        // call's notice.
        testing::internal::CaptureStdout();
        t.fromString(c.text);
        std::string out = testing::internal::GetCapturedStdout();
        expectTable(snapshot(t), c.want);
        // A notice ends with a newline on standard output but not in the mini log.
        EXPECT_EQ(out, c.message.empty() ? "" : c.message + "\n");
        // The same notice reaches the mini log; nothing else does.
        EXPECT_EQ(miniLogLines(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

TEST(TableTransaction, ReparsingReplacesRecordsAndKeepsWhatTheTextLeavesOut) {
    TableTransaction t;
    std::string text = kTT + mapText({{"tableName", "T"},
                                      {"keyFlags", listText({"Y", "N"})},
                                      {"records", listText({record("a", "[]"), record("b", "[]")})}});
    // Parsing the same text twice still gives records a and b, not a, b, a, b: a second parse
    // replaces the records instead of adding to them.
    t.fromString(text);
    t.fromString(text);
    expectTable(snapshot(t), {"T", "", {"Y", "N"}, {}, {"L", "L"}, {"a", "b"}});
    // A text without a map body changes nothing; `just` stays padded.
    t.fromString(kTT);
    expectTable(snapshot(t), {"T", "", {"Y", "N"}, {}, {"L", "L"}, {"a", "b"}});
}

// The notice gives the full length of 200 bytes but quotes only the first 40 bytes, then "..."
// after the closing quote.
TEST(TableTransaction, LongWrongTextIsCutInTheNotice) {
    WorkFolder work;
    TableTransaction t;
    std::string text(200, 'z');
    testing::internal::CaptureStdout();
    t.fromString(text);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "Not a <>TableTransaction<> object string: 200 bytes: \"" + std::string(40, 'z') + "\"...\n");
}

// The notice text is checked only for its opening words; reported says whether it appears at all.
TEST(TableRecord, ObjectStringCases) {
    struct Case {
        const char* what;
        std::string text;
        std::string c;
        std::vector<std::pair<std::string, std::string>> recordData;
        std::vector<std::string> cd;
        bool reported;
    };
    // The nested record text is expected back unchanged as a recordData value, so values are kept
    // as strings and not parsed.
    const std::string nested = kTR + mapText({{"c", "inner"}});
    // A "!!_blank" element gives an empty string. Wrongly cased or unknown keys are ignored
    // without a notice; a malformed tag and text shorter than the tag are both reported.
    const Case cases[] = {
        {"null", "null", "", {}, {}, false},
        {"all three keys",
         kTR + mapText({{"c", "row1"},
                        {"recordData", mapText({{"amt", "1.00"}, {"name", nested}})},
                        {"cd", listText({"x", mapText({{"k", "v"}})})}}),
         "row1",
         {{"amt", "1.00"}, {"name", nested}},
         {"x", mapText({{"k", "v"}})},
         false},
        {"blank list element", kTR + mapText({{"cd", listText({"!!_blank"})}}), "", {}, {""}, false},
        {"unknown key", kTR + mapText({{"C", "x"}, {"recordDatas", "{}"}}), "", {}, {}, false},
        {"wrong tag", "<>TableRecord<" + mapText({{"c", "x"}}), "", {}, {}, true},
        {"shorter than the tag", "<>Table", "", {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder work;
        TableRecord r;
        testing::internal::CaptureStdout();
        r.fromString(c.text);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(r.c, c.c);
        // The entries are copied into a vector of pairs, so the check covers both their order and
        // their contents.
        std::vector<std::pair<std::string, std::string>> entries(r.recordData.entries.begin(),
                                                                 r.recordData.entries.end());
        EXPECT_EQ(entries, c.recordData);
        EXPECT_EQ(r.cd.items, c.cd);
        // On a mismatch, the captured output is printed after the failure.
        EXPECT_EQ(out.starts_with("Not a <>TableRecord<> object string: "), c.reported) << out;
    }
}
