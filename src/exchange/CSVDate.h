// Date-times in task CSV files: "yyyy-mm-dd hh:mm:ss" whatever the locale, so
// that a file written on one machine reads the same on any other.
#pragma once

#include "base/DateTime.h"

#include <QString>

namespace CSVDate {

// The text of a date-time; seconds are cut, not rounded. Empty for a value no
// calendar date can stand for.
QString Format(TDateTime value);
// The text of a calendar date and a time of day given apart.
QString Format(const QDate& date, const QTime& time);

// Reads "yyyy-mm-dd hh:mm:ss": "-" between the date parts, ":" between the
// time parts, blanks or one "T" (ISO 8601) between date and time. Month, day,
// hours, minutes and seconds may have one digit, the seconds or the whole time
// may be left out, and blanks around the text are allowed. False for anything
// else or a date or time that does not exist.
bool Parse(const QString& text, QDate* date, QTime* time);
// The date-time of a text, or the clock's now when the text does not parse.
TDateTime ParseOrNow(const QString& text);

}  // namespace CSVDate
