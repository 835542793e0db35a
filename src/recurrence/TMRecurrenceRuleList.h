// The six rules a task owns, one of each kind, and their records in the
// database and in the recurrence defaults file.
#pragma once

#include "recurrence/TMRecurrenceRule.h"
#include "recurrence/TMRecurrenceRules.h"

#include <array>
#include <memory>
#include <vector>

class ITMRecurrenceRuleList {
public:
    virtual ~ITMRecurrenceRuleList() = default;

    virtual void Add(std::unique_ptr<ITMRecurrenceRule> rule) = 0;
    virtual int Count() const = 0;
    virtual ITMRecurrenceRule* Item(int index) const = 0;
    // The first rule of the kind, or none.
    virtual ITMRecurrenceRule* FindByKind(quint8 kind) const = 0;
    virtual void Clear() = 0;
    // Clear, then one new rule of each kind in the order 0..5.
    virtual void CreateDefaults() = 0;
    virtual void Assign(const ITMRecurrenceRuleList& other) = 0;
    virtual bool IsEqual(const ITMRecurrenceRuleList& other) const = 0;
    virtual void LoadFromArchive(TTMArch& archive) = 0;
    virtual void SaveToArchive(TTMArch& archive) const = 0;
    // Does nothing when the file does not exist.
    virtual void LoadFromFile(const QString& path) = 0;
    virtual void SaveToFile(const QString& path) const = 0;
};

// The six rules are held in place, one of each kind, with the order the list
// shows them in: a task's rules cost no allocation of their own. A list of
// another shape (a kind twice, a rule of a class of its own) is only ever built
// with Add; it keeps its entries apart.
class TTMRecurrenceRuleList : public ITMRecurrenceRuleList {
public:
    // Empty, or with the default rules (as CreateDefaults).
    explicit TTMRecurrenceRuleList(bool withDefaults = false);
    ~TTMRecurrenceRuleList() override;
    // Copies are made as Assign makes them.
    TTMRecurrenceRuleList(const TTMRecurrenceRuleList& other);
    TTMRecurrenceRuleList& operator=(const TTMRecurrenceRuleList& other);

    void Add(std::unique_ptr<ITMRecurrenceRule> rule) override;
    int Count() const override;
    ITMRecurrenceRule* Item(int index) const override;
    ITMRecurrenceRule* FindByKind(quint8 kind) const override;
    void Clear() override;
    void CreateDefaults() override;
    void Assign(const ITMRecurrenceRuleList& other) override;
    bool IsEqual(const ITMRecurrenceRuleList& other) const override;
    void LoadFromArchive(TTMArch& archive) override;
    void SaveToArchive(TTMArch& archive) const override;
    void LoadFromFile(const QString& path) override;
    void SaveToFile(const QString& path) const override;

    // Just past what finding and reading the single-date rule touches: the
    // list's own fields and that rule, held first. For a caller's prefetch.
    const void* LeadEnd() const { return &m_six.once + 1; }

private:
    struct TSix {
        explicit TSix(TDateTime start);
        // The rule of a kind 0..5.
        TTMRecurrenceRuleBase& Of(quint8 kind);
        // Back to the default rule of the kind, starting at `start`.
        void Reset(quint8 kind, TDateTime start);
        // Calls `f` with the rule of a kind as its own class: the one switch over the kinds.
        template <typename F>
        decltype(auto) Visit(quint8 kind, F&& f);

        // The single date first: most tasks do not repeat, and a due date
        // read then stays next to the list's own fields.
        TTMRecurrenceRuleOnce once;
        TTMRecurrenceRuleHourly hourly;
        TTMRecurrenceRuleDaily daily;
        TTMRecurrenceRuleWeekly weekly;
        TTMRecurrenceRuleMonthly monthly;
        TTMRecurrenceRuleAnnually annually;
    };
    // An entry of a list of another shape: a rule held in place (own empty) or its own.
    struct TEntry {
        quint8 kind;
        std::unique_ptr<ITMRecurrenceRule> own;
    };
    using TOtherShape = std::vector<TEntry>;

    ITMRecurrenceRule* Entry(const TEntry& entry) const;
    bool HoldsKind(quint8 kind) const;
    // Takes the list's place-held entries over into an entry list.
    TOtherShape& OtherShape();
    // Stops being an entry list; every kind held in place again.
    void SetInOrder(const std::array<quint8, RuleKind::Count>& order, int count);

    // The list's own fields before the rules: finding a rule reads them first.
    std::unique_ptr<TOtherShape> m_other;  // set only for a list of another shape
    std::array<quint8, RuleKind::Count> m_order{};  // the kinds shown, in order
    quint8 m_count = 0;
    mutable TSix m_six;
};
