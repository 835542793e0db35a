// Time zones with summer time for the tests of date-times. Stored date-times are
// wall-clock day counts without a zone, so every path that turns them into texts
// or steps through a series must give the same result in any zone, the hours
// that the clocks skip or repeat included.
#pragma once

#include "base/DateTime.h"
#include "kernel/TMTask.h"
#include "recurrence/TMRecurrenceRuleList.h"
#include "recurrence/TMRecurrenceRules.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <QtGlobal>

#include <ctime>
#include <vector>

namespace testing_support {

// Runs a scope under another system time zone and puts the previous one back.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope()
    {
        if (m_had)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    const bool m_had;
    const QByteArray m_previous;
};

// Whether the system's zone, as Qt sees it now, skips that local time (a local
// QDateTime there is invalid).
inline bool LocalTimeIsSkipped(const QDate& date, const QTime& time)
{
    return !QDateTime(date, time).isValid();
}

// Whether the local offset from UTC differs between the start and the end of
// that day: the clocks were switched on it.
inline bool LocalOffsetChangesOn(const QDate& day)
{
    return QDateTime(day, QTime(0, 0)).offsetFromUtc() != QDateTime(day, QTime(23, 59)).offsetFromUtc();
}

// A zone and its two switches of 2006: in spring the local hour from
// springHour:00 is skipped, in autumn the one from fallHour:00 is lived twice.
struct TSummerTimeZone {
    const char* zone;
    QDate springDay;
    int springHour;
    QDate fallDay;
    int fallHour;

    // Half past the skipped and the repeated hour.
    TDateTime InSkippedHour() const { return DateUtil::FromDateAndTime(springDay, QTime(springHour, 30)); }
    TDateTime InRepeatedHour() const { return DateUtil::FromDateAndTime(fallDay, QTime(fallHour, 30)); }
};

// Whether Qt, in the system's zone as it is now, sees that zone's switches: its
// spring hour skipped and its offset changing on the autumn day. Tests assert
// it, so that a zone that silently fell back to UTC cannot make them pass.
inline bool SwitchesInForce(const TSummerTimeZone& zone)
{
    return LocalTimeIsSkipped(zone.springDay, QTime(zone.springHour, 30)) && LocalOffsetChangesOn(zone.fallDay);
}

inline std::vector<TSummerTimeZone> SummerTimeZones()
{
    return {
        {"Europe/Berlin", QDate(2006, 3, 26), 2, QDate(2006, 10, 29), 2},
        {"America/New_York", QDate(2006, 4, 2), 2, QDate(2006, 10, 29), 1},
    };
}

// "yyyy-mm-dd hh:mm" from the calendar fields alone.
inline QString MinuteText(const QDateTime& wallClock)
{
    return wallClock.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + wallClock.time().toString(QStringLiteral("HH:mm"));
}

// Makes the task repeat under its rule of that kind, with a series whose third
// occurrence is `through` (the once rule: `through` alone), and returns the
// first four occurrences as texts. The expected series is stepped with Qt's
// calendar in UTC, where no hour is skipped or repeated.
inline QStringList RepeatThrough(ITMTask* task, quint8 kind, TDateTime through)
{
    constexpr int kSteps = 2;
    constexpr int kCount = 4;
    const auto step = [kind](const QDateTime& x, int n) {
        switch (kind) {
        case RuleKind::Hourly: return x.addSecs(3600LL * n);
        case RuleKind::Daily: return x.addDays(n);
        case RuleKind::Weekly: return x.addDays(7LL * n);
        case RuleKind::Monthly: return x.addMonths(n);
        case RuleKind::Annually: return x.addYears(n);
        default: return x;
        }
    };
    const QDateTime wall(DateUtil::ToQDate(through), DateUtil::ToQTime(through), Qt::UTC);
    task->SetHasDueDate(true);
    if (kind == RuleKind::Once) {
        task->SetDueDate(DateUtil::FromDateAndTime(wall.date(), wall.time()));
        return {MinuteText(wall)};
    }
    ITMRecurrenceRule* rule = task->RecurrenceRules().FindByKind(kind);
    const QDateTime start = step(wall, -kSteps);
    rule->SetStartDate(DateUtil::FromDateAndTime(start.date(), start.time()));
    if (auto* weekly = dynamic_cast<TTMRecurrenceRuleWeekly*>(rule))
        weekly->SetWeekDays(static_cast<quint8>(1u << wall.date().dayOfWeek()));
    if (auto* monthly = dynamic_cast<TTMRecurrenceRuleMonthly*>(rule))
        monthly->SetDayOfMonth(wall.date().day());
    task->SetRecurrenceKind(kind);
    task->SetLastRecurrenceKind(kind);
    QStringList expected;
    for (int i = 0; i < kCount; ++i)
        expected << MinuteText(step(start, i));
    return expected;
}

}  // namespace testing_support
