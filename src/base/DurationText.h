// Effort durations as the task editor's duration box types and shows them: a
// whole number of minutes written as "45 minutes", "1.5 hours", "2.5 days" or
// "2 weeks", and read back from short forms such as "90", "2.5d" or "3 h".
#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

namespace DurationText {

// The message for text that does not begin with a number.
QString InvalidNumberMessage();

// Reads typed text: optional blanks, a number (the locale's decimal separator or
// a point), optional blanks and an optional unit (minute(s), hour(s), day(s),
// week(s) in any letter case, or the first letter alone); no unit or an unknown
// one means minutes. The result is rounded to the nearest minute (a half to the
// even neighbour) and made positive. False, with *error set, for text that does
// not begin with a number or names more minutes than a duration can hold.
bool ParseMinutes(const QString& text, qint64* minutes, QString* error = nullptr,
                  const QLocale& locale = QLocale());

// The canonical text of a number of minutes (negative values count as positive).
QString FormatMinutes(qint64 minutes, const QLocale& locale = QLocale());

// The same for durations kept in days: the box shows round(days × 1440) minutes,
// and text that does not parse gives 0 days.
QString FormatDays(double days, const QLocale& locale = QLocale());
double DaysFromText(const QString& text, const QLocale& locale = QLocale());

}  // namespace DurationText
