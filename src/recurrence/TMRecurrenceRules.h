// The six kinds of recurrence rule (hourly, daily, weekly, monthly, annually,
// once) and the base that holds their start, end condition and shared algorithms.
#pragma once

#include "recurrence/TMRecurrenceRule.h"

#include <QDate>
#include <QTime>

// Sets are bit masks where bit n stands for member n; bit 0 is never used.
namespace RuleSet {
constexpr quint16 AllMonths = 0x1FFE;   // bits 1..12 = January..December
constexpr quint8 AllWeekDays = 0xFE;    // bits 1..7 = Monday..Sunday
constexpr quint8 AllWeeksOfMonth = 0x3E;  // bits 1..5 = 1st, 2nd, 3rd, 4th, Last
constexpr int LastWeekOfMonth = 5;

constexpr bool Has(quint32 set, int member)
{
    return member >= 0 && member < 32 && (set & (1u << member)) != 0;
}
}  // namespace RuleSet

// The calendar-day forms of ITMRecurrenceRule::WeekOfMonth and WeeksInMonth.
namespace RuleCalendar {
int WeekOfMonth(const QDate& day);
int WeeksInMonth(const QDate& day);
}  // namespace RuleCalendar

// What every kind shares: the start of the series, how it ends, and the
// algorithms that only need the kind's own raw next occurrence.
class TTMRecurrenceRuleBase : public ITMRecurrenceRule {
public:
    quint8 GetKind() const override { return m_kind; }
    qint32 GetEndAfterCount() const override { return m_endAfterCount; }
    TDateTime GetLastOccurrence() const override;
    quint8 GetEndKind() const override { return m_endKind; }
    TDateTime GetEndOnDate() const override { return m_endOnDate; }
    TDateTime GetStartDate() const override { return m_startDate; }
    void SetEndAfterCount(qint32 count) override;
    void SetEndKind(quint8 kind) override;
    void SetEndOnDate(TDateTime instant) override;
    void SetStartDate(TDateTime instant) override;
    QString GetDescription() const override;
    QString DumpOccurrences(int count) const override;
    TDateTime NextOccurrence(TDateTime x) const override;
    void LoadFromArchive(TTMArch& archive) override;
    void SaveToArchive(TTMArch& archive) const override;
    void Assign(const ITMRecurrenceRule& other) override;
    bool IsEqual(const ITMRecurrenceRule& other) const override;
    bool HasEnd() const override { return m_endKind != RuleEndKind::Never; }
    bool NeverOccurs() const override;
    // The base has no series of its own.
    TDateTime NextRawOccurrence(TDateTime x) const override;

protected:
    TTMRecurrenceRuleBase(quint8 kind, TDateTime start);

    // "\r  Start at ..." and how the series ends: the last part of every
    // description but that of a single date.
    QString DescriptionTail() const;

    // The first instant at the start's time of day that lies after x, or the
    // start itself when that is still ahead (weekly and monthly rules).
    struct Day {
        QDate date;
        QTime time;
        bool isStart = false;  // the start itself is still ahead
    };
    // The instant of a day at the candidate's time; the start's own value when
    // that day is the start's, so an occurrence on the start equals it exactly.
    TDateTime At(const Day& candidate, const QDate& date) const;
    Day CandidateDay(TDateTime x) const;

    // Raises ERangeError unless both x and the start lie in years 1..9999, the
    // dates the stored format can name. Damaged files can hold any double, and
    // beyond those years neither the calendar nor a loop over it is sound.
    void RequireCalendar(TDateTime x) const;

private:
    // The last occurrence after the start that is not after `last`, or the
    // first one after the start when even that lies beyond `last`.
    virtual TDateTime LastSeriesOccurrenceNotAfter(TDateTime last) const;

    // Ordered so that the kinds' own fields fill the tail: a task holds six rules.
    TDateTime m_startDate;
    TDateTime m_endOnDate;
    qint32 m_endAfterCount = 10;
    quint8 m_endKind = RuleEndKind::Never;
    quint8 m_kind;  // never changes; not const, so that rules can be copied whole
};

class TTMRecurrenceRuleHourly : public TTMRecurrenceRuleBase {
public:
    TTMRecurrenceRuleHourly();
    // Starting and ending at the given instant instead of now.
    explicit TTMRecurrenceRuleHourly(TDateTime start);

    qint32 GetHours() const { return m_hours; }
    void SetHours(qint32 hours);
    qint32 GetMinutes() const { return m_minutes; }
    void SetMinutes(qint32 minutes);

    TDateTime GetLastOccurrence() const override;
    QString GetDescription() const override;
    void LoadFromArchive(TTMArch& archive) override;
    void SaveToArchive(TTMArch& archive) const override;
    void Assign(const ITMRecurrenceRule& other) override;
    bool IsEqual(const ITMRecurrenceRule& other) const override;
    TDateTime NextRawOccurrence(TDateTime x) const override;

private:
    TDateTime LastSeriesOccurrenceNotAfter(TDateTime last) const override;
    // The interval in days; not positive when the rule cannot repeat.
    double Interval() const;

    qint32 m_hours = 1;
    qint32 m_minutes = 0;
};

class TTMRecurrenceRuleDaily : public TTMRecurrenceRuleBase {
public:
    TTMRecurrenceRuleDaily();
    // Starting and ending at the given instant instead of now.
    explicit TTMRecurrenceRuleDaily(TDateTime start);

    qint32 GetDays() const { return m_days; }
    void SetDays(qint32 days);

    TDateTime GetLastOccurrence() const override;
    QString GetDescription() const override;
    void LoadFromArchive(TTMArch& archive) override;
    void SaveToArchive(TTMArch& archive) const override;
    void Assign(const ITMRecurrenceRule& other) override;
    bool IsEqual(const ITMRecurrenceRule& other) const override;
    TDateTime NextRawOccurrence(TDateTime x) const override;

private:
    TDateTime LastSeriesOccurrenceNotAfter(TDateTime last) const override;

    qint32 m_days = 1;
};

class TTMRecurrenceRuleWeekly : public TTMRecurrenceRuleBase {
public:
    // How the weeks are chosen.
    static constexpr quint8 EveryNWeeks = 0;
    static constexpr quint8 EvenWeeks = 1;
    static constexpr quint8 OddWeeks = 2;
    static constexpr quint8 WeeksOfMonth = 3;

    // The Gregorian calendar repeats itself every 400 years (146097 days, a
    // whole number of weeks), and whether a day passes depends only on where
    // it lies in that cycle. A search that finds nothing in that many days
    // will never find anything.
    static constexpr int SearchDays = 146097;

    TTMRecurrenceRuleWeekly();
    // Starting and ending at the given instant instead of now.
    explicit TTMRecurrenceRuleWeekly(TDateTime start);

    qint32 GetWeeks() const { return m_weeks; }
    void SetWeeks(qint32 weeks);
    quint16 GetWeekMonths() const { return m_weekMonths; }
    void SetWeekMonths(quint16 months);
    quint8 GetWeekDays() const { return m_weekDays; }
    void SetWeekDays(quint8 days);
    quint8 GetWeeklyKind() const { return m_weeklyKind; }
    void SetWeeklyKind(quint8 kind);
    quint8 GetWeeksOfMonth() const { return m_weeksOfMonth; }
    void SetWeeksOfMonth(quint8 weeks);

    QString GetDescription() const override;
    void LoadFromArchive(TTMArch& archive) override;
    void SaveToArchive(TTMArch& archive) const override;
    void Assign(const ITMRecurrenceRule& other) override;
    bool IsEqual(const ITMRecurrenceRule& other) const override;
    TDateTime NextRawOccurrence(TDateTime x) const override;

private:
    bool Passes(const QDate& day, int startWeek) const;

    // The two-byte set first, in the two bytes the base leaves after its own
    // fields: the rule then fits in 40 bytes like its siblings, not 48.
    quint16 m_weekMonths = RuleSet::AllMonths;
    qint32 m_weeks = 1;
    quint8 m_weekDays = RuleSet::AllWeekDays;
    quint8 m_weeklyKind = EveryNWeeks;
    quint8 m_weeksOfMonth = RuleSet::AllWeeksOfMonth;
};

class TTMRecurrenceRuleMonthly : public TTMRecurrenceRuleBase {
public:
    TTMRecurrenceRuleMonthly();
    // Starting and ending at the given instant instead of now.
    explicit TTMRecurrenceRuleMonthly(TDateTime start);

    qint32 GetDayOfMonth() const { return m_dayOfMonth; }
    void SetDayOfMonth(qint32 day);
    quint16 GetMonthlyMonths() const { return m_monthlyMonths; }
    void SetMonthlyMonths(quint16 months);

    QString GetDescription() const override;
    void LoadFromArchive(TTMArch& archive) override;
    void SaveToArchive(TTMArch& archive) const override;
    void Assign(const ITMRecurrenceRule& other) override;
    bool IsEqual(const ITMRecurrenceRule& other) const override;
    TDateTime NextRawOccurrence(TDateTime x) const override;

private:
    quint16 m_monthlyMonths = RuleSet::AllMonths;
    qint32 m_dayOfMonth = 1;
};

class TTMRecurrenceRuleAnnually : public TTMRecurrenceRuleBase {
public:
    TTMRecurrenceRuleAnnually();
    // Starting and ending at the given instant instead of now.
    explicit TTMRecurrenceRuleAnnually(TDateTime start);

    qint32 GetYears() const { return m_years; }
    void SetYears(qint32 years);

    QString GetDescription() const override;
    void LoadFromArchive(TTMArch& archive) override;
    void SaveToArchive(TTMArch& archive) const override;
    void Assign(const ITMRecurrenceRule& other) override;
    bool IsEqual(const ITMRecurrenceRule& other) const override;
    TDateTime NextRawOccurrence(TDateTime x) const override;

private:
    qint32 m_years = 1;
};

// A single date: the task does not repeat.
class TTMRecurrenceRuleOnce : public TTMRecurrenceRuleBase {
public:
    TTMRecurrenceRuleOnce();
    // Starting and ending at the given instant instead of now.
    explicit TTMRecurrenceRuleOnce(TDateTime start);

    QString GetDescription() const override;
    TDateTime NextRawOccurrence(TDateTime x) const override;
};
