/*
 * Turns member numbers and bit sets into translated words for days, months and weeks of the month.
 * Each public function passes its table to Name for one member or to List for a set, so the range
 * check, the numbering from 1 and the punctuation are the same for all three. The tables hold only
 * source words, and translation happens on each call.
 */
#include "recurrence/TMRecurrenceTexts.h"

#include <QCoreApplication>

#include <array>

namespace RecurrenceTexts {

namespace {

// Marked for translation here, translated when a text is built.
constexpr std::array<const char*, 7> kDays = {
    QT_TRANSLATE_NOOP("RecurrenceTexts", "Monday"),   QT_TRANSLATE_NOOP("RecurrenceTexts", "Tuesday"),
    QT_TRANSLATE_NOOP("RecurrenceTexts", "Wednesday"), QT_TRANSLATE_NOOP("RecurrenceTexts", "Thursday"),
    QT_TRANSLATE_NOOP("RecurrenceTexts", "Friday"),   QT_TRANSLATE_NOOP("RecurrenceTexts", "Saturday"),
    QT_TRANSLATE_NOOP("RecurrenceTexts", "Sunday")};
constexpr std::array<const char*, 12> kMonths = {
    QT_TRANSLATE_NOOP("RecurrenceTexts", "January"),   QT_TRANSLATE_NOOP("RecurrenceTexts", "February"),
    QT_TRANSLATE_NOOP("RecurrenceTexts", "March"),     QT_TRANSLATE_NOOP("RecurrenceTexts", "April"),
    QT_TRANSLATE_NOOP("RecurrenceTexts", "May"),       QT_TRANSLATE_NOOP("RecurrenceTexts", "June"),
    QT_TRANSLATE_NOOP("RecurrenceTexts", "July"),      QT_TRANSLATE_NOOP("RecurrenceTexts", "August"),
    QT_TRANSLATE_NOOP("RecurrenceTexts", "September"), QT_TRANSLATE_NOOP("RecurrenceTexts", "October"),
    QT_TRANSLATE_NOOP("RecurrenceTexts", "November"),  QT_TRANSLATE_NOOP("RecurrenceTexts", "December")};
constexpr std::array<const char*, 5> kWeeks = {
    QT_TRANSLATE_NOOP("RecurrenceTexts", "1st"), QT_TRANSLATE_NOOP("RecurrenceTexts", "2nd"),
    QT_TRANSLATE_NOOP("RecurrenceTexts", "3rd"), QT_TRANSLATE_NOOP("RecurrenceTexts", "4th"),
    QT_TRANSLATE_NOOP("RecurrenceTexts", "Last")};

template <std::size_t N>
QString Name(const std::array<const char*, N>& names, int member)
{
    // Members count from 1 and the tables from 0: day 7 reads entry 6, "Sunday", while 0 and 8
    // stop here before the array is touched.
    if (member < 1 || member > static_cast<int>(N))
        return QString();
    return QCoreApplication::translate("RecurrenceTexts", names[static_cast<std::size_t>(member - 1)]);
}

template <std::size_t N>
QString List(const std::array<const char*, N>& names, quint32 set)
{
    QString text;
    for (int member = 1; member <= static_cast<int>(N); ++member) {
        // Bit n stands for member n, so bit 0 is never read. A day set of 34 has bits 1 and 5 and
        // gives " Monday, Friday,".
        if (set & (1u << member))
            text += QLatin1Char(' ') + Name(names, member) + QLatin1Char(',');
    }
    // Drops the last comma; on an empty set there is nothing to cut and the text stays empty.
    text.chop(1);
    return text;
}

}  // namespace

QString DayName(int day)
{
    return Name(kDays, day);
}

QString MonthName(int month)
{
    return Name(kMonths, month);
}

QString WeekOfMonthName(int week)
{
    return Name(kWeeks, week);
}

QString DayList(quint8 days)
{
    return List(kDays, days);
}

QString MonthList(quint16 months)
{
    return List(kMonths, months);
}

QString WeekOfMonthList(quint8 weeks)
{
    return List(kWeeks, weeks);
}

}  // namespace RecurrenceTexts
