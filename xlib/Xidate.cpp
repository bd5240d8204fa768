#include "xlib/Xidate.h"

#include <cstdio>

#include "platform/vcl/Clock.h"

namespace {

// Put in front of two-digit years: "12/25/11" is 2011.
constexpr std::string_view kCentury = "20";

// A date part as a decimal number; 0 when it holds anything but digits.
int partNumber(std::string_view part) {
    if (part.empty()) return 0;
    int n = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string twoDigits(unsigned v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

// Positions pos .. pos + n - 1 of a text, cut to what it holds. setValid() can mark
// any text valid, so the parts are never read past its end.
std::string_view slice(std::string_view s, size_t pos, size_t n) {
    return pos < s.size() ? s.substr(pos, n) : std::string_view();
}

bool isDateSep(char c) {
    return c == '/' || c == '-';
}

} // namespace

XIDate::XIDate(std::string_view t) {
    setText(t);
}

XIDate::~XIDate() = default;

bool XIDate::isValidYMD(std::string_view ymd) {
    if (ymd.size() != 8) return false;
    const int year = partNumber(ymd.substr(0, 4));
    const int month = partNumber(ymd.substr(4, 2));
    const int day = partNumber(ymd.substr(6, 2));
    return year != 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::string XIDate::toYMD(std::string_view mdy) {
    size_t seps = 0, firstSep = 0;
    for (size_t i = 0; i < mdy.size(); ++i) {
        if (isDateSep(mdy[i]) && seps++ == 0) firstSep = i;
    }
    if (seps == 0) return "";

    std::string t;
    if (seps == 1) {
        // Month and day only: the year is the current one.
        std::string month(mdy.substr(0, firstSep));
        std::string day(mdy.substr(firstSep + 1));
        if (month.size() < 2) month.insert(0, "0");
        if (day.size() < 2) day.insert(0, "0");
        char year[16];
        std::snprintf(year, sizeof year, "%04d", platform::now().year);
        t = month + "/" + day + "/" + year;
    } else {
        t = mdy;
    }

    if (t.size() < 8 || !isDateSep(t[2]) || t[2] != t[5]) return "";
    if (t.size() == 8) return std::string(kCentury) + t.substr(6, 2) + t.substr(0, 2) + t.substr(3, 2);
    if (t.size() >= 10) return t.substr(6, 4) + t.substr(0, 2) + t.substr(3, 2);
    return "";
}

std::string XIDate::ymdToDisplay(std::string_view ymd) {
    if (ymd.size() < 8) return "";
    std::string out;
    out.reserve(10);
    out.append(ymd.substr(4, 2)).append("/").append(ymd.substr(6, 2)).append("/").append(ymd.substr(0, 4));
    return out;
}

int XIDate::getMonth() const {
    return valid ? partNumber(slice(text, 4, 2)) : 0;
}
int XIDate::getDay() const {
    return valid ? partNumber(slice(text, 6, 2)) : 0;
}
int XIDate::getYear() const {
    return valid ? partNumber(slice(text, 0, 4)) : 0;
}

int XIDate::daysInMonthOf(std::string_view text) {
    XIDate d(text);
    return d.isValid() ? daysInMonth(static_cast<unsigned>(d.getMonth()), d.getYear()) : 0;
}

int XIDate::daysInMonth(unsigned month, int year) {
    switch (month) {
    case 2:
        return isLeap(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    default:
        return 0;
    }
}

bool XIDate::isLeap(int year) {
    return year % 4 == 0;
}

std::string XIDate::toMMYY() const {
    if (!valid) return "";
    return std::string(slice(text, 4, 2)) + std::string(slice(text, 2, 2));
}

bool XIDate::setText(std::string_view t) {
    valid = false;
    if (t.size() == 8)
        text = t;
    else if (t.size() == 10)
        text = toYMD(t);
    else
        return false;
    valid = isValidYMD(text);
    return valid;
}

bool XIDate::setYMD(unsigned month, unsigned day, int year) {
    if (month > 12 || day > 31) return false;
    return setText(std::to_string(year) + twoDigits(month) + twoDigits(day));
}

bool XIDate::nextDay() {
    unsigned month = static_cast<unsigned>(getMonth());
    unsigned day = static_cast<unsigned>(getDay()) + 1;
    int year = getYear();
    if (static_cast<unsigned>(daysInMonthOf(text)) < day) {
        day = 1;
        if (++month > 12) {
            month = 1;
            ++year; // at most 9999 + 1: the year part has four digits
        }
    }
    return setYMD(month, day, year);
}

void XIDate::addDays(unsigned n) {
    // A step that fails leaves the date invalid and unchanged, and so would every
    // further step: stop there rather than count out a huge n.
    for (unsigned i = 0; i < n; ++i)
        if (!nextDay()) break;
}
