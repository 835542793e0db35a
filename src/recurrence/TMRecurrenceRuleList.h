// The six rules a task owns, one of each kind, and their records in the
// database and in the recurrence defaults file.
#pragma once

#include "recurrence/TMRecurrenceRule.h"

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

class TTMRecurrenceRuleList : public ITMRecurrenceRuleList {
public:
    TTMRecurrenceRuleList() = default;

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

private:
    std::vector<std::unique_ptr<ITMRecurrenceRule>> m_rules;
};
