/*
 * Checks RepUtil's report text helpers through one shared const instance. The helpers cover
 * amount, percent and thousands formatting, lenient and strict number parsing, short text helpers,
 * the current date-time text under a pinned clock, and drawRule against a writer that records its
 * calls. Most tests are tables of input and expected output, with member-function pointers where
 * several helpers share a signature.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/vcl/Clock.h"
#include "platform/vcl/Messages.h"
#include "xlib/Reputil.h"

namespace {

// Every method used is const, so one instance serves all tests with no state carried between them.
const RepUtil util;

TEST(RepUtil, AmountTexts) {
    struct {
        // Points to any const helper taking a string_view, so one table covers several formatters.
        std::string (RepUtil::*fn)(std::string_view) const;
        const char* in;
        const char* out;
    } cases[] = {
        {&RepUtil::amountText, "", "0.00"},
        {&RepUtil::amountText, "abc", "0.00"},
        {&RepUtil::amountText, "1234567.891", "1,234,567.89"},
        {&RepUtil::amountText, "-1234.5", "-1,234.50"},
        {&RepUtil::amountText, "2.675", "2.68"}, // ties half away from zero, as written
        {&RepUtil::amountText, "-0.001", "0.00"},
        {&RepUtil::amountText, "1,234.50", "1,234.50"}, // "$" and separators are read past
        {&RepUtil::wholeAmountText, "$4,000", "4,000"},
        {&RepUtil::wholeAmountText, "1234567.891", "1,234,568"},
        {&RepUtil::wholeAmountText, "2.5", "3"},
        {&RepUtil::wholeAmountText, "-2.5", "-3"},
        {&RepUtil::wholeAmountText, "x", "0"},
        {&RepUtil::amountTextZeroWhole, "0", "0"},
        {&RepUtil::amountTextZeroWhole, "", "0"},
        {&RepUtil::amountTextZeroWhole, "0.5", "0.50"},
        {&RepUtil::amountTextZeroWhole, "0.001", "0.00"},
        {&RepUtil::percentText, "100", "100"},
        {&RepUtil::percentText, "0", "0"},
        {&RepUtil::percentText, "100.001", "100.00"},
        {&RepUtil::percentText, "12.345", "12.35"},
        {&RepUtil::percentText, "1000", "1,000.00"},
    };
    // amountText rounds to two decimals with thousands commas and gives 0.00 for text that is not
    // a number; -0.001 rounds to 0.00 without a minus. amountTextZeroWhole and percentText drop
    // the decimals only for exactly 0, or 0 and 100, so 0.001 still shows 0.00 and 100.001 shows
    // 100.00.
    for (const auto& c : cases)
        EXPECT_EQ((util.*c.fn)(c.in), c.out) << c.in;
}

TEST(RepUtil, NumberFormats) {
    EXPECT_EQ(util.formatAmount(1234567.891), "1,234,567.89");
    EXPECT_EQ(util.formatPercent(100), "100");
    EXPECT_EQ(util.formatPercent(0), "0");
    // 99.999 is not exactly 100, so it keeps two decimals and then rounds up to 100.00.
    EXPECT_EQ(util.formatPercent(99.999), "100.00");
    EXPECT_EQ(util.decimalsText("1234.5678", 3), "1,234.568");
    EXPECT_EQ(util.decimalsText("2.5", 0), "3");
    EXPECT_EQ(util.decimalsText("2.5", -4), "3"); // a negative precision counts as 0
    // The precision is capped at 18, so INT_MAX gives eighteen zeros.
    EXPECT_EQ(util.decimalsText("1", INT_MAX), "1." + std::string(18, '0'));
    EXPECT_EQ(util.intToText(-42), "-42");
}

TEST(RepUtil, ZeroPaddedAmount) {
    // The amount keeps its decimals unless it is zero.
    EXPECT_EQ(util.zeroPaddedAmount("5", 6), "005.00");
    // The width counts the whole text, decimals and commas included: "5" formats as 5.00, four
    // characters, padded with two zeros to six. A zero, or text that is no number, gets no
    // decimals.
    EXPECT_EQ(util.zeroPaddedAmount("0", 3), "000");
    EXPECT_EQ(util.zeroPaddedAmount("x", 5), "00000");
    // Text longer than the width is left as it is.
    EXPECT_EQ(util.zeroPaddedAmount("1234.5", 3), "1,234.50");
    EXPECT_EQ(util.zeroPaddedAmount("12.5", 0), "12.50");
    // A width of UINT_MAX is capped at 256 characters.
    EXPECT_EQ(util.zeroPaddedAmount("5", UINT_MAX).size(), 256u); // padding is bounded
}

TEST(RepUtil, ThousandsText) {
    struct {
        double in;
        const char* out;
    } cases[] = {
        {1999.99, "1"}, {999, "0"},      {-1, "-1"},
        {-0.0, "0"},    {0.5, "0"},      {1e6, "1000"},
        {-1000, "-1"},  {-1000.5, "-2"}, {1e20, "100000000000000000"},
    };
    // The quotient by 1000 is rounded toward minus infinity: -1 gives -1, -1000.5 gives -2,
    // 1999.99 gives 1, and -0.0 prints as 0. 1e20 prints all 18 digits, not in exponent form.
    for (const auto& c : cases)
        EXPECT_EQ(util.thousandsText(c.in), c.out) << c.in;
}

TEST(RepUtil, StrToFloatDef) {
    struct {
        const char* in;
        double out;
    } cases[] = {
        {"12.5", 12.5}, {" 12.5 ", 12.5}, {"+3", 3},     {"-.5", -0.5}, {"5.", 5},
        {"1e3", 1000},  {"1E-2", 0.01},   {"-7", -7},    {"", 99},      {" ", 99},
        {".", 99},      {"-", 99},        {"1,234", 99}, {"$5", 99},    {"5$", 99},
        {"abc", 99},    {"12abc", 99},    {"inf", 99},   {"nan", 99},   {"0x10", 99},
        {"1e", 99},     {"1e+", 99},      {"1e400", 99}, {"1 2", 99},   {"--1", 99},
    };
    // Blanks around the number, a sign, a bare leading or trailing point and an exponent are
    // accepted. Commas, $, inf, nan, hex, a bare exponent, the out-of-range 1e400, an inner blank
    // or a second sign yield the default.
    for (const auto& c : cases)
        EXPECT_EQ(util.strToFloatDef(c.in, 99), c.out) << c.in;
}

TEST(RepUtil, StrToIntDef) {
    struct {
        const char* in;
        int out;
    } cases[] = {
        {"42", 42},
        {"  -7", -7},
        {"+7", 7},
        {"007", 7},
        {"$FF", 255},
        {"0x10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"$100000000", 99},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", 99},
        {"-2147483649", 99},
        {"99999999999999999999", 99},
        {"1.5", 99},
        {"1,000", 99},
        {"12 ", 99},
        {"", 99},
        {"-", 99},
        {"$", 99},
        {"0x", 99},
        {"abc", 99},
        {"$G", 99},
    };
    // $ and 0x mark hex, and up to 32 hex bits become the int's bit pattern ($FFFFFFFF is -1).
    // Decimal values outside int, a fraction, a comma or a trailing blank give the default, though
    // leading blanks are allowed.
    for (const auto& c : cases)
        EXPECT_EQ(util.strToIntDef(c.in, 99), c.out) << c.in;
}

TEST(RepUtil, Texts) {
    struct {
        std::string (RepUtil::*fn)(std::string_view) const;
        const char* in;
        const char* out;
    } cases[] = {
        {&RepUtil::yesNo, "true", "Yes"},
        {&RepUtil::yesNo, "1", "Yes"},
        {&RepUtil::yesNo, "Y", "Yes"},
        {&RepUtil::yesNo, "T", "Yes"},
        {&RepUtil::yesNo, "y", "No"},
        {&RepUtil::yesNo, "False", "No"},
        {&RepUtil::yesNo, "0", "No"},
        {&RepUtil::yesNo, "", ""},
        {&RepUtil::prefixSpace, "", ""},
        {&RepUtil::prefixSpace, "A", " A"},
        {&RepUtil::addrSpacePart, "B", " B"},
        {&RepUtil::addrSpacePart, "", ""},
        {&RepUtil::prefixComma, "C", ", C"},
        {&RepUtil::prefixComma, "", ""},
        {&RepUtil::addrDashPart, "1234", "-1234"},
        {&RepUtil::addrDashPart, "", ""},
        {&RepUtil::removeCommas, "1,234,567", "1234567"},
        {&RepUtil::digitsOnly, "(555) 123-4567", "5551234567"},
        {&RepUtil::digitsOnly, "$1,2.3 x", "123"},
    };
    // yesNo is case-sensitive: only true, 1, Y and T give Yes, y gives No, and an empty text stays
    // empty. The prefix helpers add nothing to an empty text.
    for (const auto& c : cases)
        EXPECT_EQ((util.*c.fn)(c.in), c.out) << c.in;
    EXPECT_EQ(util.removeChar('-', "12-34--5"), "12345");
}

TEST(RepUtil, NowText) {
    EXPECT_EQ(util.dateTimeFormat, "ddd mm/dd/yyyy h:nnam/pm");
    struct {
        platform::DateTime at;
        const char* out;
    } cases[] = {
        {{.year = 2011, .month = 6, .day = 24, .hour = 17, .minute = 40}, "Fri 06/24/2011 5:40pm"},
        {{.year = 2011, .month = 3, .day = 11, .hour = 14, .minute = 5}, "Fri 03/11/2011 2:05pm"},
        {{.year = 2012, .month = 1, .day = 1, .hour = 0, .minute = 5}, "Sun 01/01/2012 12:05am"},
        {{.year = 2012, .month = 2, .day = 29, .hour = 12, .minute = 0}, "Wed 02/29/2012 12:00pm"},
        {{.year = 2012, .month = 12, .day = 31, .hour = 9, .minute = 59}, "Mon 12/31/2012 9:59am"},
    };
    for (const auto& c : cases) {
        // The clock is pinned per case: hour 0 shows as 12am and hour 12 as 12pm, and the hour has
        // no padding while minutes always have two digits.
        platform::setClockForTests(c.at);
        EXPECT_EQ(util.nowText(), c.out);
    }
    platform::setClockForTests(std::nullopt);
}

// Records what drawRule asks of the page writer.
struct RecordingWriter {
    // Start position 2, 3, the place drawRule must return to.
    double x = 2.0, y = 3.0;
    std::vector<std::string> calls;
    double xPos() const { return x; }
    double yPos() const { return y; }
    double lineHeight() const { return 0.2; }
    double marginLeft() const { return 0.5; }
    double marginRight() const { return 0.75; }
    double pageWidth() const { return 8.5; }
    void moveTo(double a, double b) { record("moveTo", a, b); }
    void lineTo(double a, double b) { record("lineTo", a, b); }
    void gotoXY(double a, double b) { record("gotoXY", a, b), x = a, y = b; }
    void newLine() { calls.push_back("newLine"); }
    void record(const char* name, double a, double b) {
        char buf[64];
        // Two decimals keep the computed coordinates comparable as text.
        std::snprintf(buf, sizeof buf, "%s %.2f %.2f", name, a, b);
        calls.push_back(buf);
    }
};

TEST(RepUtil, DrawRule) {
    RecordingWriter w;
    int pumped = 0;
    // Counts how often drawRule lets pending messages run; the hook is cleared right after so
    // other tests are unaffected.
    platform::setProcessMessagesHook([&] { ++pumped; });
    util.drawRule(w);
    platform::setProcessMessagesHook({});
    // The rule runs at y less half the line height (3.0 - 0.1 = 2.90), from the left margin 0.5 to
    // the page width less the right margin (8.5 - 0.75 = 7.75). The writer then goes back to 2, 3
    // and starts a new line.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"moveTo 0.50 2.90", "lineTo 7.75 2.90", "gotoXY 2.00 3.00",
                                                 "newLine"}));
    EXPECT_EQ(pumped, 1);
}

} // namespace
