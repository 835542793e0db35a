#include "recurrence/TMRecurrenceRules.h"

#include "base/Arch.h"
#include "base/Clock.h"
#include "base/DateTexts.h"
#include "base/KernelErrors.h"
#include "recurrence/TMRecurrenceTexts.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>

namespace {

// Day counts of 0001-01-01 and of the day after 9999-12-31.
constexpr double kFirstDay = -693593.0;
constexpr double kEndDay = 2958466.0;
constexpr int kLastYear = 9999;
constexpr int kMSecsPerMinute = 60000;

// "a after b": at least one whole minute later.
bool After(TDateTime a, TDateTime b)
{
    return ITMRecurrenceRule::CompareMinutes(a, b) == -1;
}

bool Before(TDateTime a, TDateTime b)
{
    return ITMRecurrenceRule::CompareMinutes(a, b) == 1;
}

QString Number(qint32 value)
{
    return QString::number(value);
}

QString DateTimeText(TDateTime x)
{
    return DateTexts::DefaultDateTime(x);
}

// Series of the form start + k * interval (k >= 0, interval of at least one
// minute). The step count is computed, not walked, so a question asked years
// after the start costs the same as one asked the next day; the loops only
// absorb rounding and the minute tolerance and run a few times at most.
TDateTime FirstStepAfter(TDateTime start, double interval, TDateTime x)
{
    if (After(start, x))
        return start;
    double k = std::max(0.0, std::floor((x - start) / interval));
    while (!After(start + k * interval, x))
        k += 1;
    return start + k * interval;
}

TDateTime LastStepNotAfter(TDateTime start, double interval, TDateTime last)
{
    const TDateTime first = start + interval;
    if (After(first, last))
        return first;
    double k = std::max(1.0, std::floor((last - start) / interval));
    while (k > 1 && After(start + k * interval, last))
        k -= 1;
    while (!After(start + (k + 1) * interval, last))
        k += 1;
    return start + k * interval;
}

// The flags of a set, member 1 first, one byte each.
quint32 ReadFlags(TTMArch& archive, int count)
{
    quint32 set = 0;
    for (int member = 1; member <= count; ++member) {
        if (archive.ReadBool())
            set |= 1u << member;
    }
    return set;
}

void WriteFlags(TTMArch& archive, quint32 set, int count)
{
    for (int member = 1; member <= count; ++member)
        archive.WriteBool(RuleSet::Has(set, member));
}

template <class Rule>
const Rule* SameClass(const ITMRecurrenceRule& other)
{
    return dynamic_cast<const Rule*>(&other);
}

}  // namespace

// ---------------------------------------------------------------------------
// Base

TTMRecurrenceRuleBase::TTMRecurrenceRuleBase(quint8 kind, TDateTime start)
    : m_startDate(start)
    , m_endOnDate(start)
    , m_kind(kind)
{
}

void TTMRecurrenceRuleBase::SetEndAfterCount(qint32 count)
{
    if (count == m_endAfterCount)
        return;
    m_endAfterCount = count;
}

void TTMRecurrenceRuleBase::SetEndKind(quint8 kind)
{
    if (kind == m_endKind)
        return;
    m_endKind = kind;
}

void TTMRecurrenceRuleBase::SetEndOnDate(TDateTime instant)
{
    if (instant == m_endOnDate)
        return;
    m_endOnDate = instant;
}

void TTMRecurrenceRuleBase::SetStartDate(TDateTime instant)
{
    if (instant == m_startDate)
        return;
    m_startDate = instant;
}

TDateTime TTMRecurrenceRuleBase::GetLastOccurrence() const
{
    if (m_endKind == RuleEndKind::OnDate)
        return m_endOnDate;
    if (m_endKind != RuleEndKind::AfterCount)
        return 0;
    // The count-th occurrence at or after the start, found by walking the
    // series from the day before it. Every step moves at least a minute
    // forward, and the calendar check of the raw occurrence stops a walk that
    // a damaged count would carry past the year 9999.
    TDateTime occurrence = m_startDate - 1;
    for (qint32 i = 0; i < m_endAfterCount; ++i) {
        const TDateTime following = NextRawOccurrence(occurrence);
        // A series that stops moving (a pattern no day matches) stays where it stopped.
        if (!After(following, occurrence))
            return following;
        occurrence = following;
    }
    return occurrence;
}

TDateTime TTMRecurrenceRuleBase::NextOccurrence(TDateTime x) const
{
    const TDateTime last = GetLastOccurrence();
    const TDateTime next = NextRawOccurrence(x);
    if (!HasEnd() || !After(next, last))
        return next;
    // Past the end: the final occurrence, or the first one after the start
    // when the start itself was the final one (which tells the caller that the
    // series is complete).
    return LastSeriesOccurrenceNotAfter(last);
}

TDateTime TTMRecurrenceRuleBase::LastSeriesOccurrenceNotAfter(TDateTime last) const
{
    TDateTime occurrence = NextRawOccurrence(m_startDate);
    TDateTime result = occurrence;
    while (!After(occurrence, last)) {
        result = occurrence;
        const TDateTime following = NextRawOccurrence(occurrence);
        if (!After(following, occurrence))
            break;
        occurrence = following;
    }
    return result;
}

TDateTime TTMRecurrenceRuleBase::NextRawOccurrence(TDateTime) const
{
    return 0;
}

bool TTMRecurrenceRuleBase::NeverOccurs() const
{
    if (m_endKind != RuleEndKind::OnDate)
        return false;
    if (Before(m_endOnDate, m_startDate))
        return true;
    const TDateTime first = NextOccurrence(m_startDate - DateUtil::OneMinute);
    return Before(m_endOnDate, first);
}

QString TTMRecurrenceRuleBase::DescriptionTail() const
{
    QString text = QCoreApplication::translate("TTMRecurrenceRule", "\r  Start at ") + DateTimeText(m_startDate);
    switch (m_endKind) {
    case RuleEndKind::Never:
        text += QCoreApplication::translate("TTMRecurrenceRule", " and doesn't end.");
        break;
    case RuleEndKind::AfterCount:
        text += QCoreApplication::translate("TTMRecurrenceRule", " and will be finished after ") + Number(m_endAfterCount)
            + QCoreApplication::translate("TTMRecurrenceRule", " repeats(") + DateTimeText(GetLastOccurrence()) + QStringLiteral(").");
        break;
    case RuleEndKind::OnDate:
        text += QCoreApplication::translate("TTMRecurrenceRule", " and will be finished on ") + DateTimeText(m_endOnDate)
            + QLatin1Char('.');
        break;
    default:
        break;
    }
    return text;
}

QString TTMRecurrenceRuleBase::GetDescription() const
{
    return DescriptionTail();
}

QString TTMRecurrenceRuleBase::DumpOccurrences(int count) const
{
    QString text = GetDescription().replace(QLatin1Char('\r'), QLatin1Char('\n')) + QLatin1Char('\n');
    TDateTime x = m_startDate - DateUtil::OneMinute;
    for (int i = 1; i <= count; ++i) {
        const TDateTime next = NextOccurrence(x);
        if (!After(next, x)) {
            text += QCoreApplication::translate("TTMRecurrenceRule", "no further occurrence\n");
            break;
        }
        text += QString::number(i) + QStringLiteral(": ") + DateTimeText(next);
        if (HasEnd() && After(next, GetLastOccurrence()))
            text += QCoreApplication::translate("TTMRecurrenceRule", " (beyond the end)");
        text += QLatin1Char('\n');
        x = next;
    }
    return text;
}

void TTMRecurrenceRuleBase::LoadFromArchive(TTMArch& archive)
{
    m_startDate = archive.ReadDouble();
    // Stored as a 4-byte integer, kept in an 8-bit field.
    m_endKind = static_cast<quint8>(archive.ReadInt32());
    m_endAfterCount = archive.ReadInt32();
    m_endOnDate = archive.ReadDouble();
}

void TTMRecurrenceRuleBase::SaveToArchive(TTMArch& archive) const
{
    archive.WriteDouble(m_startDate);
    archive.WriteInt32(m_endKind);
    archive.WriteInt32(m_endAfterCount);
    archive.WriteDouble(m_endOnDate);
}

void TTMRecurrenceRuleBase::Assign(const ITMRecurrenceRule& other)
{
    const auto* rule = SameClass<TTMRecurrenceRuleBase>(other);
    if (!rule || rule == this)
        return;
    m_startDate = rule->m_startDate;
    m_endKind = rule->m_endKind;
    m_endAfterCount = rule->m_endAfterCount;
    m_endOnDate = rule->m_endOnDate;
}

bool TTMRecurrenceRuleBase::IsEqual(const ITMRecurrenceRule& other) const
{
    return other.GetStartDate() == m_startDate && other.GetEndOnDate() == m_endOnDate
        && other.GetEndKind() == m_endKind && other.GetEndAfterCount() == m_endAfterCount
        && other.GetKind() == m_kind;
}

void TTMRecurrenceRuleBase::RequireCalendar(TDateTime x) const
{
    const auto inside = [](TDateTime t) { return t > kFirstDay - 1 && t < kEndDay; };
    if (!inside(x) || !inside(m_startDate))
        throw ERangeError(QCoreApplication::translate("TTMRecurrenceRule", "date outside the years 1 to 9999").toStdString());
}

TTMRecurrenceRuleBase::Day TTMRecurrenceRuleBase::CandidateDay(TDateTime x) const
{
    const QTime time = DateUtil::ToQTime(m_startDate);
    if (After(m_startDate, x))
        return {DateUtil::ToQDate(m_startDate), time, true};
    QDate date = DateUtil::ToQDate(x);
    // At the start's time of day or up to a minute before it, today's
    // instant is not after x: the candidate is tomorrow's.
    if (DateUtil::ToQTime(x).msecsSinceStartOfDay() > time.msecsSinceStartOfDay() - kMSecsPerMinute)
        date = date.addDays(1);
    return {date, time, false};
}

TDateTime TTMRecurrenceRuleBase::At(const Day& candidate, const QDate& date) const
{
    if (candidate.isStart && date == candidate.date)
        return m_startDate;
    return DateUtil::FromDateAndTime(date, candidate.time);
}

// ---------------------------------------------------------------------------
// Hourly

TTMRecurrenceRuleHourly::TTMRecurrenceRuleHourly()
    : TTMRecurrenceRuleHourly(Clock::Now())
{
}

TTMRecurrenceRuleHourly::TTMRecurrenceRuleHourly(TDateTime start)
    : TTMRecurrenceRuleBase(RuleKind::Hourly, start)
{
}

void TTMRecurrenceRuleHourly::SetHours(qint32 hours)
{
    if (hours == m_hours)
        return;
    m_hours = hours;
}

void TTMRecurrenceRuleHourly::SetMinutes(qint32 minutes)
{
    if (minutes == m_minutes)
        return;
    m_minutes = minutes;
}

double TTMRecurrenceRuleHourly::Interval() const
{
    // Whole minutes first, so that 1 h 30 min is exactly 90 / 1440 of a day.
    const qint64 minutes = static_cast<qint64>(m_hours) * 60 + m_minutes;
    return minutes > 0 ? static_cast<double>(minutes) / 1440.0 : 0.0;
}

TDateTime TTMRecurrenceRuleHourly::NextRawOccurrence(TDateTime x) const
{
    RequireCalendar(x);
    const double interval = Interval();
    // An interval of zero or less only comes from a damaged file: such a rule
    // cannot repeat, and its series is its start alone.
    if (interval <= 0)
        return GetStartDate();
    return FirstStepAfter(GetStartDate(), interval, x);
}

TDateTime TTMRecurrenceRuleHourly::GetLastOccurrence() const
{
    if (GetEndKind() != RuleEndKind::AfterCount || GetEndAfterCount() <= 0)
        return TTMRecurrenceRuleBase::GetLastOccurrence();
    const double interval = Interval();
    if (interval <= 0)
        return GetStartDate();
    return GetStartDate() + (GetEndAfterCount() - 1.0) * interval;
}

TDateTime TTMRecurrenceRuleHourly::LastSeriesOccurrenceNotAfter(TDateTime last) const
{
    const double interval = Interval();
    if (interval <= 0)
        return GetStartDate();
    return LastStepNotAfter(GetStartDate(), interval, last);
}

QString TTMRecurrenceRuleHourly::GetDescription() const
{
    return QCoreApplication::translate("TTMRecurrenceRule", "  Hourly, every ") + Number(m_hours) + QCoreApplication::translate("TTMRecurrenceRule", " h and ")
        + Number(m_minutes) + QCoreApplication::translate("TTMRecurrenceRule", " min.") + DescriptionTail();
}

void TTMRecurrenceRuleHourly::LoadFromArchive(TTMArch& archive)
{
    TTMRecurrenceRuleBase::LoadFromArchive(archive);
    m_hours = archive.ReadInt32();
    m_minutes = archive.ReadInt32();
}

void TTMRecurrenceRuleHourly::SaveToArchive(TTMArch& archive) const
{
    TTMRecurrenceRuleBase::SaveToArchive(archive);
    archive.WriteInt32(m_hours);
    archive.WriteInt32(m_minutes);
}

void TTMRecurrenceRuleHourly::Assign(const ITMRecurrenceRule& other)
{
    TTMRecurrenceRuleBase::Assign(other);
    if (const auto* rule = SameClass<TTMRecurrenceRuleHourly>(other)) {
        m_hours = rule->m_hours;
        m_minutes = rule->m_minutes;
    }
}

bool TTMRecurrenceRuleHourly::IsEqual(const ITMRecurrenceRule& other) const
{
    const auto* rule = SameClass<TTMRecurrenceRuleHourly>(other);
    return rule && TTMRecurrenceRuleBase::IsEqual(other) && rule->m_hours == m_hours
        && rule->m_minutes == m_minutes;
}

// ---------------------------------------------------------------------------
// Daily

TTMRecurrenceRuleDaily::TTMRecurrenceRuleDaily()
    : TTMRecurrenceRuleDaily(Clock::Now())
{
}

TTMRecurrenceRuleDaily::TTMRecurrenceRuleDaily(TDateTime start)
    : TTMRecurrenceRuleBase(RuleKind::Daily, start)
{
}

void TTMRecurrenceRuleDaily::SetDays(qint32 days)
{
    if (days == m_days)
        return;
    m_days = days;
}

TDateTime TTMRecurrenceRuleDaily::NextRawOccurrence(TDateTime x) const
{
    RequireCalendar(x);
    // See the hourly kind: without a positive interval the series is its start.
    if (m_days <= 0)
        return GetStartDate();
    return FirstStepAfter(GetStartDate(), m_days, x);
}

TDateTime TTMRecurrenceRuleDaily::GetLastOccurrence() const
{
    if (GetEndKind() != RuleEndKind::AfterCount || GetEndAfterCount() <= 0)
        return TTMRecurrenceRuleBase::GetLastOccurrence();
    if (m_days <= 0)
        return GetStartDate();
    return GetStartDate() + (GetEndAfterCount() - 1.0) * m_days;
}

TDateTime TTMRecurrenceRuleDaily::LastSeriesOccurrenceNotAfter(TDateTime last) const
{
    if (m_days <= 0)
        return GetStartDate();
    return LastStepNotAfter(GetStartDate(), m_days, last);
}

QString TTMRecurrenceRuleDaily::GetDescription() const
{
    return QCoreApplication::translate("TTMRecurrenceRule", "  Daily, every ") + Number(m_days) + QCoreApplication::translate("TTMRecurrenceRule", " day.")
        + DescriptionTail();
}

void TTMRecurrenceRuleDaily::LoadFromArchive(TTMArch& archive)
{
    TTMRecurrenceRuleBase::LoadFromArchive(archive);
    m_days = archive.ReadInt32();
}

void TTMRecurrenceRuleDaily::SaveToArchive(TTMArch& archive) const
{
    TTMRecurrenceRuleBase::SaveToArchive(archive);
    archive.WriteInt32(m_days);
}

void TTMRecurrenceRuleDaily::Assign(const ITMRecurrenceRule& other)
{
    TTMRecurrenceRuleBase::Assign(other);
    if (const auto* rule = SameClass<TTMRecurrenceRuleDaily>(other))
        m_days = rule->m_days;
}

bool TTMRecurrenceRuleDaily::IsEqual(const ITMRecurrenceRule& other) const
{
    const auto* rule = SameClass<TTMRecurrenceRuleDaily>(other);
    return rule && TTMRecurrenceRuleBase::IsEqual(other) && rule->m_days == m_days;
}

// ---------------------------------------------------------------------------
// Weekly

TTMRecurrenceRuleWeekly::TTMRecurrenceRuleWeekly()
    : TTMRecurrenceRuleWeekly(Clock::Now())
{
}

TTMRecurrenceRuleWeekly::TTMRecurrenceRuleWeekly(TDateTime start)
    : TTMRecurrenceRuleBase(RuleKind::Weekly, start)
{
}

void TTMRecurrenceRuleWeekly::SetWeeks(qint32 weeks)
{
    if (weeks == m_weeks)
        return;
    m_weeks = weeks;
}

void TTMRecurrenceRuleWeekly::SetWeekMonths(quint16 months)
{
    if (months == m_weekMonths)
        return;
    m_weekMonths = months;
}

void TTMRecurrenceRuleWeekly::SetWeekDays(quint8 days)
{
    if (days == m_weekDays)
        return;
    m_weekDays = days;
}

void TTMRecurrenceRuleWeekly::SetWeeklyKind(quint8 kind)
{
    if (kind == m_weeklyKind)
        return;
    m_weeklyKind = kind;
}

void TTMRecurrenceRuleWeekly::SetWeeksOfMonth(quint8 weeks)
{
    if (weeks == m_weeksOfMonth)
        return;
    m_weeksOfMonth = weeks;
}

bool TTMRecurrenceRuleWeekly::Passes(const QDate& day, int startWeek) const
{
    if (!RuleSet::Has(m_weekDays & RuleSet::AllWeekDays, day.dayOfWeek()))
        return false;
    switch (m_weeklyKind) {
    case EveryNWeeks:
        // ISO week numbers of the year, not a running week count: across a
        // new year the difference can be negative, and the remainder of a
        // truncating division is what the stored rules have always meant.
        return (day.weekNumber() - startWeek + 1) % m_weeks == 0;
    case EvenWeeks:
        return day.weekNumber() % 2 == 0;
    case OddWeeks:
        return day.weekNumber() % 2 == 1;
    case WeeksOfMonth: {
        if (!RuleSet::Has(m_weekMonths & RuleSet::AllMonths, day.month()))
            return false;
        const quint8 weeks = m_weeksOfMonth & RuleSet::AllWeeksOfMonth;
        const int week = RuleCalendar::WeekOfMonth(day);
        // "Last" is bit 5 and so also matches a fifth week that is not the
        // last: in a month of six weeks both the fifth and the sixth match.
        if (RuleSet::Has(weeks, week))
            return true;
        return RuleSet::Has(weeks, RuleSet::LastWeekOfMonth) && week == RuleCalendar::WeeksInMonth(day);
    }
    default:
        return false;
    }
}

TDateTime TTMRecurrenceRuleWeekly::NextRawOccurrence(TDateTime x) const
{
    RequireCalendar(x);
    if ((m_weekDays & RuleSet::AllWeekDays) == 0)
        return GetStartDate();
    if (m_weeklyKind == WeeksOfMonth
        && ((m_weekMonths & RuleSet::AllMonths) == 0 || (m_weeksOfMonth & RuleSet::AllWeeksOfMonth) == 0))
        return GetStartDate();
    // A non-positive week interval (damaged data) cannot repeat; an unknown
    // way of choosing weeks matches no day. Both stay at the start, as a
    // search that finds nothing does.
    if ((m_weeklyKind == EveryNWeeks && m_weeks <= 0) || m_weeklyKind > WeeksOfMonth)
        return GetStartDate();

    const Day candidate = CandidateDay(x);
    const int startWeek = DateUtil::IsoWeek(GetStartDate());
    QDate day = candidate.date;
    for (int i = 0; i < SearchDays; ++i, day = day.addDays(1)) {
        if (Passes(day, startWeek))
            return At(candidate, day);
    }
    // No day of a whole calendar cycle passes (every N weeks with an N whose
    // week difference never occurs): the rule never repeats, and like the
    // patterns with an empty set above it stays at its start, which keeps the
    // task's due date where the user last saw it.
    return GetStartDate();
}

QString TTMRecurrenceRuleWeekly::GetDescription() const
{
    QString text = QCoreApplication::translate("TTMRecurrenceRule", "  Weekly, ");
    switch (m_weeklyKind) {
    case EveryNWeeks:
        text += QCoreApplication::translate("TTMRecurrenceRule", "every ") + Number(m_weeks) + QCoreApplication::translate("TTMRecurrenceRule", " week.");
        break;
    case EvenWeeks:
        text += QCoreApplication::translate("TTMRecurrenceRule", "every even week.");
        break;
    case OddWeeks:
        text += QCoreApplication::translate("TTMRecurrenceRule", "every odd week.");
        break;
    case WeeksOfMonth: {
        const QString weeks = RecurrenceTexts::WeekOfMonthList(m_weeksOfMonth);
        text += weeks.isEmpty() ? QCoreApplication::translate("TTMRecurrenceRule", "Every week.")
                                : QCoreApplication::translate("TTMRecurrenceRule", "every ") + weeks + QCoreApplication::translate("TTMRecurrenceRule", " week of month.");
        const QString months = RecurrenceTexts::MonthList(m_weekMonths);
        if (!months.isEmpty())
            text += QCoreApplication::translate("TTMRecurrenceRule", "\r  In ") + months + QLatin1Char('.');
        break;
    }
    default:
        break;
    }
    const QString days = RecurrenceTexts::DayList(m_weekDays);
    if (!days.isEmpty())
        text += QCoreApplication::translate("TTMRecurrenceRule", "\r  Day(s) of week are ") + days + QLatin1Char('.');
    return text + DescriptionTail();
}

void TTMRecurrenceRuleWeekly::LoadFromArchive(TTMArch& archive)
{
    TTMRecurrenceRuleBase::LoadFromArchive(archive);
    m_weeklyKind = static_cast<quint8>(archive.ReadInt32());
    m_weeks = archive.ReadInt32();
    m_weekMonths = static_cast<quint16>(ReadFlags(archive, 12));
    m_weekDays = static_cast<quint8>(ReadFlags(archive, 7));
    m_weeksOfMonth = static_cast<quint8>(ReadFlags(archive, 5));
}

void TTMRecurrenceRuleWeekly::SaveToArchive(TTMArch& archive) const
{
    TTMRecurrenceRuleBase::SaveToArchive(archive);
    archive.WriteInt32(m_weeklyKind);
    archive.WriteInt32(m_weeks);
    WriteFlags(archive, m_weekMonths, 12);
    WriteFlags(archive, m_weekDays, 7);
    WriteFlags(archive, m_weeksOfMonth, 5);
}

void TTMRecurrenceRuleWeekly::Assign(const ITMRecurrenceRule& other)
{
    TTMRecurrenceRuleBase::Assign(other);
    if (const auto* rule = SameClass<TTMRecurrenceRuleWeekly>(other)) {
        m_weeks = rule->m_weeks;
        m_weekMonths = rule->m_weekMonths;
        m_weekDays = rule->m_weekDays;
        m_weeklyKind = rule->m_weeklyKind;
        m_weeksOfMonth = rule->m_weeksOfMonth;
    }
}

bool TTMRecurrenceRuleWeekly::IsEqual(const ITMRecurrenceRule& other) const
{
    const auto* rule = SameClass<TTMRecurrenceRuleWeekly>(other);
    return rule && TTMRecurrenceRuleBase::IsEqual(other) && rule->m_weeks == m_weeks
        && rule->m_weekMonths == m_weekMonths && rule->m_weekDays == m_weekDays
        && rule->m_weeklyKind == m_weeklyKind && rule->m_weeksOfMonth == m_weeksOfMonth;
}

// ---------------------------------------------------------------------------
// Monthly

TTMRecurrenceRuleMonthly::TTMRecurrenceRuleMonthly()
    : TTMRecurrenceRuleMonthly(Clock::Now())
{
}

TTMRecurrenceRuleMonthly::TTMRecurrenceRuleMonthly(TDateTime start)
    : TTMRecurrenceRuleBase(RuleKind::Monthly, start)
{
}

void TTMRecurrenceRuleMonthly::SetDayOfMonth(qint32 day)
{
    if (day == m_dayOfMonth)
        return;
    m_dayOfMonth = day;
}

void TTMRecurrenceRuleMonthly::SetMonthlyMonths(quint16 months)
{
    if (months == m_monthlyMonths)
        return;
    m_monthlyMonths = months;
}

TDateTime TTMRecurrenceRuleMonthly::NextRawOccurrence(TDateTime x) const
{
    RequireCalendar(x);
    // No month has a day numbered zero or less (damaged data): the rule
    // cannot repeat and stays at its start.
    if (m_dayOfMonth < 1)
        return GetStartDate();

    const Day candidate = CandidateDay(x);
    int year = candidate.date.year();
    int month = candidate.date.month();
    const auto nextMonth = [&year, &month] {
        if (++month > 12) {
            month = 1;
            ++year;
        }
    };
    if (candidate.date.day() > m_dayOfMonth)
        nextMonth();
    for (int i = 0; i < 12; ++i, nextMonth()) {
        if (!RuleSet::Has(m_monthlyMonths & RuleSet::AllMonths, month))
            continue;
        // Always the rule's own day, never one carried over from a shorter
        // month: a 31st falls on the 30th in April and is the 31st again in May.
        const int day = std::min<qint32>(m_dayOfMonth, DateUtil::DaysInMonth(year, month));
        return At(candidate, QDate(year, month, day));
    }
    return 0;
}

QString TTMRecurrenceRuleMonthly::GetDescription() const
{
    QString text = QCoreApplication::translate("TTMRecurrenceRule", "  Monthly, ");
    const QString months = RecurrenceTexts::MonthList(m_monthlyMonths);
    if (months.isEmpty())
        text += QCoreApplication::translate("TTMRecurrenceRule", " every months at ") + Number(m_dayOfMonth) + QLatin1Char('.');
    else
        text += QCoreApplication::translate("TTMRecurrenceRule", " every ") + months + QCoreApplication::translate("TTMRecurrenceRule", " month(s) at ") + Number(m_dayOfMonth)
            + QLatin1Char('.');
    return text + DescriptionTail();
}

void TTMRecurrenceRuleMonthly::LoadFromArchive(TTMArch& archive)
{
    TTMRecurrenceRuleBase::LoadFromArchive(archive);
    m_dayOfMonth = archive.ReadInt32();
    m_monthlyMonths = static_cast<quint16>(ReadFlags(archive, 12));
}

void TTMRecurrenceRuleMonthly::SaveToArchive(TTMArch& archive) const
{
    TTMRecurrenceRuleBase::SaveToArchive(archive);
    archive.WriteInt32(m_dayOfMonth);
    WriteFlags(archive, m_monthlyMonths, 12);
}

void TTMRecurrenceRuleMonthly::Assign(const ITMRecurrenceRule& other)
{
    TTMRecurrenceRuleBase::Assign(other);
    if (const auto* rule = SameClass<TTMRecurrenceRuleMonthly>(other)) {
        m_dayOfMonth = rule->m_dayOfMonth;
        m_monthlyMonths = rule->m_monthlyMonths;
    }
}

bool TTMRecurrenceRuleMonthly::IsEqual(const ITMRecurrenceRule& other) const
{
    const auto* rule = SameClass<TTMRecurrenceRuleMonthly>(other);
    return rule && TTMRecurrenceRuleBase::IsEqual(other) && rule->m_dayOfMonth == m_dayOfMonth
        && rule->m_monthlyMonths == m_monthlyMonths;
}

// ---------------------------------------------------------------------------
// Annually

TTMRecurrenceRuleAnnually::TTMRecurrenceRuleAnnually()
    : TTMRecurrenceRuleAnnually(Clock::Now())
{
}

TTMRecurrenceRuleAnnually::TTMRecurrenceRuleAnnually(TDateTime start)
    : TTMRecurrenceRuleBase(RuleKind::Annually, start)
{
}

void TTMRecurrenceRuleAnnually::SetYears(qint32 years)
{
    if (years == m_years)
        return;
    m_years = years;
}

TDateTime TTMRecurrenceRuleAnnually::NextRawOccurrence(TDateTime x) const
{
    RequireCalendar(x);
    const TDateTime start = GetStartDate();
    if (After(start, x))
        return start;
    // See the hourly kind: without a positive interval the series is its start.
    if (m_years <= 0)
        return start;

    // Only the year of x counts: callers ask either before the start or at an
    // occurrence, where the next anniversary is the one in a later year.
    const QDate startDay = DateUtil::ToQDate(start);
    const int startYear = startDay.year();
    const int askedYear = DateUtil::YearOf(x);
    qint64 year = startYear;
    if (askedYear < startYear)
        return start;  // the start lies less than a minute after x, in the next year
    year += (static_cast<qint64>(askedYear - startYear) / m_years + 1) * m_years;
    if (year > kLastYear)
        throw ERangeError(QCoreApplication::translate("TTMRecurrenceRule", "annual occurrence beyond the year 9999").toStdString());

    // A start on 29 February falls on the 28th in common years. Each year is
    // computed from the start, so leap years get the 29th again.
    const int y = static_cast<int>(year);
    const int day = std::min(startDay.day(), DateUtil::DaysInMonth(y, startDay.month()));
    return DateUtil::FromDateAndTime(QDate(y, startDay.month(), day), DateUtil::ToQTime(start));
}

QString TTMRecurrenceRuleAnnually::GetDescription() const
{
    return QCoreApplication::translate("TTMRecurrenceRule", "  Annually, every ") + Number(m_years) + QCoreApplication::translate("TTMRecurrenceRule", " year(s)")
        + DescriptionTail();
}

void TTMRecurrenceRuleAnnually::LoadFromArchive(TTMArch& archive)
{
    TTMRecurrenceRuleBase::LoadFromArchive(archive);
    m_years = archive.ReadInt32();
}

void TTMRecurrenceRuleAnnually::SaveToArchive(TTMArch& archive) const
{
    TTMRecurrenceRuleBase::SaveToArchive(archive);
    archive.WriteInt32(m_years);
}

void TTMRecurrenceRuleAnnually::Assign(const ITMRecurrenceRule& other)
{
    TTMRecurrenceRuleBase::Assign(other);
    if (const auto* rule = SameClass<TTMRecurrenceRuleAnnually>(other))
        m_years = rule->m_years;
}

bool TTMRecurrenceRuleAnnually::IsEqual(const ITMRecurrenceRule& other) const
{
    const auto* rule = SameClass<TTMRecurrenceRuleAnnually>(other);
    return rule && TTMRecurrenceRuleBase::IsEqual(other) && rule->m_years == m_years;
}

// ---------------------------------------------------------------------------
// Once

TTMRecurrenceRuleOnce::TTMRecurrenceRuleOnce()
    : TTMRecurrenceRuleOnce(Clock::Now())
{
}

TTMRecurrenceRuleOnce::TTMRecurrenceRuleOnce(TDateTime start)
    : TTMRecurrenceRuleBase(RuleKind::Once, start)
{
}

TDateTime TTMRecurrenceRuleOnce::NextRawOccurrence(TDateTime) const
{
    return GetStartDate();
}

QString TTMRecurrenceRuleOnce::GetDescription() const
{
    return QCoreApplication::translate("TTMRecurrenceRule", "  Once, at ") + DateTimeText(GetStartDate()) + QLatin1Char('.');
}
