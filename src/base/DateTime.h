// Day-count date-times (days since 1899-12-30 00:00, the fraction is the time of
// day) and the one unit of calendar arithmetic that everything else goes through.
// A day count is a wall-clock reading without a time zone: nothing here looks at
// the system's zone, so an hour that summer time skips or repeats is an hour
// like any other.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

using TDateTime = double;

namespace DateUtil {

constexpr double MSecsPerDay = 86400000.0;
constexpr double OneMinute = 1.0 / 1440.0;
constexpr double OneHour = 1.0 / 24.0;

// The day of the count's zero.
QDate Epoch();

// Whole days: the integer part, truncated toward zero.
TDateTime DateOf(TDateTime x);
// The time of day: the fraction, always non-negative.
TDateTime TimeOf(TDateTime x);

TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second = 0, int msec = 0);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second = 0,
                         int msec = 0);

// Split into a calendar date and a time of day, rounding to the millisecond
// (so 0.9999999999 is the next day at midnight).
QDate ToQDate(TDateTime x);
QTime ToQTime(TDateTime x);
// The fields as a QDateTime in Qt::UTC, which has no summer time, so that every
// day count is a valid QDateTime in any zone. Never convert it to local time: a
// date-time editor that shows it works in Qt::UTC too.
QDateTime ToQDateTime(TDateTime x);
TDateTime FromQDate(const QDate& date);
// The date and time fields as the QDateTime reads them, without zone arithmetic.
TDateTime FromQDateTime(const QDateTime& dateTime);
TDateTime FromDateAndTime(const QDate& date, const QTime& time);

// "yyyy-MM-dd HH:mm" and "yyyy-MM-dd HH:mm:ss": the stored fields as they are,
// the same in every time zone.
QString MinuteText(TDateTime x);
QString SecondText(TDateTime x);

int YearOf(TDateTime x);
int MonthOf(TDateTime x);
int DayOf(TDateTime x);
// 1 = Monday .. 7 = Sunday.
int DayOfWeek(TDateTime x);
// ISO 8601 week of the year, 1..53.
int IsoWeek(TDateTime x);
int DaysInMonth(int year, int month);
bool IsLeapYear(int year);

}  // namespace DateUtil
