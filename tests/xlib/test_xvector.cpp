#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/Messages.h"
#include "tests/xlib/xtext.h"
#include "xlib/Xvector.h"

namespace {

using Items = std::vector<std::string>;

struct ListCase {
    const char* text; // in the notation of xtext.h
    Items items;      // elements, also in that notation
};

Items sepAll(const Items& in) {
    Items out;
    for (const auto& s : in)
        out.push_back(sep(s));
    return out;
}

class ListParse : public testing::TestWithParam<ListCase> {};

TEST_P(ListParse, Elements) {
    const ListCase& c = GetParam();
    XVector v;
    v.add("left over from before");
    v.fromString(sep(c.text));
    EXPECT_EQ(v.items, sepAll(c.items)) << c.text;
    EXPECT_EQ(v.count(), static_cast<int>(c.items.size()));
}

INSTANTIATE_TEST_SUITE_P(Texts, ListParse,
                         testing::Values(
                             // opener, length and the blank placeholder
                             ListCase{"", {}}, ListCase{"<>", {}}, ListCase{"[a", {}}, ListCase{"a| b>", {}},
                             ListCase{"{a:1}", {}}, ListCase{"< >", {""}}, ListCase{"<!!_blank>", {""}},
                             ListCase{"<!!_blank| x>", {"!!_blank", "x"}},
                             ListCase{"<a| !!_blank>", {"a", "!!_blank"}},
                             // "]" means nothing; "[" opens like vectorBegin
                             ListCase{"[a| b]", {"a", "b]"}}, ListCase{"[a| b>", {"a", "b"}},
                             // leading blanks dropped, trailing ones kept
                             ListCase{"<  a  |   b >", {"a  ", "b "}}, ListCase{"<a|b>", {"a", "b"}},
                             // nested texts stay whole, byte for byte
                             ListCase{"<(k:v| k2:<x| y>)| z>", {"(k:v| k2:<x| y>)", "z"}},
                             ListCase{"<<a| b>| <c>>", {"<a| b>", "<c>"}},
                             // a vectorEnd at list depth 1 ends the element even inside a map text; a
                             // stray mapEnd lowers the map depth so that the next itemSep is not top-level
                             ListCase{"<(k:a>b)| c>", {"(k:a", "b)| c"}},
                             // the scan stops at the end of the text wherever it is
                             ListCase{"<a| b", {"a", "b"}}, ListCase{"<a|", {"a"}},
                             ListCase{"<a| ", {"a", ""}}, ListCase{"<   ", {""}},
                             ListCase{"<<a| b", {"<a| b"}}, ListCase{"<(a| b", {"(a| b"}},
                             // characters after the closing vectorEnd are further elements
                             ListCase{"<a>b| c", {"a", "b", "c"}}, ListCase{"<>x", {"", "x"}}));

TEST(XVector, ConstructorParsesOnlyANonEmptyText) {
    EXPECT_EQ(XVector(sep("<a| b>")).items, (Items{"a", "b"}));
    EXPECT_EQ(XVector("").count(), 0);
    EXPECT_EQ(XVector().count(), 0);
}

TEST(XVector, MessagesAreServedAfterEveryElement) {
    int pumped = 0;
    platform::setProcessMessagesHook([&] { ++pumped; });
    XVector v(sep("<a| (k:1| j:2)| c>"));
    platform::setProcessMessagesHook({});
    EXPECT_EQ(v.count(), 3);
    EXPECT_EQ(pumped, 3);
}

TEST(XVector, IndexOf) {
    XVector v;
    for (const char* s : {"Alpha", "beta",
                          "\xC9"
                          "cole",
                          "\xD7", "beta"})
        v.add(s);
    struct {
        const char* text;
        bool ignoreCase;
        int index;
    } cases[] = {
        {"beta", false, 1},
        {"Beta", false, -1},
        {"Beta", true, 1},
        {"ALPHA", true, 0},
        {"alpha", false, -1},
        {"\xE9"
         "COLE",
         true, 2},
        {"\xF7", true, -1}, // the division sign is no lower-case multiplication sign
        {"Alph", true, -1},
        {"", false, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(v.indexOf(c.text, c.ignoreCase), c.index) << c.text;
}

TEST(XVector, AddAndClear) {
    XVector v(sep("<a>"));
    v.add("b");
    EXPECT_EQ(v.items, (Items{"a", "b"}));
    v.clear();
    EXPECT_EQ(v.count(), 0);
}

} // namespace
