/*
 * Gives local wall-clock time that a test can pin. now() returns the value set by setClockForTests
 * when there is one, or else reads the realtime clock into local calendar fields; one mutex guards
 * that value, so a test can set or clear it while other threads call now(). dayOfWeek and
 * toDateTimeNumber work on any DateTime and read a month outside 1..12 as 1; toDateTimeNumber also
 * reads a day outside 1..31 as 1.
 */
#include "platform/vcl/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace platform {

namespace {
std::mutex clockMutex;
std::optional<DateTime> fixedClock;
} // namespace

int DateTime::dayOfWeek() const {
    // Sakamoto's method on the proleptic Gregorian calendar.
    static const int offsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    int m = month < 1 || month > 12 ? 1 : month;
    long y = year - (m < 3 ? 1 : 0);
    // For 1 January 2000: m = 1, y = 1999, 1999 + 499 - 19 + 4 + 0 + 1 = 2484, and 2484 % 7 = 6,
    // which is Saturday.
    long w = (y + y / 4 - y / 100 + y / 400 + offsets[m - 1] + day) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

double toDateTimeNumber(const DateTime& dt) {
    const unsigned m = dt.month < 1 || dt.month > 12 ? 1 : static_cast<unsigned>(dt.month);
    const unsigned d = dt.day < 1 || dt.day > 31 ? 1 : static_cast<unsigned>(dt.day);
    // 30 December 1899 is day -25569 of the Unix count.
    using namespace std::chrono;
    // For 1 January 1970, the Unix count is 0, so the result is 25569.
    const long long days = sys_days{year{dt.year} / month{m} / day{d}}.time_since_epoch().count() + 25569;
    // 12:00:00.000 adds 0.5.
    const double time = ((dt.hour * 60.0 + dt.minute) * 60.0 + dt.second + dt.millisecond / 1000.0) / 86400.0;
    return static_cast<double>(days) + time;
}

DateTime now() {
    {
        std::lock_guard<std::mutex> lock(clockMutex);
        if (fixedClock) return *fixedClock;
    }
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    DateTime dt;
    dt.year = local.tm_year + 1900;
    dt.month = local.tm_mon + 1;
    dt.day = local.tm_mday;
    dt.hour = local.tm_hour;
    dt.minute = local.tm_min;
    dt.second = local.tm_sec > 59 ? 59 : local.tm_sec; // a leap second reads as :59
    dt.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
    return dt;
}

void setClockForTests(std::optional<DateTime> fixed) {
    std::lock_guard<std::mutex> lock(clockMutex);
    fixedClock = fixed;
}

} // namespace platform
