/*
 * Turns a range number and a day into a closed interval of date values. DateRangeFor strips the
 * time of day, then hands the day to a week, month or year helper, and each of these passes its
 * first and last date to Days, which sets the bounds. TDateRanges runs this for every number in
 * its constructor, so later lookups are plain array reads. The caption functions translate their
 * text on every call.
 */
#include "filtering/DateRanges.h"

#include <QCoreApplication>
#include <QStringList>

#include <iterator>

namespace {

// The last millisecond of a day: every instant of that day is at or before it.
constexpr double kEndOfDay = (86400000.0 - 1.0) / DateUtil::MSecsPerDay;

// Both arguments are whole dates. Adding the end-of-day fraction to last keeps a task due late
// that day inside the range.
TDateRange Days(TDateTime first, TDateTime last)
{
    return TDateRange{first, last + kEndOfDay};
}

TDateRange Week(TDateTime anyDay)
{
    // Monday counts as 1, so a Thursday (4) goes back 3 days, and adding 6 then gives that week's
    // Sunday.
    const TDateTime monday = anyDay - (DateUtil::DayOfWeek(anyDay) - 1);
    return Days(monday, monday + 6);
}

TDateRange Month(const QDate& anyDay)
{
    const QDate first(anyDay.year(), anyDay.month(), 1);
    // The length comes from the calendar, so leap years need no special case: 1 February 2024 plus
    // 28 days is 29 February.
    return Days(DateUtil::FromQDate(first), DateUtil::FromQDate(first.addDays(first.daysInMonth() - 1)));
}

TDateRange Year(int year)
{
    return Days(DateUtil::EncodeDate(year, 1, 1), DateUtil::EncodeDate(year, 12, 31));
}

}  // namespace

TDateRange DateRangeFor(int range, TDateTime today)
{
    const TDateTime day = DateUtil::DateOf(today);
    const QDate date = DateUtil::ToQDate(day);
    switch (range) {
    case TMDateRange::Yesterday: return Days(day - 1, day - 1);
    case TMDateRange::Today: return Days(day, day);
    case TMDateRange::Tomorrow: return Days(day + 1, day + 1);
    case TMDateRange::LastWeek: return Week(day - 7);
    // addMonths shortens the day where needed (31 March becomes the end of February) and crosses
    // years. Month uses only the year and month of the result.
    case TMDateRange::LastMonth: return Month(date.addMonths(-1));
    case TMDateRange::LastYear: return Year(date.year() - 1);
    case TMDateRange::ThisWeek: return Week(day);
    case TMDateRange::ThisMonth: return Month(date);
    case TMDateRange::ThisYear: return Year(date.year());
    case TMDateRange::NextWeek: return Week(day + 7);
    case TMDateRange::NextMonth: return Month(date.addMonths(1));
    case TMDateRange::NextYear: return Year(date.year() + 1);
    // An unknown number yields a range with both bounds 0 rather than an error.
    default: return TDateRange{};
    }
}

TDateRanges::TDateRanges(TDateTime today)
    : m_today(DateUtil::DateOf(today))
{
    for (int range = 0; range < TMDateRange::Count; ++range)
        m_ranges[static_cast<size_t>(range)] = DateRangeFor(range, m_today);
}

QString DateRangeCaption(int range)
{
    // The position in this list is the range number, so the order must follow the TMDateRange
    // constants.
    static constexpr const char* captions[] = {
        QT_TRANSLATE_NOOP("DateRanges", "Yesterday"),  QT_TRANSLATE_NOOP("DateRanges", "Today"),
        QT_TRANSLATE_NOOP("DateRanges", "Tomorrow"),   QT_TRANSLATE_NOOP("DateRanges", "Last Week"),
        QT_TRANSLATE_NOOP("DateRanges", "Last Month"), QT_TRANSLATE_NOOP("DateRanges", "Last Year"),
        QT_TRANSLATE_NOOP("DateRanges", "This Week"),  QT_TRANSLATE_NOOP("DateRanges", "This Month"),
        QT_TRANSLATE_NOOP("DateRanges", "This Year"),  QT_TRANSLATE_NOOP("DateRanges", "Next Week"),
        QT_TRANSLATE_NOOP("DateRanges", "Next Month"), QT_TRANSLATE_NOOP("DateRanges", "Next Year"),
    };
    return range >= 0 && range < static_cast<int>(std::size(captions))
               ? QCoreApplication::translate("DateRanges", captions[range])
               : QString();
}

QString EmptyDateCaption()
{
    return QCoreApplication::translate("DateRanges", "Empty date");
}
