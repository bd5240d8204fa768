/*
 * Tests for the letter helpers: list-text detection by control-character markers, inserting one
 * XVector into another, bounds-checked item access, today's date from the platform clock, date
 * text checks and comparisons, and day stepping. Multi-day steps are compared with a reference
 * walk that calls nextDay or previousDay once per day. The starts include invalid, leap and
 * edge-of-range dates, and huge counts are checked to clamp at kMaxDaySteps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "letters/engine/Xletterext.h"
#include "platform/vcl/Clock.h"

namespace {

using Items = std::vector<std::string>;

// Wraps a plain string list in an XVector by filling its items directly.
XVector listOf(const Items& items) {
    XVector v;
    v.items = items;
    return v;
}

TEST(XLetterExt, ListTextTest) {
    const struct {
        std::string text;
        bool isList;
    } cases[] = {{"", true},
                 {"\x1E", false},
                 {"\x1E\x1F", true},
                 {"\x1E"
                  "a\x05 b\x1F",
                  true},
                 {"[a]", false},
                 {"\x1F\x1E", false},
                 {"x", false}};
    for (const auto& c : cases)
        EXPECT_EQ(XLetterExt::isListText(c.text), c.isList) << c.text;
}

TEST(XLetterExt, InsertAtAndAppendAll) {
    const struct {
        size_t index;
        Items expected;
    } cases[] = {{0, {"X", "Y", "A", "B", "C", "D"}},
                 {1, {"A", "X", "Y", "B", "C", "D"}},
                 {3, {"A", "B", "C", "X", "Y", "D"}},
                 {4, {"A", "B", "C", "D", "X", "Y"}},
                 {99, {"A", "B", "C", "D", "X", "Y"}}};
    for (const auto& c : cases) {
        XVector list = listOf({"A", "B", "C", "D"});
        XLetterExt::insertAt(list, c.index, listOf({"X", "Y"}));
        EXPECT_EQ(list.items, c.expected) << "index " << c.index;
    }
    XVector self = listOf({"A", "B"});
    // Inserting a vector into itself inserts its original items, so inserting A,B at index 1 gives
    // A,A,B,B.
    XLetterExt::insertAt(self, 1, self);
    EXPECT_EQ(self.items, (Items{"A", "A", "B", "B"}));
    // Appending the vector to itself doubles its four items to eight, and an empty source below
    // leaves it unchanged.
    XLetterExt::appendAll(self, self);
    EXPECT_EQ(self.items.size(), 8u);
    XLetterExt::insertAt(self, 0, XVector());
    EXPECT_EQ(self.items.size(), 8u);
    EXPECT_EQ(XLetterExt::at(self, 7), "B");
    // at is checked: index 8 of eight items throws out_of_range.
    EXPECT_THROW(XLetterExt::at(self, 8), std::out_of_range);
}

TEST(XLetterExt, TodayFollowsTheClock) {
    platform::setClockForTests(platform::DateTime{2010, 3, 9, 12, 0, 0, 0});
    const XIDate d = XLetterExt::today();
    EXPECT_EQ(d.getText(), "20100309");
    EXPECT_TRUE(d.isValid());
    XIDate other("bogus");
    // setToday overwrites an invalid date with the clock's date and makes it valid.
    XLetterExt::setToday(other);
    EXPECT_EQ(other.getText(), "20100309");
    EXPECT_TRUE(other.isValid());
    platform::setClockForTests(std::nullopt);
}

TEST(XLetterExt, DateTextsAndOrder) {
    // Month comes first, with slash or dash separators and a two- or four-digit year. A year-first
    // form and month 13 are refused.
    EXPECT_TRUE(XLetterExt::isValidDate("03/15/2010"));
    EXPECT_TRUE(XLetterExt::isValidDate("03-15-10"));
    EXPECT_FALSE(XLetterExt::isValidDate("2010-03-15"));
    EXPECT_FALSE(XLetterExt::isValidDate("13/15/2010"));
    EXPECT_FALSE(XLetterExt::isValidDate(""));

    const XIDate jan2("20100102");
    // isLaterThan is strict, so the same day gives false, while isSameOrLaterThan accepts it.
    EXPECT_TRUE(XLetterExt::isLaterThan(jan2, "20100101"));
    EXPECT_FALSE(XLetterExt::isLaterThan(jan2, "20100102"));
    EXPECT_TRUE(XLetterExt::isSameOrLaterThan(jan2, "20100102"));
    EXPECT_FALSE(XLetterExt::isSameOrLaterThan(jan2, "20100103"));
}

TEST(XLetterExt, PreviousDay) {
    const struct {
        std::string from, to;
    } cases[] = {{"20100301", "20100228"}, {"20100101", "20091231"},
                 {"20080301", "20080229"}, {"19000301", "19000229"}, // every fourth year is a leap year here
                 {"20100315", "20100314"}, {"20110231", "20110230"},
                 {"10000101", "10000101"}, {"20101301", "20101301"}}; // not valid: unchanged
    for (const auto& c : cases) {
        XIDate d(c.from);
        XLetterExt::previousDay(d);
        EXPECT_EQ(d.getText(), c.to) << c.from;
    }
}

// The same walk one day at a time, as the date class itself steps.
std::string walk(const std::string& from, long long days) {
    XIDate d(from);
    for (long long i = 0; i < days; ++i)
        d.nextDay();
    for (long long i = 0; i > days; --i)
        XLetterExt::previousDay(d);
    // Adding " invalid" makes the comparison catch a result whose text matches but whose validity
    // differs.
    return d.getText() + (d.isValid() ? "" : " invalid");
}

// Moves the date by the whole count in one stepDays call, formatted the same way as walk formats
// its result.
std::string stepped(const std::string& from, long long days) {
    XIDate d(from);
    XLetterExt::stepDays(d, days);
    return d.getText() + (d.isValid() ? "" : " invalid");
}

TEST(XLetterExt, StepDaysMatchesSingleSteps) {
    // The starts include invalid dates (days 30 and 31 of February, month 13, year 0000), years
    // just below 1000 and near 9999, a century year and a leap day. The counts reach past a
    // four-year span of 1461 days.
    const std::string starts[] = {"20240131", "20240301", "20110230", "20110231", "20001231",
                                  "19000228", "10000105", "09991231", "09990115", "99991225",
                                  "99991231", "20101301", "00000101", "20240229"};
    const long long counts[] = {0,  1,   -1,  2,    -2,   3,     -3,   29,   -29,
                                31, -31, 365, -366, 1461, -1461, 4000, -4000};
    for (const std::string& s : starts)
        for (long long n : counts)
            EXPECT_EQ(stepped(s, n), walk(s, n)) << s << " by " << n;
}

TEST(XLetterExt, StepDaysClampsHugeCounts) {
    EXPECT_EQ(stepped("20000101", 100000), walk("20000101", 100000));
    // Counts beyond kMaxDaySteps must give the same result as kMaxDaySteps itself, in both
    // directions, while 100000 steps must still match the one-day walk.
    EXPECT_EQ(stepped("20000101", 5000000), stepped("20000101", XLetterExt::kMaxDaySteps));
    EXPECT_EQ(stepped("20000101", -5000000), stepped("20000101", -XLetterExt::kMaxDaySteps));
    EXPECT_EQ(stepped("50000101", 1000000000000LL), walk("50000101", 100000));
}

} // namespace
