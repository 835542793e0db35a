// A filter: an ordered list of field conditions. A task passes when every
// enabled, non-empty condition accepts it. The working filter and the presets
// are filters.
#pragma once

#include "filtering/TMFilterItemField.h"
#include "kernel/TMBase.h"

#include <memory>
#include <vector>

class ITMTask;
class TTMArch;
class TTMFilterManager;

class TTMFilterItem : public TTMBaseItem {
public:
    explicit TTMFilterItem(TTMFilterManager* manager);
    ~TTMFilterItem() override;

    // Raises EListIndexError for a position outside 0..GetFieldCount()-1.
    virtual TTMFilterItemField* GetField(int index) const;
    // Fixed conditions are left out of these two.
    virtual bool IsAllEnabled() const;
    virtual void SetAllEnabled(bool enabled);
    virtual TTMFilterManager* GetManager() const { return m_manager; }

    // Visits the conditions in order while accept is still true.
    virtual void Accepts(const ITMTask& task, bool& accept) const;
    bool Accepts(const ITMTask& task) const;

    // Every non-fixed condition is empty.
    virtual bool IsEmpty() const;
    // includeFixed: remove every condition; otherwise keep the fixed ones.
    // Either way the manager then hears NotifyChanged.
    virtual void Clear(bool includeFixed);
    virtual int GetFieldCount() const;
    // The first condition of that name, ignoring letter case; none when absent.
    virtual TTMFilterItemField* FindField(const QString& name) const;
    // A new condition of one of the four class names, appended and named; none
    // (and nothing added) for any other class name.
    virtual TTMFilterItemField* AddField(const QString& className, const QString& name);
    // Another filter with equal conditions (IsEqualFilter); false for anything else.
    virtual bool IsEqual(const TTMBaseItem* other) const;
    virtual void RemoveField(const QString& name);
    // Clears the condition and notifies the manager, when it exists and is not empty.
    virtual void ClearField(const QString& name);
    // No such condition, or it is empty.
    virtual bool IsFieldEmpty(const QString& name) const;
    // Becomes a copy of other: Clear(includeFixed), then a copy of each of
    // other's conditions that is not fixed (or of every one, with includeFixed).
    virtual void Assign(const TTMFilterItem& other, bool includeFixed);
    virtual void BeginUpdate();
    virtual void EndUpdate();
    // Same non-fixed conditions, matched by name; fixed ones do not count.
    virtual bool IsEqualFilter(const TTMFilterItem& other) const;

    void SaveToArchive(TTMArch& archive) const;
    // Reads a whole filter record before changing anything, then replaces
    // every condition. A class name that is not one of the four raises
    // EReadError: its record's length is unknown, so reading on would take
    // the following bytes for values.
    void LoadFromArchive(TTMArch& archive);

private:
    friend class TTMFilterManager;
    // Takes id, name and conditions of a filter read aside.
    void TakeOver(TTMFilterItem& source);
    int NonFixedCount() const;

    // The conditions that take part, cheapest first, for the running pass.
    const std::vector<const TTMFilterItemField*>& PassPlan(quint64 pass) const;
    void ForgetPlan() const { m_planPass = 0; }

    TTMFilterManager* m_manager;  // not owned; the manager owns its filters
    std::vector<std::unique_ptr<TTMFilterItemField>> m_fields;
    // Built at the first task of a pass and again after any change, so that a
    // pass over many tasks skips the idle conditions and sorts the rest once.
    mutable std::vector<const TTMFilterItemField*> m_plan;
    mutable quint64 m_planPass = 0;
};
