/*
 * Keeps the working filter and its presets in one list, copies conditions between them, and saves
 * and loads the whole set. The working filter stays at the front, so preset i sits at i + 1.
 * Changes are bracketed through the kernel and announced as events; without a kernel both steps do
 * nothing. BeginPass and EndPass enclose a run over many tasks and hold its date fixed.
 */
#include "filtering/TMFilterManager.h"

#include "base/Arch.h"
#include "base/Clock.h"
#include "base/KernelErrors.h"
#include "filtering/TMFilterItemFieldTypes.h"
#include "kernel/FilterFieldNames.h"
#include "kernel/TMEvents.h"
#include "kernel/TMKernel.h"

#include <QCoreApplication>

TTMFilterManager::TTMFilterManager(ITMKernel* kernel)
    : ITMBaseManager(kernel)
{
    // Must exist from the start: GetWorkItem takes the front of the list without checking.
    m_items.push_back(std::make_unique<TTMFilterItem>(this));
    m_items.front()->SetName(QStringLiteral("WorkItem"));
}

TTMFilterManager::~TTMFilterManager() = default;

void TTMFilterManager::FollowCategories(ITMCategoryManager& categories)
{
    m_categoryFollowing = categories.SubscribeFollower(this);
}

void TTMFilterManager::CategoryRemoving(const ITMCategory* category)
{
    // Only the working filter loses the key; presets keep it. A missing field or one of another
    // kind gives null and is passed over.
    if (auto* field = dynamic_cast<TTMFilterItemField_Array*>(GetWorkItem()->FindField(FilterFieldName::Category)))
        field->RemoveValue(category->GetIdText());
}

TTMFilterItem* TTMFilterManager::GetPreset(int index) const
{
    return IsPresetIndex(index) ? m_items[static_cast<size_t>(index) + 1].get() : nullptr;
}

TTMFilterItem* TTMFilterManager::GetWorkItem() const
{
    return m_items.front().get();
}

int TTMFilterManager::AddPreset(const QString& name)
{
    TFilterUpdateScope scope(this);
    // The list may reallocate as it grows, but it holds owning pointers, so item pointers already
    // handed out stay valid.
    TTMFilterItem* preset = NewItem();
    preset->SetName(name);
    preset->Assign(*GetWorkItem(), false);
    PostEvent(TMEventKind::FilterPresetAdded, preset->GetIdText());
    // With two presets before the call the count is now 3, and the new one has index 2.
    return GetPresetCount() - 1;
}

void TTMFilterManager::ApplyPreset(int index)
{
    if (!IsPresetIndex(index))
        return;
    TFilterUpdateScope scope(this);
    GetWorkItem()->Assign(*GetPreset(index), false);
    // Posted whether or not the copy changed anything.
    NotifyChanged();
}

void TTMFilterManager::DeletePreset(int index)
{
    if (!IsPresetIndex(index))
        return;
    TFilterUpdateScope scope(this);
    // The id is read before the erase, which destroys the preset.
    PostEvent(TMEventKind::FilterPresetDeleted, GetPreset(index)->GetIdText());
    // Later presets move down by one, so indexes kept from before no longer fit.
    m_items.erase(m_items.begin() + index + 1);
}

void TTMFilterManager::ReplacePreset(int index)
{
    if (!IsPresetIndex(index))
        return;
    TFilterUpdateScope scope(this);
    TTMFilterItem* preset = GetPreset(index);
    preset->Assign(*GetWorkItem(), false);
    PostEvent(TMEventKind::FilterPresetReplaced, preset->GetIdText());
}

void TTMFilterManager::NotifyChanged()
{
    PostEvent(TMEventKind::FilterChanged);
}

void TTMFilterManager::BeginUpdate()
{
    if (ITMKernel* kernel = GetKernel())
        kernel->BeginUpdate();
}

void TTMFilterManager::EndUpdate()
{
    if (ITMKernel* kernel = GetKernel())
        kernel->EndUpdate();
}

int TTMFilterManager::GetPresetCount() const
{
    return static_cast<int>(m_items.size()) - 1;
}

TTMFilterItem* TTMFilterManager::NewItem()
{
    m_items.push_back(std::make_unique<TTMFilterItem>(this));
    return m_items.back().get();
}

void TTMFilterManager::Reset()
{
    TFilterUpdateScope scope(this);
    // Going from the last to the first keeps the remaining indexes valid; each deletion posts its
    // own event.
    for (int i = GetPresetCount() - 1; i >= 0; --i)
        DeletePreset(i);
    TTMFilterItem* work = GetWorkItem();
    work->Clear(false);
    // Conditions still present after the filter's own Clear are emptied in place, not removed.
    for (int i = 0; i < work->GetFieldCount(); ++i)
        work->GetField(i)->Clear();
}

void TTMFilterManager::SaveToArchive(TTMArch& archive) const
{
    archive.WriteString(GetIdText());
    archive.WriteString(GetName());
    GetWorkItem()->SaveToArchive(archive);
    archive.WriteInt32(GetPresetCount());
    for (int i = 0; i < GetPresetCount(); ++i)
        GetPreset(i)->SaveToArchive(archive);
}

void TTMFilterManager::LoadFromArchive(TTMArch& archive)
{
    // Read aside first: a damaged file must not cost the working filter its
    // fixed category condition, which the category tree relies on.
    const QString id = archive.ReadString();
    const QString name = archive.ReadString();
    TTMFilterItem work(this);
    work.LoadFromArchive(archive);
    const qint32 count = archive.ReadInt32();
    if (count < 0)
        throw EReadError(QCoreApplication::translate("TTMFilterManager", "filters: negative preset count").toStdString());
    std::vector<std::unique_ptr<TTMFilterItem>> presets;
    for (qint32 i = 0; i < count; ++i) {
        auto preset = std::make_unique<TTMFilterItem>(this);
        preset->LoadFromArchive(archive);
        presets.push_back(std::move(preset));
    }

    // Every read lies above this line, so a failure there leaves the filters as they were and
    // opens no bracket.
    TFilterUpdateScope scope(this);
    Reset();
    SetIdText(id);
    SetName(name);
    // The contents move into the existing working filter, so pointers from GetWorkItem remain
    // valid.
    GetWorkItem()->TakeOver(work);
    for (auto& preset : presets)
        m_items.push_back(std::move(preset));
}

const TDateRanges& TTMFilterManager::RangesForToday() const
{
    // Inside a pass the date taken at its start applies, so a pass running over midnight judges
    // all its tasks by the same day.
    const TDateTime today = m_passDepth > 0 ? m_passToday : Clock::Today();
    // The returned reference shows new ranges once a later call meets another day.
    if (!m_ranges || m_ranges->Today() != today)
        m_ranges.emplace(today);
    return *m_ranges;
}

void TTMFilterManager::BeginPass()
{
    // Passes may nest: only the outermost sets the date and advances the serial.
    if (m_passDepth++ == 0) {
        m_passToday = Clock::Today();
        ++m_passSerial;
    }
}

void TTMFilterManager::EndPass()
{
    // A surplus call is ignored; at a depth of -1 the next BeginPass would not see 0 and would
    // keep an old date.
    if (m_passDepth > 0)
        --m_passDepth;
}

void TTMFilterManager::PostEvent(quint8 kind, const QString& text)
{
    ITMKernel* kernel = GetKernel();
    TTMEventManager* events = kernel ? kernel->EventManager() : nullptr;
    if (events)
        events->PostEvent(kind, text);
}
