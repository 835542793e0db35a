// The words of the recurrence descriptions, in the user's language: names of days,
// months and weeks of the month, and the lists built from a set of them.
#pragma once

#include <QString>
#include <QtGlobal>

namespace RecurrenceTexts {

// Member n (1 = Monday .. 7 = Sunday), or an empty text outside that range.
QString DayName(int day);
// Member n (1 = January .. 12 = December).
QString MonthName(int month);
// Member n (1 = "1st" .. 5 = "Last").
QString WeekOfMonthName(int week);

// " Monday, Friday": each member in bit order preceded by a blank and followed
// by a comma, the last comma dropped. Empty for an empty set.
QString DayList(quint8 days);
QString MonthList(quint16 months);
QString WeekOfMonthList(quint8 weeks);

}  // namespace RecurrenceTexts
