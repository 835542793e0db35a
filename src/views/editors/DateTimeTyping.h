// How the date and time boxes read what a person types, in the program's
// locale: the numbers of a date in the locale's order with any separator
// between them, and a time with or without its minutes and AM/PM marker.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace DateTyping {

// The locale's short date form with a four-digit year: a box that shows only
// two digits of the year hides the century of dates years away.
QString DateFormat(const QLocale& locale);
// Hours and minutes in the locale's short time form (no seconds, no zone).
QString TimeFormat(const QLocale& locale);

// A typed date: day, month and year in the locale's order, separated by
// anything that is not a digit ("12/25/2026", "12-25-26", "12.25.2026"), the
// ISO form "2026-12-25", day and month alone for a date of `today`'s year, or
// the locale's own form when it spells the month. A two-digit year falls in
// the century around `today`. An invalid date when the text is no date.
QDate ParseDate(const QString& text, const QLocale& locale, const QDate& today);

// A typed time: "9:30", "09.30", "930", "1430", "9", "2:30 pm", "2pm", with
// the locale's AM/PM texts or "am"/"pm"/"a"/"p"; seconds may follow the
// minutes. An invalid time when the text is no time.
QTime ParseTime(const QString& text, const QLocale& locale);

}  // namespace DateTyping
