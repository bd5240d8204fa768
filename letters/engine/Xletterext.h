#pragma once
// The operations that only the letters library adds to the shared X classes: the
// list-text test, inserting and appending whole lists, today's date, the date-text
// test, the later-than tests, the previous day and day stepping, the mini log's file
// name. They work through the classes' public members, so both libraries build the
// classes themselves from the same sources.
#include <string>
#include <string_view>

#include "xlib/Xidate.h"
#include "xlib/Xvector.h"

namespace XLetterExt {

// True for the empty text, or for a text of at least 2 characters that begins with
// vectorBegin and ends with vectorEnd.
bool isListText(std::string_view text);
// The items of `other`, in order, before the item at `index`; an index at or past the
// end appends them. `other` may be the list itself.
void insertAt(XVector& list, size_t index, const XVector& other);
void appendAll(XVector& list, const XVector& other);
// The item at the index; throws std::out_of_range past the end.
const std::string& at(const XVector& list, size_t index);

// Today's date (platform clock), valid.
XIDate today();
void setToday(XIDate& date);
// The month/day/year text converts to a valid date: "03/15/2010" yes, "2010-03-15" no.
bool isValidDate(std::string_view text);
// Plain byte comparison of the "yyyymmdd" texts, which orders them by date.
bool isLaterThan(const XIDate& date, std::string_view ymd);
bool isSameOrLaterThan(const XIDate& date, std::string_view ymd);
// One calendar day back; a date that is not valid stays as it is (false).
bool previousDay(XIDate& date);

// Day counts beyond this many days either way are cut to it.
inline constexpr int kMaxDaySteps = 100000;
// Moves the date by `days` (clamped to kMaxDaySteps) with the same result as that
// many nextDay() or previousDay() steps: a day past its month's end (30 February)
// first steps to the next month's first or one day back at a time, the years stay
// within 1000-9999 (a step beyond them fails and leaves the date invalid at the
// boundary), and a date that is not valid does not move.
void stepDays(XIDate& date, long long days);

} // namespace XLetterExt
