/*
 * RepUtil turns report texts into numbers and numbers into printed texts. The text formatters read
 * their input through amountValue, which strips "$" and commas before strToFloatDef; strToIntDef
 * has its own stricter reader for whole numbers. Both readers check the whole text themselves
 * before from_chars converts it, and give the caller's default instead of failing. Writing goes
 * through platform::formatFixed, with decimals and pad width clamped to fixed limits.
 */
#include "xlib/Reputil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/vcl/Clock.h"
#include "platform/vcl/Format.h"

namespace {

const char* const kDateTimeFormat = "ddd mm/dd/yyyy h:nnam/pm";

// Precision and padding come from report code; keep them within what a printed
// column can use so that a wild value cannot ask for a huge text.
constexpr int kMaxDecimals = 18;
constexpr unsigned kMaxPadWidth = 256;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

size_t skipBlanks(std::string_view s, size_t i) {
    while (i < s.size() && s[i] == ' ')
        ++i;
    return i;
}

// Decimal digits from i; returns the position after them.
size_t skipDigits(std::string_view s, size_t i) {
    while (i < s.size() && isDigit(s[i]))
        ++i;
    return i;
}

} // namespace

RepUtil::RepUtil() : dateTimeFormat(kDateTimeFormat) {}

RepUtil::~RepUtil() = default;

std::string RepUtil::prefixSpace(std::string_view text) const {
    return text.empty() ? std::string() : " " + std::string(text);
}

std::string RepUtil::prefixComma(std::string_view text) const {
    return text.empty() ? std::string() : ", " + std::string(text);
}

std::string RepUtil::addrDashPart(std::string_view text) const {
    return text.empty() ? std::string() : "-" + std::string(text);
}

std::string RepUtil::yesNo(std::string_view text) const {
    if (text.empty()) return "";
    // Only the first character decides: "true" gives "Yes", while "no", "0" and a lower-case "y"
    // give "No".
    switch (text[0]) {
    case 't':
    case '1':
    case 'Y':
    case 'T':
        return "Yes";
    default:
        return "No";
    }
}

std::string RepUtil::amountText(std::string_view text) const {
    return formatAmount(amountValue(text));
}

std::string RepUtil::wholeAmountText(std::string_view text) const {
    return platform::formatFixed(amountValue(text), 0, true);
}

std::string RepUtil::amountTextZeroWhole(std::string_view text) const {
    const double v = amountValue(text);
    // Exactly zero prints as "0" rather than "0.00".
    return platform::formatFixed(v, v == 0 ? 0 : 2, true);
}

std::string RepUtil::percentText(std::string_view text) const {
    return formatPercent(amountValue(text));
}

std::string RepUtil::decimalsText(std::string_view text, int decimals) const {
    // A request for -3 decimals prints with 0, and one for 40 prints with 18.
    return platform::formatFixed(amountValue(text), std::clamp(decimals, 0, kMaxDecimals), true);
}

std::string RepUtil::zeroPaddedAmount(std::string_view text, unsigned width) const {
    std::string s = amountTextZeroWhole(text);
    width = std::min(width, kMaxPadWidth);
    // Example: "5" becomes "5.00", and width 8 pads it to "00005.00"; a text already as long as
    // width stays unchanged.
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    return s;
}

std::string RepUtil::formatAmount(double value) const {
    return platform::formatFixed(value, 2, true);
}

std::string RepUtil::formatPercent(double value) const {
    // 100 prints as "100" and 12.5 as "12.50".
    return platform::formatFixed(value, value == 0 || value == 100 ? 0 : 2, true);
}

std::string RepUtil::thousandsText(double value) const {
    // Infinity and NaN would give no digits from "%.0f", so they print "0".
    if (!std::isfinite(value)) return "0";
    // + 0.0 turns -0 into 0; the value is whole, so "%.0f" writes it exactly.
    const double thousands = std::floor(std::floor(value) * 0.001) + 0.0;
    // The largest finite double has 309 integer digits, so 400 bytes hold any whole value written
    // here.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", thousands);
    return buf;
}

std::string RepUtil::intToText(int value) const {
    return std::to_string(value);
}

int RepUtil::strToIntDef(std::string_view text, int def) const {
    size_t i = skipBlanks(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or hex prefix with nothing after it gives the default.
    if (i == text.size()) return def;
    uint64_t v = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, v, base);
    // A second sign, a trailing blank or any non-digit makes from_chars stop early or fail, so
    // "+-5" and "5 " give the default.
    if (ec != std::errc() || end != last) return def;
    if (base == 16) {
        // Hex gives the 32 bits as written: "$FFFFFFFF" is -1.
        if (v > 0xFFFFFFFFull) return def;
        const auto bits =
            static_cast<uint32_t>(negative ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v));
        return static_cast<int32_t>(bits);
    }
    // The bound 2147483648 lets "-2147483648" through, negated in 64 bits so it fits int exactly.
    if (negative) return v <= 2147483648ull ? static_cast<int>(-static_cast<int64_t>(v)) : def;
    return v <= 2147483647ull ? static_cast<int>(v) : def;
}

double RepUtil::strToFloatDef(std::string_view text, double def) const {
    // Check the whole form first: from_chars alone would take "inf", "nan" or hex
    // digits, and stop silently at a thousands separator.
    const size_t begin = skipBlanks(text, 0);
    size_t i = begin;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t intStart = i;
    i = skipDigits(text, i);
    size_t digits = i - intStart;
    if (i < text.size() && text[i] == '.') {
        const size_t fracStart = ++i;
        i = skipDigits(text, i);
        digits += i - fracStart;
    }
    // A digit on either side of "." is enough, so ".5" and "5." read while "." alone gives the
    // default.
    if (digits == 0) return def;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const size_t expStart = i;
        i = skipDigits(text, i);
        // An "e" with no digits after it, as in "1e", gives the default.
        if (i == expStart) return def;
    }
    const size_t end = i;
    // Trailing blanks are allowed; "1,000" stops at the comma and gives the default.
    if (skipBlanks(text, end) != text.size()) return def;

    size_t from = begin;
    // digits being above 0 guarantees a character at from, so this index stays inside the text.
    if (text[from] == '+') ++from; // from_chars takes no plus sign
    double v = 0;
    auto [ptr, ec] = std::from_chars(text.data() + from, text.data() + end, v);
    // A value beyond double's range, such as "1e999", makes from_chars report an error, so it
    // gives the default.
    if (ec != std::errc() || ptr != text.data() + end) return def;
    return v;
}

std::string RepUtil::digitsOnly(std::string_view text) const {
    std::string out;
    for (char c : text)
        if (isDigit(c)) out += c;
    return out;
}

std::string RepUtil::removeChar(char c, std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (char ch : text)
        if (ch != c) out += ch;
    return out;
}

std::string RepUtil::nowText() const {
    return platform::formatDateTime(dateTimeFormat, platform::now());
}
