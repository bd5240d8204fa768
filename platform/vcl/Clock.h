#pragma once
// Local wall-clock time that tests can set.
#include <optional>

namespace platform {

struct DateTime {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    int dayOfWeek() const; // 0 = Sunday
    bool operator==(const DateTime&) const = default;
};

DateTime now();
// The date-time number of the class library: days since 30 December 1899, the time of
// day as the fraction (negative days before that date, the fraction still counted forward).
double toDateTimeNumber(const DateTime& dt);
// Fixes now() to the given value (std::nullopt: back to the real clock).
void setClockForTests(std::optional<DateTime> fixed);

} // namespace platform
