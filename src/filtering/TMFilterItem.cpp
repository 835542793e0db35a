/*
 * Holds the ordered conditions of one filter, tests tasks against them, and copies, compares,
 * saves and loads them. Outside a pass, a task visits the conditions in stored order; during a
 * pass, the manager's serial selects a cached plan of the active conditions, cheapest first. The
 * plan holds plain pointers into the owned list, so code that removes conditions must forget it
 * first. Changes made inside an update bracket discard the plan as well, and the brackets are
 * forwarded to the manager when there is one.
 */
#include "filtering/TMFilterItem.h"

#include "base/Arch.h"
#include "base/KernelErrors.h"
#include "filtering/TMFilterManager.h"

#include <algorithm>
#include <string>

#include <QCoreApplication>

TTMFilterItem::TTMFilterItem(TTMFilterManager* manager)
    : m_manager(manager)
{
}

TTMFilterItem::~TTMFilterItem() = default;

TTMFilterItemField* TTMFilterItem::GetField(int index) const
{
    if (index < 0 || index >= GetFieldCount())
        throw EListIndexError("filter condition " + std::to_string(index) + " out of range");
    return m_fields[static_cast<size_t>(index)].get();
}

bool TTMFilterItem::IsAllEnabled() const
{
    // Fixed conditions count as enabled here, so a filter with no conditions, or only fixed ones,
    // reports true.
    return std::all_of(m_fields.cbegin(), m_fields.cend(),
                       [](const auto& f) { return f->GetFixed() || f->GetEnabled(); });
}

void TTMFilterItem::SetAllEnabled(bool enabled)
{
    // This scope encloses the brackets that the individual SetEnabled calls open, making the whole
    // loop one update.
    TFilterUpdateScope scope(this);
    for (const auto& field : m_fields) {
        if (!field->GetFixed())
            field->SetEnabled(enabled);
    }
}

void TTMFilterItem::Accepts(const ITMTask& task, bool& accept) const
{
    // Serial 0 means that no pass is running. It is also the value ForgetPlan stores, so a
    // forgotten plan can't match a running pass.
    if (const quint64 pass = m_manager ? m_manager->PassSerial() : 0) {
        for (const TTMFilterItemField* field : PassPlan(pass)) {
            if (!accept)
                return;
            // Still asks whether the condition takes part: one emptied without
            // an update bracket must not go on rejecting.
            field->Accepts(task, accept);
        }
        return;
    }
    for (const auto& field : m_fields) {
        if (!accept)
            return;
        field->Accepts(task, accept);
    }
}

const std::vector<const TTMFilterItemField*>& TTMFilterItem::PassPlan(quint64 pass) const
{
    if (m_planPass == pass)
        return m_plan;
    m_plan.clear();
    for (const auto& field : m_fields) {
        // Idle conditions are left out once here instead of being asked again for every task.
        // Enabling one later goes through BeginUpdate, which forces a rebuild.
        if (field->GetEnabled() && !field->IsEmpty())
            m_plan.push_back(field.get());
    }
    // The sort is stable, so conditions of equal cost keep their stored order: costs 2, 1, 2 run
    // as second, first, third.
    std::stable_sort(m_plan.begin(), m_plan.end(), [](const TTMFilterItemField* a, const TTMFilterItemField* b) {
        return a->EvaluationCost() < b->EvaluationCost();
    });
    m_planPass = pass;
    return m_plan;
}

bool TTMFilterItem::Accepts(const ITMTask& task) const
{
    bool accept = true;
    Accepts(task, accept);
    return accept;
}

bool TTMFilterItem::IsEmpty() const
{
    // Enabled state plays no part: a disabled condition that still holds values makes the filter
    // non-empty.
    return std::all_of(m_fields.cbegin(), m_fields.cend(),
                       [](const auto& f) { return f->GetFixed() || f->IsEmpty(); });
}

void TTMFilterItem::Clear(bool includeFixed)
{
    // The plan must go before the conditions it points to are destroyed.
    ForgetPlan();
    if (includeFixed) {
        m_fields.clear();
    } else {
        // Walking backwards keeps the remaining indexes valid, because an erase shifts only
        // elements already visited.
        for (auto i = m_fields.size(); i-- > 0;) {
            if (!m_fields[i]->GetFixed())
                m_fields.erase(m_fields.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (m_manager)
        m_manager->NotifyChanged();
}

int TTMFilterItem::GetFieldCount() const
{
    return static_cast<int>(m_fields.size());
}

TTMFilterItemField* TTMFilterItem::FindField(const QString& name) const
{
    for (const auto& field : m_fields) {
        if (field->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

// The filter owns the new condition, and the returned pointer is good only until that condition is
// removed. Names are not checked for duplicates; with two of the same name, FindField and
// RemoveField reach only the first.
TTMFilterItemField* TTMFilterItem::AddField(const QString& className, const QString& name)
{
    auto field = TTMFilterItemField::Create(className, this);
    if (!field)
        return nullptr;
    field->SetName(name);
    ForgetPlan();
    m_fields.push_back(std::move(field));
    return m_fields.back().get();
}

bool TTMFilterItem::IsEqual(const TTMBaseItem* other) const
{
    // The cast gives null both for a null argument and for an item of another type, so either
    // compares as unequal.
    const auto* filter = dynamic_cast<const TTMFilterItem*>(other);
    return filter && IsEqualFilter(*filter);
}

void TTMFilterItem::RemoveField(const QString& name)
{
    const auto it = std::find_if(m_fields.begin(), m_fields.end(), [&name](const auto& f) {
        return f->GetName().compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it != m_fields.end()) {
        ForgetPlan();
        m_fields.erase(it);
    }
}

void TTMFilterItem::ClearField(const QString& name)
{
    TTMFilterItemField* field = FindField(name);
    // Leaving early spares listeners a notification when nothing would change.
    if (!field || field->IsEmpty())
        return;
    TFilterUpdateScope scope(this);
    field->Clear();
    if (m_manager)
        m_manager->NotifyChanged();
}

bool TTMFilterItem::IsFieldEmpty(const QString& name) const
{
    const TTMFilterItemField* field = FindField(name);
    return !field || field->IsEmpty();
}

void TTMFilterItem::Assign(const TTMFilterItem& other, bool includeFixed)
{
    // Without this check, Clear would destroy the conditions about to be copied.
    if (&other == this)
        return;
    TFilterUpdateScope scope(this);
    Clear(includeFixed);
    for (const auto& source : other.m_fields) {
        // This filter kept its own fixed conditions in that case, so copying the other's could
        // leave two of the same name.
        if (source->GetFixed() && !includeFixed)
            continue;
        auto copy = TTMFilterItemField::Create(source->ClassName(), this);
        copy->Assign(*source);
        m_fields.push_back(std::move(copy));
    }
}

void TTMFilterItem::BeginUpdate()
{
    // Every change of a condition comes through here.
    ForgetPlan();
    if (m_manager)
        m_manager->BeginUpdate();
}

void TTMFilterItem::EndUpdate()
{
    if (m_manager)
        m_manager->EndUpdate();
}

bool TTMFilterItem::IsEqualFilter(const TTMFilterItem& other) const
{
    // The loop below only looks up this filter's conditions in the other one. With one condition
    // here and two there it would miss the extra one, so the counts are compared first.
    if (NonFixedCount() != other.NonFixedCount())
        return false;
    return std::all_of(m_fields.cbegin(), m_fields.cend(), [&other](const auto& field) {
        if (field->GetFixed())
            return true;
        const TTMFilterItemField* match = other.FindField(field->GetName());
        return match && field->IsEqual(*match);
    });
}

int TTMFilterItem::NonFixedCount() const
{
    return static_cast<int>(
        std::count_if(m_fields.cbegin(), m_fields.cend(), [](const auto& f) { return !f->GetFixed(); }));
}

// LoadFromArchive reads in exactly this order. The class name precedes each record because the
// loader needs it to create the right condition before reading its values.
void TTMFilterItem::SaveToArchive(TTMArch& archive) const
{
    archive.WriteString(GetIdText());
    archive.WriteString(GetName());
    archive.WriteInt32(GetFieldCount());
    for (const auto& field : m_fields) {
        archive.WriteString(field->ClassName());
        field->SaveToArchive(archive);
    }
}

void TTMFilterItem::LoadFromArchive(TTMArch& archive)
{
    const QString id = archive.ReadString();
    const QString name = archive.ReadString();
    const qint32 count = archive.ReadInt32();
    if (count < 0)
        throw EReadError(QCoreApplication::translate("TTMFilterItem", "filter: negative condition count").toStdString());

    // Conditions are collected aside, so an exception in the middle of the record leaves the
    // filter's present contents untouched.
    std::vector<std::unique_ptr<TTMFilterItemField>> fields;
    for (qint32 i = 0; i < count; ++i) {
        const QString className = archive.ReadString();
        auto field = TTMFilterItemField::Create(className, this);
        // Only the four kinds have a known record; skipping an unknown one
        // is impossible without knowing its length, and reading on would
        // take its bytes for the next values.
        if (!field)
            throw EReadError(QCoreApplication::translate("TTMFilterItem", "filter: unknown condition class %1").arg(className.left(64)).toStdString());
        field->LoadFromArchive(archive);
        fields.push_back(std::move(field));
    }

    TFilterUpdateScope scope(this);
    Clear(true);
    SetIdText(id);
    SetName(name);
    m_fields = std::move(fields);
}

// Moves the conditions instead of copying them, so source ends up without any. It must be a
// different filter, since Clear(true) runs before its contents are taken.
void TTMFilterItem::TakeOver(TTMFilterItem& source)
{
    TFilterUpdateScope scope(this);
    Clear(true);
    SetIdText(source.GetIdText());
    SetName(source.GetName());
    m_fields = std::move(source.m_fields);
    source.m_fields.clear();
    // Its plan would otherwise still point to conditions that now belong to this filter.
    source.ForgetPlan();
    // A condition reaches its manager and update brackets through its owner, so each must be
    // redirected from source to this filter.
    for (const auto& field : m_fields)
        field->SetOwner(this);
}
