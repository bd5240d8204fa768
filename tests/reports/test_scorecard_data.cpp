// The score-card data classes: the override tracking row keys, the exact keys of the
// column lists, a wrong tag (one line, nothing changed) and the tag alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/decisioning/Cardata.h"
#include "reports/decisioning/Otrdata.h"
#include "reports/decisioning/Psrdata.h"
#include "reports/decisioning/Sprdata.h"
#include "test_core_fixtures.h"

using namespace qv::reports;

using qvtest::listText;
using qvtest::mapText;
using qvtest::miniLogLines;
using qvtest::WorkFolder;

// Only keys of the exact form "dataRow_" followed by a number from 0 to 74 fill rows.
// "dataRow_75", "dataRow_-1", "dataRow_1x", "DataRow_2", "dataRow3" and lower-case "dataRow_total"
// are dropped without a mini-log line. "dataRow_07" also lands in row 7, and, as the row 10
// expectation shows, "dataRow_$A" is accepted too.
TEST(ScorecardData, OverrideRowKeysAreWholeNumbersFromZeroTo74) {
    WorkFolder work;
    OTRData d;
    // Captured only to keep the parse's output out of the test log; the mini-log is what is
    // checked.
    testing::internal::CaptureStdout();
    d.fromString("<>OverrideTracking<>" + mapText({{"bankName", "B"},
                                                   {"dataRow_0", listText({"zero"})},
                                                   {"dataRow_07", listText({"seven, leading zero"})},
                                                   {"dataRow_7", listText({"seven"})},
                                                   {"dataRow_74", listText({"last"})},
                                                   {"dataRow_75", listText({"past the end"})},
                                                   {"dataRow_-1", listText({"negative"})},
                                                   {"dataRow_$A", listText({"ten"})},
                                                   {"dataRow_1x", listText({"no number"})},
                                                   {"dataRow_total", listText({"lower case"})},
                                                   {"DataRow_2", listText({"capital"})},
                                                   {"dataRow3", listText({"no underscore"})},
                                                   {"dataRow_Total", listText({"T", "1"})}}));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(d.bankName, "B");
    // No "mode" key was given, so mode keeps its default "c".
    EXPECT_EQ(d.mode, "c");
    EXPECT_EQ(d.rows[0].items, std::vector<std::string>{"zero"});
    // "dataRow_7" comes after "dataRow_07" in key order and wins.
    EXPECT_EQ(d.rows[7].items, std::vector<std::string>{"seven"});
    EXPECT_EQ(d.rows[10].items, std::vector<std::string>{"ten"});
    EXPECT_EQ(d.rows[74].items, std::vector<std::string>{"last"});
    // Only the capitalised "dataRow_Total" fills the total row, with both of its items.
    EXPECT_EQ(d.totalRow.items, (std::vector<std::string>{"T", "1"}));
    // Rows 0, 7, 10 and 74 are filled. "07" and "7" share row 7, so the count is 4, not 5.
    size_t filled = 0;
    for (const XVector& row : d.rows)
        filled += row.items.empty() ? 0 : 1;
    EXPECT_EQ(filled, 4u);
    EXPECT_TRUE(miniLogLines().empty());
}

TEST(ScorecardData, WrongTagChangesNothingAndTheTagAloneChangesNothing) {
    WorkFolder work;
    testing::internal::CaptureStdout();
    OTRData o;
    CARData c;
    SPRData s;
    PSRData p;
    const std::string body = mapText({{"bankName", "B"}, {"mode", "x"}, {"Vec1", listText({"a", "b"})}});
    // Each class reads three inputs it must reject: a foreign tag, an empty string and "null".
    // Four classes times three inputs gives the 12 mini-log lines below, the first four from the
    // foreign tag in the order o, c, s, p.
    for (const std::string& text : {"<>Other<>" + body, std::string(), std::string("null")}) {
        o.fromString(text);
        c.fromString(text);
        s.fromString(text);
        p.fromString(text);
    }
    // The right tag with no body changes nothing and adds no line, so the count stays at 12.
    o.fromString("<>OverrideTracking<>");
    c.fromString("<>CharacteristicAnalysis<>");
    s.fromString("<>SourcePerformance<>");
    p.fromString("<>PopulationStability<>");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(o.bankName + c.bankName + s.bankName + p.bankName, "");
    // The body's mode "x" was never taken in, so each class still holds its default "c".
    EXPECT_EQ(o.mode + c.mode + s.mode + p.mode, "cccc");
    EXPECT_TRUE(c.Vec1.items.empty() && s.Vec1.items.empty() && p.Vec1.items.empty());
    const std::vector<std::string> log = miniLogLines();
    ASSERT_EQ(log.size(), 12u);
    EXPECT_TRUE(log[0].starts_with("Not a <>OverrideTracking<> object string: ")) << log[0];
    EXPECT_TRUE(log[1].starts_with("Not a <>CharacteristicAnalysis<> object string: ")) << log[1];
    EXPECT_TRUE(log[2].starts_with("Not a <>SourcePerformance<> object string: ")) << log[2];
    EXPECT_TRUE(log[3].starts_with("Not a <>PopulationStability<> object string: ")) << log[3];
}

TEST(ScorecardData, ListKeysAreExactAndNumberedAsTheClassHasThem) {
    WorkFolder work;
    const auto text = [](const std::string& tag) {
        // Keys match case by case: "vec2" fills nothing. "Vec3" holding plain text leaves that
        // list empty without a mini-log line. "title" given list text keeps the text unparsed.
        return tag + mapText({{"Vec1", listText({"one"})},
                              {"vec2", listText({"lower"})},
                              {"Vec9", listText({"nine"})},
                              {"Vec10", listText({"ten"})},
                              {"Vec12", listText({"twelve"})},
                              {"Vec13", listText({"thirteen"})},
                              {"Vec3", "not a list"},
                              {"title", listText({"kept as text"})}});
    };
    CARData c;
    c.fromString(text("<>CharacteristicAnalysis<>"));
    SPRData s;
    s.fromString(text("<>SourcePerformance<>"));
    PSRData p;
    p.fromString(text("<>PopulationStability<>"));
    // Vec1 fills alike in all three classes.
    for (const std::vector<std::string>* one : {&c.Vec1.items, &s.Vec1.items, &p.Vec1.items})
        EXPECT_EQ(*one, std::vector<std::string>{"one"});
    EXPECT_TRUE(c.Vec2.items.empty() && s.Vec2.items.empty() && p.Vec2.items.empty());
    EXPECT_TRUE(c.Vec3.items.empty() && s.Vec3.items.empty() && p.Vec3.items.empty());
    EXPECT_EQ(c.Vec9.items, std::vector<std::string>{"nine"});
    // Characteristic analysis has nine lists, population stability ten, source performance twelve.
    EXPECT_EQ(p.Vec10.items, std::vector<std::string>{"ten"});
    EXPECT_EQ(s.Vec10.items, std::vector<std::string>{"ten"});
    EXPECT_EQ(s.Vec12.items, std::vector<std::string>{"twelve"});
    EXPECT_EQ(s.title, listText({"kept as text"}));
    EXPECT_TRUE(miniLogLines().empty());
}
