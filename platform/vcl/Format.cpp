/*
 * Turns doubles into text with fixed United States conventions, reads such text back into numbers,
 * and renders a DateTime through a FormatDateTime-style pattern. Fixed output takes the shortest
 * round-trip digits of the value, rounds that decimal text half away from zero, then adds grouping
 * and a sign. formatNumber walks a printf-like pattern and spends its single value on the first
 * known specifier, while roundHalfAway reparses formatFixed's text. parseNumber and parseInteger
 * share scanNumber, which validates the text and drops commas before from_chars. formatDateTime
 * makes one pass over the pattern; hasAmPm decides the 12-hour clock beforehand and a flag carries
 * the hour context from token to token.
 */
#include "platform/vcl/Format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform {

// Indexed by month - 1; formatDateTime treats any month outside 1..12 as 1 before indexing.
const char* const kShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
const char* const kShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

namespace {

// clampDecimals keeps every fixed format within 0..kMaxDecimals, so "%.50f" gives 20 decimals and
// a negative count gives none.
constexpr int kMaxDecimals = 20;      // fixed formats: "%.20f" is the widest the templates ask for
constexpr int kMaxGeneralDigits = 18; // significant digits of "%g"

int clampDecimals(int decimals) {
    return decimals < 0 ? 0 : (decimals > kMaxDecimals ? kMaxDecimals : decimals);
}

// The shortest decimal text that reads back as the value, in fixed notation and
// without its sign: the "value as written" that ties are decided on.
std::string shortestDigits(double value) {
    // Room for the fixed-notation shortest text of any finite double, whose largest values have
    // 309 integer digits.
    char buf[512];
    // Shortest round-trip digits, not the exact binary expansion: 2.675 is stored as
    // 2.67499999..., yet reads "2.675" here, so rounding to two decimals gives 2.68.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

// Rounds the unsigned decimal text to the given decimals, ties away from zero.
std::string roundDecimalText(const std::string& digits, int decimals) {
    size_t dot = digits.find('.');
    std::string intPart = dot == std::string::npos ? digits : digits.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
    // Only the first dropped digit decides, ties going up: "1.005" at 2 decimals has frac "005",
    // frac[2] is '5', so "100" becomes "101" and the result is "1.01".
    bool roundUp = frac.size() > static_cast<size_t>(decimals) && frac[decimals] >= '5';
    frac.resize(decimals, '0');
    std::string all = intPart + frac;
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                break;
            }
        }
        // A carry out of every digit adds a leading 1: "9.99" at 1 decimal gives "99", then "00",
        // then "100", which splits to "10.0".
        if (i < 0) all.insert(all.begin(), '1');
    }
    // The last `decimals` characters of the joined digits are the fraction; the rest is the
    // integer part.
    std::string out = all.substr(0, all.size() - decimals);
    if (decimals > 0) out += '.' + all.substr(all.size() - decimals);
    return out;
}

// Expects unsigned text (formatFixed adds the sign later); a comma goes before each digit whose
// remaining integer count is a multiple of three, so "1234567.5" becomes "1,234,567.5".
std::string groupThousands(const std::string& unsignedText) {
    size_t dot = unsignedText.find('.');
    std::string intPart = dot == std::string::npos ? unsignedText : unsignedText.substr(0, dot);
    std::string rest = dot == std::string::npos ? std::string() : unsignedText.substr(dot);
    std::string out;
    int n = static_cast<int>(intPart.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += intPart[i];
    }
    return out + rest;
}

// Commas, dots and zeros are skipped, so "0,000.00" counts as zero.
bool allZero(const std::string& text) {
    for (char c : text)
        if (c >= '1' && c <= '9') return false;
    return true;
}

std::string nonFinite(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// "%g": up to `precision` significant digits, trailing zeros dropped; fixed notation
// while the integer digits fit the precision and the value is at least 0.00001.
std::string formatGeneral(double value, int precision) {
    if (!std::isfinite(value)) return nonFinite(value);
    // Covers the -1 that formatNumber passes when no precision is written.
    if (precision < 1 || precision > kMaxGeneralDigits) precision = 15;
    if (value == 0) return "0";
    char buf[64];
    // Scientific notation with precision - 1 fraction digits gives exactly `precision` significant
    // digits, rounded by to_chars. For 1234.5 at 15 the digits trim to "12345" with exp 3, which
    // takes the fixed branch as "1234.5".
    auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, precision - 1);
    std::string sci(buf, res.ptr);
    size_t e = sci.find('e');
    std::string mant = sci.substr(0, e);
    int exp = std::atoi(sci.c_str() + e + 1);
    std::string digits;
    for (char c : mant)
        if (c != '.') digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = value < 0 ? "-" : "";
    // 0.00001 has exp -5 and stays "0.00001"; 0.000001 gives "1E-6". The exponent has no leading
    // zeros.
    if (exp >= precision || exp < -5) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += '.' + digits.substr(1);
        out += exp < 0 ? "E-" : "E+";
        out += std::to_string(std::abs(exp));
    } else if (exp < 0) {
        // 0.0123 has exp -2: "0." plus one zero plus "123".
        out += "0." + std::string(-exp - 1, '0') + digits;
    } else {
        // Trimmed zeros of a whole number come back: 120000 gives digits "12" with exp 5, so four
        // zeros are appended.
        if (digits.size() <= static_cast<size_t>(exp) + 1) {
            out += digits + std::string(exp + 1 - digits.size(), '0');
        } else {
            out += digits.substr(0, exp + 1) + '.' + digits.substr(exp + 1);
        }
    }
    return out;
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Sign, digits with optional "," groups, optional "." and digits, optional exponent;
// the cleaned text (commas removed) goes to `clean`. False when it is no number.
bool scanNumber(std::string_view text, std::string& clean, bool allowFraction) {
    // One sign only, and a leading '+' is dropped. ".5" and "5." both pass because a digit in
    // either part counts. Without allowFraction, a '.' or exponent leaves text unconsumed and
    // fails.
    text = trimBlanks(text);
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') clean += '-';
        ++i;
    }
    bool digits = false;
    // A comma counts only after a digit, so ",5" fails. Groups are not checked for size: "1,2,3"
    // reads as 123.
    while (i < text.size() && (isDigit(text[i]) || (text[i] == ',' && digits))) {
        if (text[i] != ',') clean += text[i], digits = true;
        ++i;
    }
    if (allowFraction && i < text.size() && text[i] == '.') {
        clean += '.';
        ++i;
        while (i < text.size() && isDigit(text[i]))
            clean += text[i++], digits = true;
    }
    if (!digits) return false;
    if (allowFraction && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        clean += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean += text[i++];
        bool expDigits = false;
        while (i < text.size() && isDigit(text[i]))
            clean += text[i++], expDigits = true;
        if (!expDigits) return false;
    }
    // Trailing characters other than blanks or tabs make the text no number.
    return i == text.size();
}

} // namespace

std::string formatFixed(double value, int decimals, bool thousands) {
    if (!std::isfinite(value)) return nonFinite(value);
    // Rounding happens before grouping and sign, so the carry in "999.996" at 2 decimals gives
    // "1,000.00" when grouped.
    std::string text = roundDecimalText(shortestDigits(value), clampDecimals(decimals));
    if (thousands) text = groupThousands(text);
    // A value that rounds to zero carries no sign: "0.00", not "-0.00".
    if (std::signbit(value) && !allZero(text)) text.insert(text.begin(), '-');
    return text;
}

// A value that rounds to zero comes back as +0.0, since formatFixed drops the sign of an all-zero
// result.
double roundHalfAway(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    std::string text = formatFixed(value, decimals, false);
    double out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

// Text outside specifiers is copied; "%%" gives "%", and a lone "%" at the end is copied as is.
std::string formatNumber(std::string_view pattern, double value) {
    std::string out;
    bool used = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c != '%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        if (pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // "%" ["-"] [width] ["." precision] type
        size_t j = i + 1;
        bool left = false;
        if (j < pattern.size() && pattern[j] == '-') left = true, ++j;
        int width = 0;
        // Width and precision stop growing at 1000 or more. A further digit is then read as the
        // type, which is unknown, so "%12345d" is copied as written.
        while (j < pattern.size() && isDigit(pattern[j]) && width < 1000)
            width = width * 10 + (pattern[j++] - '0');
        int precision = -1;
        if (j < pattern.size() && pattern[j] == '.') {
            ++j;
            precision = 0;
            while (j < pattern.size() && isDigit(pattern[j]) && precision < 1000)
                precision = precision * 10 + (pattern[j++] - '0');
        }
        // A specifier cut off by the end of the pattern is copied verbatim.
        if (j >= pattern.size()) {
            out.append(pattern.substr(i));
            break;
        }
        // Lower-casing lets "%D", "%F", "%N", "%G" and "%S" work like their lower-case forms.
        char type = static_cast<char>(pattern[j] | 0x20);
        std::string field;
        // Any later specifier, even an unknown one, still receives the width padding below:
        // "%d%5d" ends in five blanks.
        if (used) {
            field.clear(); // one value per call: a second specifier prints nothing
        } else if (type == 'd') {
            if (!std::isfinite(value)) {
                field = nonFinite(value);
            } else {
                // Rounds half away to an integer; a precision sets the minimum digit count, capped
                // at 20, so "%.5d" of -42.5 gives "-00043".
                field = formatFixed(value, 0, false);
                bool neg = !field.empty() && field[0] == '-';
                std::string digits = neg ? field.substr(1) : field;
                int minDigits = precision > kMaxDecimals ? kMaxDecimals : precision;
                if (static_cast<int>(digits.size()) < minDigits)
                    digits.insert(0, minDigits - digits.size(), '0');
                field = (neg ? "-" : "") + digits;
            }
        } else if (type == 'f' || type == 'n') {
            // Two decimals when no precision is written; "n" adds thousands separators.
            field = formatFixed(value, precision < 0 ? 2 : precision, type == 'n');
        } else if (type == 'g' || type == 's') {
            // "%s" always uses 15 significant digits and ignores any written precision.
            field = formatGeneral(value, type == 'g' ? precision : 15);
        } else {
            // An unknown type is copied literally and does not spend the value.
            out.append(pattern.substr(i, j - i + 1));
            i = j;
            continue;
        }
        used = true;
        // Blanks pad to the width, on the right with "-" and otherwise on the left; a longer field
        // is never cut.
        if (width > 0 && static_cast<int>(field.size()) < width)
            field = left ? field + std::string(width - field.size(), ' ')
                         : std::string(width - field.size(), ' ') + field;
        out += field;
        i = j;
    }
    return out;
}

std::optional<double> parseNumber(std::string_view text) {
    std::string clean;
    if (!scanNumber(text, clean, true)) return std::nullopt;
    double value = 0;
    auto res = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    // Out-of-range text such as "1e999" gives nullopt, through either the error code or the
    // isfinite test.
    if (res.ec != std::errc() || res.ptr != clean.data() + clean.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> parseInteger(std::string_view text) {
    std::string clean;
    if (!scanNumber(text, clean, false)) return std::nullopt;
    long long value = 0;
    auto res = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    // Decimal only; values beyond long long fail through from_chars's range error.
    if (res.ec != std::errc() || res.ptr != clean.data() + clean.size()) return std::nullopt;
    return value;
}

namespace {

// The last two digits of the magnitude: 2024 gives "24" and 5 gives "05".
std::string twoDigits(int v) {
    v = std::abs(v) % 100;
    return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

bool startsWithNoCase(std::string_view s, size_t at, std::string_view word) {
    // Callers pass at below s.size(). `word` must be lower case, because only the pattern side is
    // folded.
    if (s.size() - at < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
        if ((s[at + k] | 0x20) != word[k]) return false;
    return true;
}

size_t runLength(std::string_view s, size_t at, char lowerLetter) {
    size_t n = 0;
    while (at + n < s.size() && (s[at + n] | 0x20) == lowerLetter)
        ++n;
    return n;
}

// True when the pattern holds a morning/afternoon part, which puts the hours on the 12-hour clock.
bool hasAmPm(std::string_view pattern) {
    // Quoted text is skipped, so an "am/pm" inside quotes does not switch the clock; an unclosed
    // quote runs to the end.
    char quote = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (startsWithNoCase(pattern, i, "am/pm") || startsWithNoCase(pattern, i, "ampm") ||
                   startsWithNoCase(pattern, i, "a/p")) {
            return true;
        }
    }
    return false;
}

// Copies a designator in the letter case the pattern wrote it ("am/pm" -> "pm", "AM/PM" -> "PM").
std::string caseLike(std::string_view written, const char* text) {
    std::string out(text);
    // Only the first letter decides the case: "Am/pm" gives "PM".
    bool upper = written[0] >= 'A' && written[0] <= 'Z';
    for (char& ch : out)
        ch = upper ? static_cast<char>(ch & ~0x20) : static_cast<char>(ch | 0x20);
    return out;
}

} // namespace

std::string formatDateTime(std::string_view pattern, const DateTime& dt) {
    // Decided once for the whole pattern, so an "h" written before the designator already shows
    // the 12-hour value.
    const bool twelve = hasAmPm(pattern);
    const int month = dt.month >= 1 && dt.month <= 12 ? dt.month : 1;
    // Hour 0 shows as 12 and hour 13 as 1.
    const int hour12 = dt.hour % 12 == 0 ? 12 : dt.hour % 12;
    const bool pm = dt.hour >= 12;
    std::string out;
    // Set only by an hour token, cleared by every other token, and kept across literals, so both
    // "hh:mm" and "hh mm" give minutes.
    bool lastWasHour = false;
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        char lc = static_cast<char>(c | 0x20);
        bool hourNow = false;
        if (c == '"' || c == '\'') {
            // An unclosed quote copies the rest of the pattern, and i then passes the end.
            size_t end = pattern.find(c, i + 1);
            if (end == std::string_view::npos) end = pattern.size();
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (startsWithNoCase(pattern, i, "am/pm")) {
            out += caseLike(pattern.substr(i), pm ? "pm" : "am");
            i += 5;
        } else if (startsWithNoCase(pattern, i, "ampm")) {
            // Always upper case, whatever case the pattern uses.
            out += pm ? "PM" : "AM"; // the system's designators
            i += 4;
        } else if (startsWithNoCase(pattern, i, "a/p")) {
            out += caseLike(pattern.substr(i), pm ? "p" : "a");
            i += 3;
        } else if (lc == 'y') {
            size_t n = runLength(pattern, i, 'y');
            // "y" and "yy" give two digits; three or more give the full year, zero-padded to at
            // least four digits.
            if (n <= 2) {
                out += twoDigits(dt.year);
            } else {
                std::string y = std::to_string(dt.year);
                out += std::string(y.size() < 4 ? 4 - y.size() : 0, '0') + y;
            }
            i += n;
        } else if (lc == 'm') {
            size_t n = runLength(pattern, i, 'm');
            // "mmm" and longer stay month names even right after an hour.
            if (lastWasHour && n <= 2) {
                // Right after an hour, "m"/"mm" are the minutes, as the class library has it.
                out += n == 1 ? std::to_string(dt.minute) : twoDigits(dt.minute);
            } else if (n == 1) {
                out += std::to_string(month);
            } else if (n == 2) {
                out += twoDigits(month);
            } else if (n == 3) {
                out += kShortMonthNames[month - 1];
            } else {
                out += kLongMonthNames[month - 1];
            }
            i += n;
        } else if (lc == 'd') {
            size_t n = runLength(pattern, i, 'd');
            int dow = dt.dayOfWeek();
            if (n == 1)
                out += std::to_string(dt.day);
            else if (n == 2)
                out += twoDigits(dt.day);
            else if (n == 3)
                out += kShortDayNames[dow];
            else
                out += kLongDayNames[dow];
            i += n;
        } else if (lc == 'h') {
            size_t n = runLength(pattern, i, 'h');
            // Runs of three or more "h" act like "hh"; the same holds for "n" and "s" below.
            int h = twelve ? hour12 : dt.hour;
            out += n == 1 ? std::to_string(h) : twoDigits(h);
            i += n;
            hourNow = true;
        } else if (lc == 'n' || lc == 's') {
            size_t n = runLength(pattern, i, lc);
            int v = lc == 'n' ? dt.minute : dt.second;
            out += n == 1 ? std::to_string(v) : twoDigits(v);
            i += n;
        } else if (lc == 'z') {
            size_t n = runLength(pattern, i, 'z');
            std::string ms = std::to_string(dt.millisecond);
            // "z" and "zz" print the milliseconds unpadded; "zzz" pads to three, so 7 ms gives
            // "007".
            if (n >= 3 && ms.size() < 3) ms.insert(0, 3 - ms.size(), '0');
            out += ms;
            i += n;
        } else {
            out += c; // "/", ":", blanks and every other character stand for themselves
            ++i;
            continue; // literals leave the "minutes after an hour" reading as it was
        }
        lastWasHour = hourNow;
    }
    return out;
}

} // namespace platform
