/*
 * Holds a time of day as six-digit hhmmss text, set to the current time on construction. toHNS
 * turns clock text such as "3:05 PM" into that form, and isValidHNS checks each pair against 23,
 * 59 and 59; isValidTime runs one after the other.
 */
#include "letters/engine/Xitime.h"

#include <cstdio>

#include "platform/vcl/Clock.h"
#include "xlib/Reputil.h"

namespace {

std::string nowHNS() {
    const platform::DateTime t = platform::now();
    char buf[16];
    // The % 100 keeps each part to two digits.
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", t.hour % 100, t.minute % 100, t.second % 100);
    return buf;
}

// One "0" in front of a part shorter than two characters; an empty part stays too
// short, and the text is then refused.
std::string padOne(std::string part) {
    if (part.size() < 2) part.insert(0, 1, '0');
    return part;
}

bool holdsEither(std::string_view text, char a, char b) {
    return text.find(a) != std::string_view::npos || text.find(b) != std::string_view::npos;
}

} // namespace

XITime::XITime() {
    setNow();
}

XITime::~XITime() = default;

void XITime::setNow() {
    text = nowHNS();
    valid = true;
}

std::string XITime::toHNS(std::string_view clockText) {
    size_t colons = 0;
    for (char c : clockText)
        if (c == ':') ++colons;
    if (colons == 0) return "";

    std::string t(clockText);
    if (colons <= 2) {
        const size_t colon = t.find(':');
        const RepUtil util;
        // 64 bits: adding 12 to the largest 32-bit hour stays defined.
        long long hours = util.strToIntDef(t.substr(0, colon), 0);
        // The marker letters count anywhere in the text: "12:30 AM" gives hour 0 and "3:05 PM"
        // gives hour 15, so "3:05 PM" becomes "15:05:00".
        if (holdsEither(t, 'a', 'A') && hours == 12) hours = 0;
        if (holdsEither(t, 'p', 'P') && hours != 12) hours += 12;
        const std::string minutes = t.substr(colon + 1, 2);
        std::string seconds = "00";
        if (colons == 2) seconds = colon + 4 <= t.size() ? t.substr(colon + 4, 2) : "";
        t = padOne(std::to_string(hours)) + ":" + padOne(minutes) + ":" + padOne(seconds);
    }
    // Only eight or more characters with a colon at index 2 or 5 are sliced into hhmmss, so
    // "15:05:00" gives "150500" and an hour of 100 gives "".
    if (t.size() > 7 && (t[2] == ':' || t[5] == ':')) return t.substr(0, 2) + t.substr(3, 2) + t.substr(6, 2);
    return "";
}

bool XITime::isValidHNS(std::string_view hns) {
    if (hns.size() != 6) return false;
    const RepUtil util;
    const int limits[3] = {23, 59, 59};
    for (int i = 0; i < 3; ++i) {
        const std::string_view pair = hns.substr(2 * i, 2);
        const int v = util.strToIntDef(pair, -1);
        if (v < 0 || v > limits[i]) return false;
    }
    return true;
}

bool XITime::isValidTime(std::string_view clockText) {
    return isValidHNS(toHNS(clockText));
}
