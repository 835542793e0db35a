#include "recurrence/TMRecurrenceTexts.h"

#include <array>

namespace RecurrenceTexts {

namespace {

constexpr std::array<const char*, 7> kDays = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                              "Friday", "Saturday", "Sunday"};
constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",
                                                 "May",     "June",     "July",      "August",
                                                 "September", "October", "November", "December"};
constexpr std::array<const char*, 5> kWeeks = {"1st", "2nd", "3rd", "4th", "Last"};

template <std::size_t N>
QString Name(const std::array<const char*, N>& names, int member)
{
    if (member < 1 || member > static_cast<int>(N))
        return QString();
    return QString::fromLatin1(names[static_cast<std::size_t>(member - 1)]);
}

template <std::size_t N>
QString List(const std::array<const char*, N>& names, quint32 set)
{
    QString text;
    for (int member = 1; member <= static_cast<int>(N); ++member) {
        if (set & (1u << member))
            text += QLatin1Char(' ') + Name(names, member) + QLatin1Char(',');
    }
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
