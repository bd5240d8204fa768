#pragma once
// XIDate: a calendar date held as the text "yyyymmdd" with a validity flag. Dates
// arrive in the data as month/day/year texts ("12/25/2011", "12-25-11"); they are
// converted here by plain character work, never through locale or process settings.
//
// Validation is deliberately loose, as the data's peers expect: any day 1-31 is
// accepted in every month (30 February is valid, nextDay() moves it to 1 March),
// and every year divisible by 4 is a leap year.
//
// The letters library adds today's date, the date-text test, the later-than tests
// and the previous day on its side; they need nothing but the public operations.
#include <string>
#include <string_view>

class XIDate {
public:
    // Empty text, then setText(text).
    explicit XIDate(std::string_view text);
    ~XIDate();

    bool isValid() const { return valid; }
    void setValid(bool v) { valid = v; }

    // Exactly 8 characters, year part not 0, month 1-12, day 1-31.
    static bool isValidYMD(std::string_view ymd);
    // "yyyymmdd" from "mm/dd/yyyy", "mm/dd/yy" (year 20yy), "mm-dd-yyyy" or "m/d"
    // (current year); "" for anything else. Characters after a 4-digit year are ignored.
    static std::string toYMD(std::string_view mdy);
    // "mm/dd/yyyy" from a text of at least 8 characters, else "".
    static std::string ymdToDisplay(std::string_view ymd);

    // Parts of the text when valid, else 0.
    int getMonth() const;
    int getDay() const;
    int getYear() const;

    // Days in the month of a date text; 0 when the text is no valid date.
    static int daysInMonthOf(std::string_view text);
    // 0 for month 0 or above 12.
    static int daysInMonth(unsigned month, int year);
    static bool isLeap(int year);

    const std::string& getText() const { return text; }
    std::string toDisplay() const { return ymdToDisplay(text); }
    // "mmyy" when valid, else "".
    std::string toMMYY() const;

    // An 8-character text is stored as it is, a 10-character one as toYMD() of it;
    // any other length is not stored. Returns the new validity.
    bool setText(std::string_view t);
    // Month above 12 or day above 31: false, nothing changes. Otherwise stores
    // year + mm + dd through setText().
    bool setYMD(unsigned month, unsigned day, int year);
    // The next calendar day; false (text unchanged) for a date that is not valid.
    bool nextDay();
    void addDays(unsigned n);

private:
    std::string text;
    bool valid = false;
};
