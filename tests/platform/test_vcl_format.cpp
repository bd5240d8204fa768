/*
 * Pins down the number and date helpers with tables of inputs and expected text. Rounding is half
 * away from zero on the decimal a double is written as, so 2.675 gives 2.68 even though its binary
 * value lies just below. formatNumber reads a printf-like pattern with its own n, f, d, g and s
 * conversions. The last test installs a comma-decimal global locale to show that formatting and
 * parsing ignore it. The parsers return an empty optional for anything that is not a whole, finite
 * number, after allowing blanks and thousands commas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>

#include "platform/vcl/Format.h"

using namespace platform;

// Further rules in the cases: 9.995 carries into a new digit, and 999.995 with grouping becomes
// "1,000.00". -0.001 and -0.0 lose their sign once they round to zero. Decimals above 20 are
// capped at 20, and negative decimals act as 0, so 3.7 with -1 gives "4".
TEST(VclFormat, FixedRoundsTiesAwayFromZeroOnTheWrittenValue) {
    struct Case {
        double value;
        int decimals;
        bool thousands;
        const char* out;
    } cases[] = {
        {2.675, 2, false, "2.68"},
        {1.005, 2, false, "1.01"},
        {-2.675, 2, false, "-2.68"},
        {0.125, 2, false, "0.13"},
        {2.5, 0, false, "3"},
        {-2.5, 0, false, "-3"},
        {0.5, 0, false, "1"},
        {1.4999999999, 0, false, "1"},
        {9.995, 2, false, "10.00"},
        {999.995, 2, true, "1,000.00"},
        {1234.5, 2, true, "1,234.50"},
        {-1234567.891, 2, true, "-1,234,567.89"},
        {999, 0, true, "999"},
        {100000, 0, true, "100,000"},
        {0, 2, true, "0.00"},
        {-0.001, 2, false, "0.00"},
        {-0.0, 0, false, "0"},
        {1e20, 0, true, "100,000,000,000,000,000,000"},
        {0.5, 20, false, "0.50000000000000000000"},
        {0.5, 25, false, "0.50000000000000000000"}, // decimals capped at 20
        {3.7, -1, false, "4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.decimals, c.thousands), c.out) << c.value << " " << c.decimals;
}

// The result must be exactly the double nearest the rounded decimal for EXPECT_EQ to pass; NaN
// comes back as NaN.
TEST(VclFormat, RoundHalfAway) {
    EXPECT_EQ(roundHalfAway(2.675, 2), 2.68);
    EXPECT_EQ(roundHalfAway(1.005, 2), 1.01);
    EXPECT_EQ(roundHalfAway(-0.5, 0), -1.0);
    EXPECT_EQ(roundHalfAway(1234.5678, 1), 1234.6);
    EXPECT_TRUE(std::isnan(roundHalfAway(std::nan(""), 2)));
}

// "n" groups thousands, and "n" and "f" default to two decimals. "%.3d" zero-pads to three digits,
// and width and "-" pad with spaces. "%g" keeps at most 15 significant digits and uses an
// upper-case E, so 0.00001 stays plain while 0.000001 becomes "1E-6". Only the first conversion
// takes the value and later ones print nothing. An unknown conversion, or a pattern that ends
// after "%" or "%.", is copied unchanged. INF and NAN print whatever the conversion.
TEST(VclFormat, FormatNumberPatterns) {
    struct Case {
        const char* pattern;
        double value;
        const char* out;
    } cases[] = {
        {"%.2n", 1234567.125, "1,234,567.13"},
        {"%.0n", 1234.5, "1,235"},
        {"%n", 1234, "1,234.00"},
        {"%.2f", 1234.565, "1234.57"},
        {"%f", 3, "3.00"},
        {"%d", 42, "42"},
        {"%d", -7, "-7"},
        {"%.3d", 7, "007"},
        {"%5d", 42, "   42"},
        {"%-5d|", 42, "42   |"},
        {"$%.2n", 5, "$5.00"},
        {"%.1f%%", 12.25, "12.3%"},
        {"%g", 0.5, "0.5"},
        {"%g", 100, "100"},
        {"%g", 1.0 / 3, "0.333333333333333"},
        {"%g", 1e20, "1E+20"},
        {"%g", 0.000001, "1E-6"},
        {"%g", 0.00001, "0.00001"},
        {"%g", -2.5e-7, "-2.5E-7"},
        {"%s", 12.5, "12.5"},
        {"%.2n", std::numeric_limits<double>::infinity(), "INF"},
        {"%d", std::nan(""), "NAN"},
        {"no spec", 1, "no spec"},
        {"%.2n and %d", 1, "1.00 and "},
        {"%q", 1, "%q"},
        {"tail %", 1, "tail %"},
        {"%.", 1, "%."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.pattern, c.value), c.out) << c.pattern << " " << c.value;
}

// The parser allows outer blanks, thousands commas, a sign, a missing integer or fraction part,
// and an exponent. It refuses blank input, inner blanks, a leading comma, a bare sign or point, an
// exponent without digits, overflow such as 1e999, the words nan and inf, and any other character.
TEST(VclFormat, ParseNumberIsForgivingButStrict) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"12", 12},
        {"  1,234.50 ", 1234.5},
        {"-0.25", -0.25},
        {"+3", 3},
        {".5", 0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"2.5E-1", 0.25},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {",5", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"1e999", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"$5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseNumber(c.text), c.value) << '"' << c.text << '"';
}

// The largest long long is accepted and the next value is refused rather than wrapped. Decimal
// points, exponents and hex prefixes are refused.
TEST(VclFormat, ParseInteger) {
    struct Case {
        const char* text;
        std::optional<long long> value;
    } cases[] = {
        {"42", 42},
        {" -1,000 ", -1000},
        {"9223372036854775807", 9223372036854775807LL},
        {"9223372036854775808", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseInteger(c.text), c.value) << '"' << c.text << '"';
}

// "n" is minutes, and "m" or "mm" is minutes only right after an hour, otherwise the month. An
// am/pm marker switches to a 12-hour clock on which hour 0 shows as 12, and "hh" then does not pad
// with a zero. "zzz" is milliseconds in three digits. Quoted text in either kind of quote is
// copied without its quotes.
TEST(VclFormat, DateTimePatterns) {
    // Fields run year, month, day, hour, minute, second, millisecond, as the expected texts show:
    // 7 prints as ".007".
    DateTime fri{2011, 6, 24, 17, 40, 5, 7}; // a Friday afternoon
    DateTime sunMorning{2010, 3, 7, 0, 5, 9, 450};
    DateTime noon{1999, 12, 31, 12, 0, 0, 0};
    struct Case {
        const char* pattern;
        DateTime dt;
        const char* out;
    } cases[] = {
        {"ddd mm/dd/yyyy h:nnam/pm", fri, "Fri 06/24/2011 5:40pm"},
        {"ddd mm/dd/yyyy h:nnam/pm", sunMorning, "Sun 03/07/2010 12:05am"},
        {"h:nnam/pm", noon, "12:00pm"},
        {"h:nnAM/PM", fri, "5:40PM"},
        {"h:nnampm", fri, "5:40PM"},
        {"hh:nnam/pm", sunMorning, "12:05am"},
        {"mm/dd/yyyy hh:nn:ss", sunMorning, "03/07/2010 00:05:09"},
        {"yyyymmddhhnnss", fri, "20110624174005"},
        {"hhnnss", sunMorning, "000509"},
        {"nn:ss.zzz", fri, "40:05.007"},
        {"mmmm d, yyyy", sunMorning, "March 7, 2010"},
        {"mmm", noon, "Dec"},
        {"dddd", fri, "Friday"},
        {"m/d/yy", sunMorning, "3/7/10"},
        {"h:mm", fri, "17:40"}, // "mm" right after an hour is the minutes
        {"\"Date\" yyyy 'x'", fri, "Date 2011 x"},
        {"a/p", fri, "p"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDateTime(c.pattern, c.dt), c.out) << c.pattern;
}

// Days count from Sunday as 0, so a Friday gives 5 and a Monday gives 1. 2000-02-29 is the leap
// day of a century divisible by 400, and 2100-03-01 falls just after the leap day that 2100 skips.
TEST(VclFormat, DayOfWeek) {
    struct Case {
        DateTime dt;
        int dow;
    } cases[] = {
        {{2011, 6, 24}, 5}, {{2000, 2, 29}, 2}, {{1899, 12, 30}, 6}, {{2024, 1, 1}, 1}, {{2100, 3, 1}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.dt.dayOfWeek(), c.dow) << c.dt.year << "-" << c.dt.month << "-" << c.dt.day;
}

namespace {
// Comma and point are swapped, the opposite of what the helpers are expected to write and read, so
// any use of the global locale would show in the results.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};
} // namespace

TEST(VclFormat, IgnoresTheProcessLocale) {
    // std::locale::global returns the previous global locale, kept here for restoring at the end.
    // The locale owns the new facet and deletes it when its last copy goes.
    std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    EXPECT_EQ(formatNumber("%.2n", 1234.5), "1,234.50");
    EXPECT_EQ(formatNumber("%g", 0.5), "0.5");
    EXPECT_EQ(parseNumber("1,234.5"), 1234.5);
    // The global locale is restored, so later tests in the process run under the locale they
    // started with.
    std::locale::global(before);
}
