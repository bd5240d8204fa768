/*
 * Tests XIDate's handling of dates held as text: converting month/day/year text to eight-digit
 * YYYYMMDD, checking that form, reading its parts and display forms, stepping forward by days and
 * the leap-year rule. Most tests are tables of inputs and expected results, and each failed
 * expectation is tagged with its input. The ToYMD tests use a fixture that pins the platform clock
 * to 15 June 2024, because texts giving only a month and day take the current year, and releases
 * the clock afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/vcl/Clock.h"
#include "xlib/Xidate.h"

namespace {

// Fixes the clock for the texts that take the current year.
class FixedClock : public testing::Test {
protected:
    // Pinning the clock makes "12/25" convert to "20241225" on any run day.
    void SetUp() override {
        platform::setClockForTests(platform::DateTime{.year = 2024, .month = 6, .day = 15});
    }
    // Passing nullopt releases the pinned clock so that later tests see the real one.
    void TearDown() override { platform::setClockForTests(std::nullopt); }
};

using ToYMD = FixedClock;

// Accepted forms are MM/DD/YYYY or MM-DD-YYYY with anything after a blank, MM/DD/YY (the year 11
// reads as 2011) and MM/DD alone; year-first, mixed separators, no separators and three-digit
// years give "".
TEST_F(ToYMD, Table) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"12/25/2011", "20111225"},
        {"12-25-2011", "20111225"},
        {"12/25/11", "20111225"},
        {"12/25/2011 10:30", "20111225"},
        {"01/05/1999", "19990105"},
        // month and day alone take the current year; short parts get a leading "0"
        {"12/25", "20241225"},
        {"1/5", "20240105"},
        {"12-5", "20241205"},
        {"/5", ""}, // "0/05/2024": the month needs two characters
        // everything else gives ""
        {"1/5/2011", ""},
        {"2011-12-25", ""},
        {"12/25-2011", ""},
        {"12252011", ""},
        {"", ""},
        {"12/25/201", ""},
        {"123/4", ""},
        {"/", ""},
        {"//", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XIDate::toYMD(c.in), c.out) << c.in;
}

// setText converts ten-character texts, keeps eight-character ones as written and leaves other
// lengths untouched, and validity follows the returned result.
TEST(XIDate, SetText) {
    struct {
        const char* in;
        bool result;
        const char* text; // after setText on a date holding "20000101"
    } cases[] = {
        {"12/25/2011", true, "20111225"}, {"20111225", true, "20111225"},
        {"20110231", true, "20110231"},  // any day up to 31 passes
        {"12/25/11", false, "12/25/11"}, // 8 characters are stored as they are
        {"2011-12-25", false, ""},       // 10 characters that do not convert
        {"1225201", false, "20000101"},  // other lengths store nothing
        {"", false, "20000101"},          {"12/25/2011 10:30", false, "20000101"},
    };
    // Each case starts from a fresh valid "20000101" date, so a case that stores nothing still
    // shows the old text.
    for (const auto& c : cases) {
        XIDate d("20000101");
        ASSERT_TRUE(d.isValid());
        EXPECT_EQ(d.setText(c.in), c.result) << c.in;
        EXPECT_EQ(d.isValid(), c.result) << c.in;
        EXPECT_EQ(d.getText(), c.text) << c.in;
    }
}

// A four-character text leaves the date empty and invalid, so its display and MMYY forms are both
// "".
TEST(XIDate, ConstructedFromOtherLengthsIsEmptyAndInvalid) {
    XIDate d("2011");
    EXPECT_FALSE(d.isValid());
    EXPECT_EQ(d.getText(), "");
    EXPECT_EQ(d.toDisplay(), "");
    EXPECT_EQ(d.toMMYY(), "");
}

// Validity needs exactly eight decimal digits, month 1 to 12, day 1 to 31 whatever the month
// (20110231 passes) and a year above 0; a leading blank or plus sign fails.
TEST(XIDate, IsValidYMD) {
    struct {
        const char* in;
        bool valid;
    } cases[] = {
        {"20110231", true},  {"20111231", true},  {"00010101", true},   {"20111301", false},
        {"20110001", false}, {"00001225", false}, {"2011120a", false},  {"20111200", false},
        {"20111232", false}, {"2011121", false},  {"201112251", false}, {"2011-1-5", false},
        {" 2011225", false}, {"+0111225", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XIDate::isValidYMD(c.in), c.valid) << c.in;
}

// February has 29 days in 1900 because every year divisible by 4 counts as leap, and months
// outside 1 to 12 give 0.
TEST(XIDate, DaysInMonth) {
    struct {
        unsigned month;
        int year;
        int days;
    } cases[] = {
        {2, 1900, 29}, {2, 2000, 29}, {2, 2012, 29},  {2, 2011, 28},  {1, 2011, 31}, {4, 2011, 30},
        {6, 2011, 30}, {9, 2011, 30}, {11, 2011, 30}, {12, 2011, 31}, {0, 2011, 0},  {13, 2011, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XIDate::daysInMonth(c.month, c.year), c.days) << c.month << " " << c.year;
    // daysInMonthOf reads either YYYYMMDD or MM/DD/YYYY text, and gives 0 for a bad month or text
    // it cannot read.
    EXPECT_EQ(XIDate::daysInMonthOf("20120210"), 29);
    EXPECT_EQ(XIDate::daysInMonthOf("02/10/2011"), 28);
    EXPECT_EQ(XIDate::daysInMonthOf("20121310"), 0);
    EXPECT_EQ(XIDate::daysInMonthOf("x"), 0);
}

TEST(XIDate, Parts) {
    XIDate d("12/25/2011");
    EXPECT_EQ(d.getMonth(), 12);
    EXPECT_EQ(d.getDay(), 25);
    EXPECT_EQ(d.getYear(), 2011);
    EXPECT_EQ(d.toMMYY(), "1211");
    EXPECT_EQ(d.toDisplay(), "12/25/2011");
    // Once marked invalid, the numeric parts read 0 and the MMYY form is empty.
    d.setValid(false);
    EXPECT_EQ(d.getMonth(), 0);
    EXPECT_EQ(d.getDay(), 0);
    EXPECT_EQ(d.getYear(), 0);
    EXPECT_EQ(d.toMMYY(), "");
    EXPECT_EQ(d.toDisplay(), "12/25/2011"); // display needs only 8 characters
    // Seven characters give no display form, while characters past the eighth are ignored.
    EXPECT_EQ(XIDate::ymdToDisplay("2011122"), "");
    EXPECT_EQ(XIDate::ymdToDisplay("20111225xyz"), "12/25/2011");
}

TEST(XIDate, AnEmptyTextMarkedValidHasNoParts) {
    // setValid() can mark the empty text valid; its parts must not be read past its end.
    XIDate d("");
    d.setValid(true);
    EXPECT_EQ(d.getMonth(), 0);
    EXPECT_EQ(d.getDay(), 0);
    EXPECT_EQ(d.getYear(), 0);
    EXPECT_EQ(d.toMMYY(), "");
    // Stepping an empty text fails and leaves it empty.
    EXPECT_FALSE(d.nextDay());
    EXPECT_EQ(d.getText(), "");
}

// Stepping rolls over month and year ends; 2100-02-28 goes to the 29th under the every-fourth-year
// rule, and an impossible day such as 20110230 moves to the first of the next month.
TEST(XIDate, NextDay) {
    struct {
        const char* from;
        const char* to;
    } cases[] = {
        {"20111231", "20120101"}, {"20110228", "20110301"}, {"20120228", "20120229"},
        {"20120229", "20120301"}, {"21000228", "21000229"}, {"20110115", "20110116"},
        {"20110430", "20110501"}, {"20110230", "20110301"}, {"20110231", "20110301"},
    };
    for (const auto& c : cases) {
        XIDate d(c.from);
        EXPECT_TRUE(d.nextDay()) << c.from;
        EXPECT_EQ(d.getText(), c.to) << c.from;
        EXPECT_TRUE(d.isValid()) << c.from;
    }
}

TEST(XIDate, NextDayOfAnInvalidDateChangesNothing) {
    // An invalid month, an eight-character text that is not YYYYMMDD, and year 0 all refuse to
    // step, keeping their text and staying invalid.
    for (const char* text : {"20111301", "12/25/11", "00001231"}) {
        XIDate d(text);
        EXPECT_FALSE(d.nextDay()) << text;
        EXPECT_EQ(d.getText(), text);
        EXPECT_FALSE(d.isValid());
    }
    // Past year 9999 the text would no longer have 8 characters.
    XIDate last("99991231");
    // The last day refuses to step and marks the date invalid while keeping its text.
    EXPECT_FALSE(last.nextDay());
    EXPECT_EQ(last.getText(), "99991231");
    EXPECT_FALSE(last.isValid());
}

TEST(XIDate, AddDays) {
    // 20111230 plus 3 crosses a year to 20120102; plus 366 crosses the leap year 2012 to 20130102;
    // adding 0 changes nothing.
    XIDate d("20111230");
    d.addDays(3);
    EXPECT_EQ(d.getText(), "20120102");
    d.addDays(366);
    EXPECT_EQ(d.getText(), "20130102");
    d.addDays(0);
    EXPECT_EQ(d.getText(), "20130102");

    XIDate end("99991201");
    end.addDays(UINT_MAX); // stops where the date gives out
    // The huge count ends on the last representable day, left invalid, the same state a refused
    // nextDay leaves.
    EXPECT_EQ(end.getText(), "99991231");
    EXPECT_FALSE(end.isValid());
}

// The argument order is month, day, year; 2 30 2011 is accepted because day checks go only up to
// 31.
TEST(XIDate, SetYMD) {
    XIDate d("20000101");
    EXPECT_TRUE(d.setYMD(2, 30, 2011));
    EXPECT_EQ(d.getText(), "20110230");
    EXPECT_TRUE(d.setYMD(12, 5, 1999));
    EXPECT_EQ(d.getText(), "19991205");
    EXPECT_FALSE(d.setYMD(13, 1, 2011)); // out of range: nothing changes
    EXPECT_FALSE(d.setYMD(1, 32, 2011));
    EXPECT_EQ(d.getText(), "19991205");
    EXPECT_TRUE(d.isValid());
    // Month 0 passes the storing range but fails validity, so the text changes and the result is
    // false.
    EXPECT_FALSE(d.setYMD(0, 1, 2011)); // stored, but month 0 is not valid
    EXPECT_EQ(d.getText(), "20110001");
    // Year 999 would give a seven-character text, so the previous text stays.
    EXPECT_FALSE(d.setYMD(1, 1, 999)); // a 7-character text is not stored
    EXPECT_EQ(d.getText(), "20110001");
}

// Divisibility by 4 alone decides, so 0 and -4 are leap years and -3 is not.
TEST(XIDate, LeapYearsHaveNoCenturyRule) {
    for (int y : {1900, 2000, 2012, 2100, 0, -4})
        EXPECT_TRUE(XIDate::isLeap(y)) << y;
    for (int y : {2011, 1901, -3})
        EXPECT_FALSE(XIDate::isLeap(y)) << y;
}

} // namespace
