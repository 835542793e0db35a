#include "base/DateTime.h"

#include <cmath>

namespace DateUtil {

namespace {

constexpr qint64 kMSecsPerDay = 86400000;

// Milliseconds of the absolute value, split into whole days and the rest, the
// way the stored format has always been decoded: round first, then split.
struct Split {
    qint64 days;
    qint64 msecs;
};

Split SplitDayCount(TDateTime x)
{
    const qint64 total = std::llround(std::fabs(x) * MSecsPerDay);
    Split s{total / kMSecsPerDay, total % kMSecsPerDay};
    if (x < 0)
        s.days = -s.days;
    return s;
}

// Date and time formatted apart: no QDateTime, so no zone can shift or drop the text.
QString IsoText(TDateTime x, const QString& timeFormat)
{
    return ToQDate(x).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + ToQTime(x).toString(timeFormat);
}

}  // namespace

QDate Epoch()
{
    return QDate(1899, 12, 30);
}

TDateTime DateOf(TDateTime x)
{
    return std::trunc(x);
}

TDateTime TimeOf(TDateTime x)
{
    return std::fabs(x - std::trunc(x));
}

TDateTime EncodeDate(int year, int month, int day)
{
    return FromQDate(QDate(year, month, day));
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / MSecsPerDay;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    // Before the epoch the time of day still counts forward from midnight, so it
    // is subtracted from the negative day count rather than added.
    return FromDateAndTime(QDate(year, month, day), QTime(hour, minute, second, msec));
}

QDate ToQDate(TDateTime x)
{
    return Epoch().addDays(SplitDayCount(x).days);
}

QTime ToQTime(TDateTime x)
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(SplitDayCount(x).msecs));
}

QDateTime ToQDateTime(TDateTime x)
{
    return QDateTime(ToQDate(x), ToQTime(x), Qt::UTC);
}

TDateTime FromQDate(const QDate& date)
{
    return static_cast<double>(Epoch().daysTo(date));
}

TDateTime FromDateAndTime(const QDate& date, const QTime& time)
{
    const double days = FromQDate(date);
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / MSecsPerDay : 0.0;
    return days >= 0 ? days + fraction : days - fraction;
}

TDateTime FromQDateTime(const QDateTime& dateTime)
{
    return FromDateAndTime(dateTime.date(), dateTime.time());
}

QString MinuteText(TDateTime x)
{
    return IsoText(x, QStringLiteral("HH:mm"));
}

QString SecondText(TDateTime x)
{
    return IsoText(x, QStringLiteral("HH:mm:ss"));
}

int YearOf(TDateTime x)
{
    return ToQDate(x).year();
}

int MonthOf(TDateTime x)
{
    return ToQDate(x).month();
}

int DayOf(TDateTime x)
{
    return ToQDate(x).day();
}

int DayOfWeek(TDateTime x)
{
    return ToQDate(x).dayOfWeek();
}

int IsoWeek(TDateTime x)
{
    return ToQDate(x).weekNumber();
}

int DaysInMonth(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

bool IsLeapYear(int year)
{
    return QDate::isLeapYear(year);
}

}  // namespace DateUtil
