#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/Messages.h"
#include "tests/xlib/xtext.h"
#include "xlib/Xmap.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs pairsOf(const XMap& m) {
    return Pairs(m.entries.begin(), m.entries.end());
}

Pairs sepAll(const Pairs& in) {
    Pairs out;
    for (const auto& [k, v] : in)
        out.emplace_back(sep(k), sep(v));
    return out;
}

struct MapCase {
    const char* text; // in the notation of xtext.h
    Pairs entries;    // in key order, also in that notation
};

class MapParse : public testing::TestWithParam<MapCase> {};

TEST_P(MapParse, Entries) {
    const MapCase& c = GetParam();
    XMap m;
    m.set("left", "over");
    m.fromString(sep(c.text));
    EXPECT_EQ(pairsOf(m), sepAll(c.entries)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MapParse,
    testing::Values(MapCase{"", {}}, MapCase{"()", {}}, MapCase{"(a", {}}, MapCase{"x(a:1)", {}},
                    MapCase{"<a>", {}}, MapCase{"(a:1| b:2)", {{"a", "1"}, {"b", "2"}}},
                    MapCase{"{b:2| a:1)", {{"a", "1"}, {"b", "2"}}},
                    // "}" means nothing
                    MapCase{"{a:1}", {{"a", "1}"}}},
                    // the first occurrence of a key wins
                    MapCase{"(a:1| a:2)", {{"a", "1"}}},
                    // no keySep: empty value; leading keySep: empty key
                    MapCase{"(k)", {{"k", ""}}}, MapCase{"(:v)", {{"", "v"}}},
                    MapCase{"(a:1| b)", {{"a", "1"}, {"b", ""}}},
                    // leading blanks of an entry dropped, blanks after keySep and trailing ones kept
                    MapCase{"(  k: v | j:w)", {{"j", "w"}, {"k", " v "}}},
                    // nested texts stay whole in the value, and in the key
                    MapCase{"(k:(x:1| y:<2| 3>)| z:3)", {{"k", "(x:1| y:<2| 3>)"}, {"z", "3"}}},
                    MapCase{"(k:<a| b>| z:3)", {{"k", "<a| b>"}, {"z", "3"}}},
                    MapCase{"((x:1):v)", {{"(x:1)", "v"}}},
                    // a mapEnd at map depth 1 ends the entry even inside a list text
                    MapCase{"(k:<a)| z:3)", {{"", ""}, {"k", "<a"}, {"z", "3"}}},
                    // a second top-level keySep: the value is what follows the last one, never
                    // the terminator
                    MapCase{"(k:a:b| z:1)", {{"k", "b"}, {"z", "1"}}}, MapCase{"(k:a:b)", {{"k", "b"}}},
                    MapCase{"(k:a:)", {{"k", ""}}}, MapCase{"(k::b| z:1)", {{"k", "b"}, {"z", "1"}}},
                    // the scan stops at the end of the text
                    MapCase{"(a:1| b:2", {{"a", "1"}, {"b", "2"}}}, MapCase{"(a:1| ", {{"", ""}, {"a", "1"}}},
                    MapCase{"(a:(b:1| c:2", {{"a", "(b:1| c:2"}}}, MapCase{"(   ", {{"", ""}}}));

TEST(XMap, ConstructorParsesOnlyANonEmptyText) {
    EXPECT_EQ(pairsOf(XMap(sep("(a:1)"))), (Pairs{{"a", "1"}}));
    EXPECT_EQ(XMap("").count(), 0);
    XMap m;
    EXPECT_TRUE(m.serialForm);
}

TEST(XMap, SetGetRemove) {
    XMap m;
    m.set("k", "first");
    m.set("k", "second"); // an existing key keeps its value
    EXPECT_EQ(m.get("k"), "first");
    EXPECT_EQ(m.get("missing"), "");
    EXPECT_EQ(m.count(), 1);   // get adds nothing
    EXPECT_EQ(m.get("K"), ""); // keys compare exactly
    EXPECT_TRUE(m.remove("k"));
    EXPECT_FALSE(m.remove("k"));
    m.set("k", "third");
    EXPECT_EQ(m.get("k"), "third");
}

TEST(XMap, WritesEntriesInByteOrderOfKeys) {
    // Upper case before lower case, a prefix first, bytes above 0x7F last.
    XMap m(sep("(b:2| \xE9:5| ab:4| a:3| B:1)"));
    EXPECT_EQ(m.toString(), sep("(B:1| a:3| ab:4| b:2| \xE9:5)"));
    m.serialForm = false;
    EXPECT_EQ(m.toString(), "{B=1, a=3, ab=4, b=2, \xE9=5}");
}

TEST(XMap, WritesEmptyMaps) {
    XMap m;
    EXPECT_EQ(m.toString(), sep("()"));
    m.serialForm = false;
    EXPECT_EQ(m.toString(), "{}");
}

TEST(XMap, TextRoundTrip) {
    XMap m;
    m.set("list", sep("<a| (x:1| y:2)| c>"));
    m.set("map", sep("(n:(deep:1)| o:<>)"));
    m.set("object", "<>TableRecord<>" + sep("(name:t| rows:<a| b>)"));
    m.set("blanks", " keep  ");
    m.set("", "empty key");
    m.set("empty", "");
    const XMap back(m.toString());
    EXPECT_EQ(pairsOf(back), pairsOf(m));
    EXPECT_EQ(back.toString(), m.toString());
}

TEST(XMap, MessagesAreServedAfterEveryEntry) {
    int pumped = 0;
    platform::setProcessMessagesHook([&] { ++pumped; });
    XMap m(sep("(a:1| b:(c:2| d:3)| a:4)"));
    platform::setProcessMessagesHook({});
    EXPECT_EQ(m.count(), 2);
    EXPECT_EQ(pumped, 3);
}

} // namespace
