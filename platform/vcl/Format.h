#pragma once
// Numbers and dates with fixed United States conventions, whatever the process
// locale: "," thousands, "." decimals, "/" date separator, English names.
#include <optional>
#include <string>
#include <string_view>

#include "platform/vcl/Clock.h"

namespace platform {

// Rounds to the given decimals, ties half away from zero (done on the decimal text,
// so 2.675 -> 2.68 and 1.005 -> 1.01 as a person expects).
double roundHalfAway(double value, int decimals);
// "%.Nf" with ties half away from zero; thousands separators when asked ("%.Nn").
std::string formatFixed(double value, int decimals, bool thousands);
// A subset of the class library's Format(): "%d", "%s", "%.Nn", "%.Nf", "%g" are the
// patterns the system uses; callers pass one value per call.
std::string formatNumber(std::string_view pattern, double value);

// Reads a decimal number the forgiving way ("1,234.50", leading/trailing blanks);
// std::nullopt when the text is no number.
std::optional<double> parseNumber(std::string_view text);
std::optional<long long> parseInteger(std::string_view text);

// FormatDateTime patterns: yyyy yy mmmm mmm mm m dddd ddd dd d hh h nn n ss s zzz z,
// am/pm and a/p (written in the pattern's letter case), ampm ("AM"/"PM"); any of them
// puts the hours on the 12-hour clock. "m"/"mm" right after an hour are the minutes.
// "/" and ":" literal, text in double or single quotes copied.
std::string formatDateTime(std::string_view pattern, const DateTime& dt);
extern const char* const kShortMonthNames[12];
extern const char* const kLongMonthNames[12];
extern const char* const kShortDayNames[7]; // Sunday first
extern const char* const kLongDayNames[7];

} // namespace platform
