/*
 * Provides what the condition kinds share: name, flags, equality, archiving and the path from a
 * task to a value to match. Accepts lets only an enabled, non-empty condition look at the task;
 * MatchValue then gets the field's value from the manager's provider and passes it to the matching
 * methods. Setters open an update bracket that travels through the owning filter to the manager.
 */
#include "filtering/TMFilterItemField.h"

#include "base/Arch.h"
#include "filtering/TMFilterItem.h"
#include "filtering/TMFilterManager.h"
#include "filtering/TMFilterValueProvider.h"

TTMFilterItemField::TTMFilterItemField(TTMFilterItem* owner)
    : m_owner(owner)
{
}

void TTMFilterItemField::SetEnabled(bool enabled)
{
    // An unchanged value opens no bracket, so the filter keeps its evaluation plan.
    if (m_enabled == enabled)
        return;
    TFilterUpdateScope scope(this);
    m_enabled = enabled;
}

void TTMFilterItemField::SetFixed(bool fixed)
{
    if (m_fixed == fixed)
        return;
    TFilterUpdateScope scope(this);
    m_fixed = fixed;
}

bool TTMFilterItemField::IsEqual(const TTMFilterItemField& other) const
{
    return ClassName() == other.ClassName()
           && GetName().compare(other.GetName(), Qt::CaseInsensitive) == 0;
}

void TTMFilterItemField::Assign(const TTMFilterItemField& other)
{
    SetEnabled(other.GetEnabled());
    SetFixed(other.GetFixed());
    SetName(other.GetName());
}

void TTMFilterItemField::SaveToArchive(TTMArch& archive) const
{
    archive.WriteString(GetIdText());
    archive.WriteString(GetName());
    archive.WriteBool(m_enabled);
    archive.WriteBool(m_fixed);
}

void TTMFilterItemField::LoadFromArchive(TTMArch& archive)
{
    SetIdText(archive.ReadString());
    SetName(archive.ReadString());
    // The flags are set directly, without the brackets of SetEnabled and SetFixed. The read order
    // must match SaveToArchive.
    m_enabled = archive.ReadBool();
    m_fixed = archive.ReadBool();
}

void TTMFilterItemField::BeginUpdate()
{
    if (m_owner)
        m_owner->BeginUpdate();
}

void TTMFilterItemField::EndUpdate()
{
    if (m_owner)
        m_owner->EndUpdate();
}

void TTMFilterItemField::Accepts(const ITMTask& task, bool& accept) const
{
    // An idle condition leaves accept as it was, so it never rejects a task.
    if (GetEnabled() && !IsEmpty())
        MatchValue(task, accept);
}

void TTMFilterItemField::MatchValue(const ITMTask& task, bool& accept) const
{
    const TTMFilterManager* manager = Manager();
    const ITMFilterValueProvider* provider = manager ? manager->ValueProvider() : nullptr;
    const int code = provider ? FieldCode(*provider) : -1;
    // With no owner, manager, provider or known field, the condition is matched against an invalid
    // QVariant rather than skipped.
    if (code < 0) {
        MatchVariant(QVariant(), accept);
        return;
    }
    // The typed value is tried first; the QVariant is fetched only when MatchTyped reports that it
    // did not handle it.
    if (!MatchTyped(provider->TypedFieldValue(code, task), accept))
        MatchVariant(provider->FieldValue(code, task), accept);
}

TTMFilterManager* TTMFilterItemField::Manager() const
{
    return m_owner ? m_owner->GetManager() : nullptr;
}

int TTMFilterItemField::FieldCode(const ITMFilterValueProvider& provider) const
{
    // Comparing with the name we resolved costs a length check and, for a
    // shared copy, nothing more; it also notices renames through the base class.
    if (m_codeProvider != &provider || m_codeName != GetName()) {
        // The code belongs to one provider and one name, so a change of either resolves it again.
        // A negative result is remembered too.
        m_code = provider.ResolveField(GetName());
        m_codeProvider = &provider;
        m_codeName = GetName();
    }
    return m_code;
}
