/*
 * Thin wrappers over one shared string-to-number converter, plus a few byte-level text helpers. A
 * text that cannot be read as a number gives the default the caller passes.
 */
#include "letters/engine/Lettertext.h"

#include <algorithm>

#include "platform/vcl/Format.h"
#include "platform/vcl/NoDestructor.h"
#include "platform/vcl/Paths.h"
#include "xlib/Reputil.h"

namespace qv::letters {

namespace {

// Built once, on first use, and shared by every conversion below.
const RepUtil& repUtil() {
    static const platform::NoDestructor<RepUtil> util;
    return *util;
}

} // namespace

std::string_view trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

bool isFolderFileName(std::string_view name) {
    return platform::isSafeDataName(name) && name.find(':') == std::string_view::npos;
}

uint32_t getShadeColor(double percentage) {
    // Kept within 0-100 %, so the grey never spills into the next colour byte.
    const double pct = std::clamp(percentage, 0.0, 100.0);
    // At 25 % the grey level is (100 - 25) * 0.01 * 255 = 191.25, truncated to 191 and repeated in
    // each of the three colour bytes.
    const auto level = static_cast<uint32_t>((100 - pct) * 0.01 * 255);
    return level | level << 8 | level << 16;
}

// Only the space counts as a blank, and an empty text counts as all blanks.
bool isAllBlanks(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

double textToFloat(std::string_view text, double def) {
    return repUtil().strToFloatDef(text, def);
}

std::string minusOneText(std::string_view text) {
    // A text that cannot be read counts as 0 and gives "-1". The unsigned subtraction turns
    // -2147483648 into "2147483647".
    return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(textToInt(text, 0)) - 1u));
}

int textToInt(std::string_view text, int def) {
    return repUtil().strToIntDef(text, def);
}

std::string removeChar(std::string_view text, char c) {
    std::string out(text);
    out.erase(std::remove(out.begin(), out.end(), c), out.end());
    return out;
}

std::string formatAmount(double value) {
    return platform::formatFixed(value, 2, true);
}

std::string formatAmountText(std::string_view text) {
    return formatAmount(textToFloat(text, 0));
}

} // namespace qv::letters
