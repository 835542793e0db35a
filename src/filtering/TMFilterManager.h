// The filters of the kernel: the working filter ("WorkItem", position 0, which
// the task grid consults for every row) and the user's named presets, their
// change events and their record in the database.
#pragma once

#include "base/Subscription.h"
#include "filtering/DateRanges.h"
#include "filtering/TMFilterItem.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMBase.h"

#include <memory>
#include <optional>
#include <vector>

class ITMFilterValueProvider;
class TTMArch;

class TTMFilterManager : public ITMBaseManager, private ICategoryFollower {
public:
    explicit TTMFilterManager(ITMKernel* kernel);
    ~TTMFilterManager() override;

    // From now on a deleted category leaves the category condition of the
    // working filter, so that the filter never names a category that is gone.
    void FollowCategories(ITMCategoryManager& categories);

    // Preset index i is list position i + 1; none outside 0..GetPresetCount()-1.
    virtual TTMFilterItem* GetPreset(int index) const;
    virtual TTMFilterItem* GetWorkItem() const;
    // A new preset holding the working filter's non-fixed conditions; posts
    // FilterPresetAdded and returns the preset's index.
    virtual int AddPreset(const QString& name);
    // The working filter takes the preset's conditions and keeps its fixed
    // ones; posts FilterChanged.
    virtual void ApplyPreset(int index);
    // Posts FilterPresetDeleted with the preset's id, then frees it.
    virtual void DeletePreset(int index);
    // The preset takes the working filter's non-fixed conditions; posts
    // FilterPresetReplaced.
    virtual void ReplacePreset(int index);
    // Posts FilterChanged: the working filter changed.
    virtual void NotifyChanged();
    virtual void BeginUpdate();
    virtual void EndUpdate();
    virtual int GetPresetCount() const;
    // Appends an empty filter and returns it.
    virtual TTMFilterItem* NewItem();

    // No presets, a working filter holding only its fixed conditions, cleared.
    void Reset();
    // Not owned; the kernel installs itself.
    void SetValueProvider(const ITMFilterValueProvider* provider) { m_provider = provider; }
    const ITMFilterValueProvider* ValueProvider() const { return m_provider; }

    void SaveToArchive(TTMArch& archive) const;
    // Reads the whole record (manager id and name, working filter, presets)
    // before changing anything; a read error leaves the manager as it was.
    void LoadFromArchive(TTMArch& archive);

    // The named date ranges of today: of the day the outermost pass began
    // while a pass runs, otherwise of the clock's today. Computed again only
    // when that day changes.
    const TDateRanges& RangesForToday() const;
    // A pass over many tasks reads the clock once, at its start.
    void BeginPass();
    void EndPass();
    // Tells passes apart: a number of the running outermost pass, never 0;
    // 0 outside a pass.
    quint64 PassSerial() const { return m_passDepth > 0 ? m_passSerial : 0; }

private:
    void CategoryRemoving(const ITMCategory* category) override;
    void PostEvent(quint8 kind, const QString& text = QString());
    bool IsPresetIndex(int index) const { return index >= 0 && index < GetPresetCount(); }

    std::vector<std::unique_ptr<TTMFilterItem>> m_items;  // [0] is the working filter
    const ITMFilterValueProvider* m_provider = nullptr;   // not owned
    int m_passDepth = 0;
    quint64 m_passSerial = 0;
    TDateTime m_passToday = 0;
    mutable std::optional<TDateRanges> m_ranges;
    TSubscription m_categoryFollowing;
};

// Runs the Accepts calls of one refresh (every row of a grid) against one
// today, and spares each of them a read of the clock.
class TTMFilterPass {
public:
    explicit TTMFilterPass(TTMFilterManager* manager)
        : m_manager(manager)
    {
        if (m_manager)
            m_manager->BeginPass();
    }
    ~TTMFilterPass()
    {
        if (m_manager)
            m_manager->EndPass();
    }
    TTMFilterPass(const TTMFilterPass&) = delete;
    TTMFilterPass& operator=(const TTMFilterPass&) = delete;

private:
    TTMFilterManager* m_manager;
};
