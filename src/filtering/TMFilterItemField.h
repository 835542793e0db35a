// A field condition of a filter: the common part of the four kinds (date, text,
// number, set of values) — whether it takes part, whether it belongs to the
// working filter for good, and how it gets a task's value.
#pragma once

#include "kernel/TMBase.h"

#include <QString>
#include <QVariant>

#include <memory>

class ITMFilterValueProvider;
struct TFilterValue;

// Ranks of EvaluationCost, cheapest first.
namespace FilterCost {
// A number or key the task holds.
constexpr int TaskField = 0;
// A date, which a repeating task computes.
constexpr int Date = 1;
// A text searched character by character.
constexpr int Text = 2;
// A list the kernel assembles for the task.
constexpr int List = 3;
}  // namespace FilterCost
class ITMTask;
class TTMArch;
class TTMFilterItem;
class TTMFilterManager;

class TTMFilterItemField : public TTMBaseItem {
public:
    explicit TTMFilterItemField(TTMFilterItem* owner);

    // The class name that the database stores before the condition's record.
    virtual QString ClassName() const = 0;

    virtual bool GetEnabled() const { return m_enabled; }
    virtual void SetEnabled(bool enabled);
    bool GetFixed() const { return m_fixed; }
    void SetFixed(bool fixed);

    // An empty condition accepts every task and is not evaluated.
    virtual bool IsEmpty() const = 0;
    virtual void Clear() = 0;
    TTMFilterItem* GetItem() const { return m_owner; }

    // Same name (ignoring letter case), same kind and same kind fields.
    virtual bool IsEqual(const TTMFilterItemField& other) const;
    // Copies Enabled, Fixed, Name and the kind's fields (not the id).
    virtual void Assign(const TTMFilterItemField& other);
    virtual void SaveToArchive(TTMArch& archive) const;
    virtual void LoadFromArchive(TTMArch& archive);

    virtual void BeginUpdate();
    virtual void EndUpdate();

    // Leaves accept alone when the condition is disabled or empty; otherwise
    // stores its verdict on the task in it.
    virtual void Accepts(const ITMTask& task, bool& accept) const;
    // Judges the typed value when the provider has one this kind can judge,
    // otherwise the QVariant (MatchVariant).
    virtual void MatchValue(const ITMTask& task, bool& accept) const;
    // The verdict on one value of the tested field (a null QVariant: no value).
    virtual bool AcceptsValue(const QVariant& value) const = 0;

    // The manager of the filter holding this condition, or none.
    TTMFilterManager* Manager() const;

    // How much testing one task costs, relative to the other conditions: a
    // pass tests the cheap ones first, so that a task they reject never costs
    // the dear ones. Every condition is a pure test of its own field and the
    // verdicts are joined by "and", so the order changes no result.
    virtual int EvaluationCost() const { return FilterCost::TaskField; }

    // A condition of one of the four kinds by class name, or none.
    static std::unique_ptr<TTMFilterItemField> Create(const QString& className, TTMFilterItem* owner);

protected:
    // The verdict on a typed value, stored in accept; false (accept left
    // alone) for a form this kind does not judge, which then goes as a QVariant.
    virtual bool MatchTyped(const TFilterValue& value, bool& accept) const = 0;
    // The verdict on the QVariant value, stored in accept.
    virtual void MatchVariant(const QVariant& value, bool& accept) const { accept = AcceptsValue(value); }

    static bool IsNoValue(const QVariant& value) { return !value.isValid() || value.isNull(); }

private:
    friend class TTMFilterItem;
    void SetOwner(TTMFilterItem* owner) { m_owner = owner; }
    int FieldCode(const ITMFilterValueProvider& provider) const;

    TTMFilterItem* m_owner;  // not owned; the filter owns its conditions
    bool m_enabled = true;
    bool m_fixed = false;

    // The provider's code for the name, resolved again only when the name or
    // the provider changes: matching thousands of tasks compares no names.
    mutable const ITMFilterValueProvider* m_codeProvider = nullptr;
    mutable QString m_codeName;
    mutable int m_code = -1;
};

// Pairs BeginUpdate and EndUpdate of a condition, filter or manager, also when
// the work between them throws.
template <class T>
class TFilterUpdateScope {
public:
    explicit TFilterUpdateScope(T* target)
        : m_target(target)
    {
        m_target->BeginUpdate();
    }
    ~TFilterUpdateScope() { m_target->EndUpdate(); }
    TFilterUpdateScope(const TFilterUpdateScope&) = delete;
    TFilterUpdateScope& operator=(const TFilterUpdateScope&) = delete;

private:
    T* m_target;
};
