#pragma once
// The small text and number helpers that the letter engine's commands share. They
// read only their arguments, so every part of the engine may use them.
#include <cstdint>
#include <string>
#include <string_view>

namespace qv::letters {

// Without blanks and control characters at either end.
std::string_view trimmed(std::string_view s);
// A name from a template or the letter data that stays inside the template folder:
// no separator, no "..", no drive colon.
bool isFolderFileName(std::string_view name);
uint32_t getShadeColor(double percentage);
bool isAllBlanks(std::string_view text);
double textToFloat(std::string_view text, double def);
int textToInt(std::string_view text, int def);
// The whole number of the text less one, wrapping in 32 bits like the rest of the
// integer arithmetic on values from data.
std::string minusOneText(std::string_view text);
std::string removeChar(std::string_view text, char c);
inline std::string removeCommas(std::string_view text) {
    return removeChar(text, ',');
}
std::string formatAmount(double value);
std::string formatAmountText(std::string_view text);

} // namespace qv::letters
