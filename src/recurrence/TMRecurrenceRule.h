// When a task falls due: the interface of the six recurrence rule kinds and of
// the factory that creates them. The kinds themselves are in TMRecurrenceRules.h.
#pragma once

#include "base/DateTime.h"

#include <QString>
#include <QtGlobal>

#include <memory>

class TTMArch;

// The stored numbers of the rule kinds.
namespace RuleKind {
constexpr quint8 Hourly = 0;
constexpr quint8 Daily = 1;
constexpr quint8 Weekly = 2;
constexpr quint8 Monthly = 3;
constexpr quint8 Annually = 4;
constexpr quint8 Once = 5;
constexpr int Count = 6;
}  // namespace RuleKind

// How a series ends.
namespace RuleEndKind {
constexpr quint8 Never = 0;
constexpr quint8 AfterCount = 1;
constexpr quint8 OnDate = 2;
}  // namespace RuleEndKind

class ITMRecurrenceRule {
public:
    virtual ~ITMRecurrenceRule() = default;

    // 0 when a and b lie within the same whole minute of each other, +1 when a is
    // earlier than b, -1 when a is later.
    static int CompareMinutes(TDateTime a, TDateTime b);
    // Monday-based week of the month of a day; the week holding the 1st is week 1.
    static int WeekOfMonth(TDateTime day);
    // WeekOfMonth of the last day of the day's month.
    static int WeeksInMonth(TDateTime day);

    virtual quint8 GetKind() const = 0;
    virtual qint32 GetEndAfterCount() const = 0;
    virtual TDateTime GetLastOccurrence() const = 0;
    virtual quint8 GetEndKind() const = 0;
    virtual TDateTime GetEndOnDate() const = 0;
    virtual TDateTime GetStartDate() const = 0;
    virtual void SetEndAfterCount(qint32 count) = 0;
    virtual void SetEndKind(quint8 kind) = 0;
    virtual void SetEndOnDate(TDateTime instant) = 0;
    virtual void SetStartDate(TDateTime instant) = 0;
    virtual QString GetDescription() const = 0;
    // A developer trace of the next occurrences; no other effect.
    virtual QString DumpOccurrences(int count) const = 0;
    // The next occurrence after x with the end condition applied.
    virtual TDateTime NextOccurrence(TDateTime x) const = 0;
    virtual void LoadFromArchive(TTMArch& archive) = 0;
    virtual void SaveToArchive(TTMArch& archive) const = 0;
    virtual void Assign(const ITMRecurrenceRule& other) = 0;
    virtual bool IsEqual(const ITMRecurrenceRule& other) const = 0;
    virtual bool HasEnd() const = 0;
    virtual bool NeverOccurs() const = 0;
    // The kind's own next occurrence after x, without the end condition.
    virtual TDateTime NextRawOccurrence(TDateTime x) const = 0;
};

class ITMRecurrenceRuleFactory {
public:
    virtual ~ITMRecurrenceRuleFactory() = default;
    // A new rule of the kind in the low seven bits of the argument (0..5).
    virtual std::unique_ptr<ITMRecurrenceRule> CreateRule(quint8 kind) const = 0;
};

class TTMRecurrenceRuleFactory : public ITMRecurrenceRuleFactory {
public:
    // Raises EReadError for a kind outside 0..5: such a kind only comes from damaged data.
    std::unique_ptr<ITMRecurrenceRule> CreateRule(quint8 kind) const override;

    // The one factory of the program.
    static const TTMRecurrenceRuleFactory& Instance();
};
