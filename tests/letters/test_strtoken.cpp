/*
 * Checks the string splitter. Each table case builds a tokenizer from a text, a one-character
 * separator and a flag that folds runs of separators together. It then compares the token count
 * and, for each token, its text and the start and end character offsets the tokenizer reports. A
 * second test drives the cursor methods: next walks forward and first rewinds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "letters/engine/Strtoken.h"

namespace {

struct SplitCase {
    std::string text;
    char separator;
    bool skipRuns;
    std::vector<std::string> tokens;
    // Offsets are per character. For the empty third token of "a,b,,c", the end, 3, is one less
    // than the start, 4.
    std::vector<unsigned> starts;
    std::vector<unsigned> ends;
};

class StrTokenSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(StrTokenSplit, TokensAndPositions) {
    const SplitCase& c = GetParam();
    StrToken t(c.text, c.separator, c.skipRuns);
    // ASSERT ends the case when the count differs, so the loop never indexes the expected vectors
    // past their size.
    ASSERT_EQ(t.count(), static_cast<int>(c.tokens.size()));
    for (int i = 0; i < t.count(); ++i) {
        EXPECT_EQ(t.token(i), c.tokens[i]) << "token " << i;
        EXPECT_EQ(t.start(i), c.starts[i]) << "start " << i;
        EXPECT_EQ(t.end(i), c.ends[i]) << "end " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrTokenSplit,
    ::testing::Values(
        SplitCase{"a,b,,c", ',', false, {"a", "b", "", "c"}, {0, 2, 4, 5}, {0, 2, 3, 5}},
        SplitCase{"  12  01/15/2010 ", ' ', true, {"12", "01/15/2010", ""}, {2, 6, 16}, {3, 15, 16}},
        SplitCase{"x", ',', false, {"x"}, {0}, {0}}, SplitCase{",x", ',', false, {"", "x"}, {0, 1}, {0, 1}},
        SplitCase{"a,", ',', false, {"a", ""}, {0, 2}, {0, 1}}, SplitCase{"", ',', false, {}, {}, {}},
        SplitCase{"   ", ' ', true, {""}, {3}, {2}},
        SplitCase{"ab  cd", ' ', false, {"ab", "", "cd"}, {0, 3, 4}, {1, 2, 5}},
        SplitCase{"ab  cd", ' ', true, {"ab", "cd"}, {0, 4}, {1, 5}},
        // Eight columns ending in a blank: a ninth, empty token.
        SplitCase{"1 2 3 4 5 6 7 8 ",
                  ' ',
                  true,
                  {"1", "2", "3", "4", "5", "6", "7", "8", ""},
                  {0, 2, 4, 6, 8, 10, 12, 14, 15},
                  {0, 2, 4, 6, 8, 10, 12, 14, 15}}));

TEST(StrToken, CursorStopsAfterTheLastToken) {
    StrToken t("a,b", ',');
    EXPECT_EQ(t.next(), "a");
    EXPECT_EQ(t.next(), "b");
    // Past the last token, next keeps returning empty text and does not wrap around. first resets
    // the cursor, so the following next gives the second token.
    EXPECT_EQ(t.next(), "");
    EXPECT_EQ(t.next(), "");
    EXPECT_EQ(t.first(), "a");
    EXPECT_EQ(t.next(), "b");

    StrToken empty("", ',');
    EXPECT_EQ(empty.count(), 0);
    EXPECT_EQ(empty.first(), "");
    EXPECT_EQ(empty.token(0), "");
    // An index that is negative, or equal to the count, gives empty text rather than failing.
    EXPECT_EQ(t.token(-1), "");
    EXPECT_EQ(t.token(2), "");
}

} // namespace
