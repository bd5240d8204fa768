/*
 * List helpers on XVector, today's date from the platform clock, date-text checks and comparisons,
 * and day stepping for XIDate. stepDays first walks single days until the start is an ordinary
 * date. It then turns the date into a serial day number, adds the step, and turns the sum back
 * into a date, keeping years within 1000-9999.
 */
#include "letters/engine/Xletterext.h"

#include <cstdio>
#include <stdexcept>

#include "platform/vcl/Clock.h"
#include "xlib/Xmask.h"

namespace XLetterExt {

bool isListText(std::string_view text) {
    // The empty text counts as a list, so an empty field passes.
    if (text.empty()) return true;
    return text.size() >= 2 && text.front() == vectorBegin[0] && text.back() == vectorEnd[0];
}

void insertAt(XVector& list, size_t index, const XVector& other) {
    // An index at or past the end falls back to appending, so no iterator past end() is formed.
    if (index >= list.items.size()) {
        appendAll(list, other);
        return;
    }
    // A copy first: inserting a vector's own range into itself is not allowed.
    const std::vector<std::string> added = other.items;
    list.items.insert(list.items.begin() + static_cast<std::ptrdiff_t>(index), added.begin(), added.end());
}

void appendAll(XVector& list, const XVector& other) {
    // The copy also lets a list append itself: it doubles rather than reading the range it grows.
    const std::vector<std::string> added = other.items;
    list.items.insert(list.items.end(), added.begin(), added.end());
}

const std::string& at(const XVector& list, size_t index) {
    return list.items.at(index);
}

namespace {

std::string todayYMD() {
    const platform::DateTime now = platform::now();
    char buf[32];
    // Zero-padded fields give eight digits for years 1000-9999, e.g. 2010, 3, 15 -> "20100315".
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", now.year, now.month, now.day);
    return buf;
}

// Serial day numbers on the system's calendar, where every fourth year is a leap
// year: day 1 is 1 January of year 1.
long long dayNumber(int year, int month, int day) {
    // Each whole year before this one adds 365 days, and every fourth one a leap day: 1 January of
    // year 5 is 365*4 + 1 + 1 = 1462.
    long long n = 365LL * (year - 1) + (year - 1) / 4;
    for (int m = 1; m < month; ++m)
        n += XIDate::daysInMonth(static_cast<unsigned>(m), year);
    return n + day;
}

void fromDayNumber(long long n, int& year, int& month, int& day) {
    const long long n0 = n - 1;
    // Four years make a 1461-day cycle: n = 1462 gives n0 = 1461, cycle 1, rest 0, so year 5, day
    // 0 of the year, 1 January.
    const long long cycle = n0 / 1461, rest = n0 % 1461;
    // The leap year's last day has rest 1460, and 1460/365 = 4, so the cap of 3 keeps it in year 4
    // as day 365, i.e. 31 December.
    const long long yearInCycle = rest / 365 > 3 ? 3 : rest / 365;
    year = static_cast<int>(cycle * 4 + yearInCycle + 1);
    int dayOfYear = static_cast<int>(rest - yearInCycle * 365);
    month = 1;
    // Month lengths are taken off until the rest fits; December takes whatever is left.
    while (month < 12 && dayOfYear >= XIDate::daysInMonth(static_cast<unsigned>(month), year)) {
        dayOfYear -= XIDate::daysInMonth(static_cast<unsigned>(month), year);
        ++month;
    }
    day = dayOfYear + 1;
}

constexpr int kFirstYear = 1000; // the first year that "yyyymmdd" holds without a leading 0
constexpr int kLastYear = 9999;

bool pastMonthEnd(const XIDate& d) {
    return d.getDay() > XIDate::daysInMonth(static_cast<unsigned>(d.getMonth()), d.getYear());
}

} // namespace

XIDate today() {
    return XIDate(todayYMD());
}

void setToday(XIDate& date) {
    date.setText(todayYMD());
}

bool isValidDate(std::string_view text) {
    return XIDate::isValidYMD(XIDate::toYMD(text));
}

bool isLaterThan(const XIDate& date, std::string_view ymd) {
    return std::string_view(date.getText()) > ymd;
}

bool isSameOrLaterThan(const XIDate& date, std::string_view ymd) {
    return std::string_view(date.getText()) >= ymd;
}

bool previousDay(XIDate& date) {
    if (!date.isValid()) return false;
    int month = date.getMonth(), day = date.getDay(), year = date.getYear();
    // The 1st steps to the previous month's last day, and January goes to December of the year
    // before.
    if (day == 1) {
        if (--month == 0) {
            month = 12;
            --year;
        }
        day = XIDate::daysInMonth(static_cast<unsigned>(month), year);
    } else {
        --day;
    }
    // setYMD decides the result, so a step out of the allowed years reports false.
    return date.setYMD(static_cast<unsigned>(month), static_cast<unsigned>(day), year);
}

void stepDays(XIDate& date, long long days) {
    // The step is clamped first, so the day-number sums below stay far from overflow.
    if (days > kMaxDaySteps) days = kMaxDaySteps;
    if (days < -kMaxDaySteps) days = -kMaxDaySteps;
    if (!date.isValid()) return;
    // The irregular starts (a day past the month's end, a year before 1000) take
    // single steps until the date is an ordinary one.
    while (days > 0 && (pastMonthEnd(date) || date.getYear() < kFirstYear)) {
        if (!date.nextDay()) return;
        --days;
    }
    while (days < 0 && (pastMonthEnd(date) || date.getYear() < kFirstYear)) {
        if (!previousDay(date)) return;
        ++days;
    }
    // The single steps may already have used up the whole count.
    if (days == 0) return;

    const long long first = dayNumber(kFirstYear, 1, 1), last = dayNumber(kLastYear, 12, 31);
    long long n = dayNumber(date.getYear(), date.getMonth(), date.getDay()) + days;
    int year = 0, month = 0, day = 0;
    if (n > last) {
        date.setYMD(12, 31, kLastYear);
        date.nextDay(); // fails past 9999, as the day-by-day walk does
    } else if (n < first) {
        date.setYMD(1, 1, kFirstYear);
        previousDay(date); // fails before 1000
    } else {
        // Within the bounds the serial-day round trip gives the same date as stepping one day at a
        // time.
        fromDayNumber(n, year, month, day);
        date.setYMD(static_cast<unsigned>(month), static_cast<unsigned>(day), year);
    }
}

} // namespace XLetterExt
