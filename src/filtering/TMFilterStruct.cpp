/*
 * Keeps the entries in registration order behind owning pointers, so an entry handed out by
 * Register, GetEntry or Find stays at its address while later ones are added, and lives as long as
 * the registry.
 */
#include "filtering/TMFilterStruct.h"

#include "base/KernelErrors.h"

#include <string>

TTMFilterStructItem::TTMFilterStructItem(const QString& name, const QString& fieldClass,
                                         const QString& caption)
    : m_fieldClass(fieldClass)
    , m_caption(caption)
{
    SetName(name);
}

TTMFilterStruct::TTMFilterStruct(ITMKernel* kernel)
    : ITMBaseManager(kernel)
{
}

TTMFilterStruct::~TTMFilterStruct() = default;

TTMFilterStructItem* TTMFilterStruct::GetEntry(int index) const
{
    if (index < 0 || index >= GetCount())
        throw EListIndexError("filter field entry " + std::to_string(index) + " out of range");
    return m_entries[static_cast<size_t>(index)].get();
}

TTMFilterStructItem* TTMFilterStruct::Register(const QString& name, const QString& fieldClass,
                                               const QString& caption)
{
    // Names are not checked for duplicates: a second entry under a name already present is stored
    // and counted, but Find keeps returning the earlier one.
    m_entries.push_back(std::make_unique<TTMFilterStructItem>(name, fieldClass, caption));
    return m_entries.back().get();
}

int TTMFilterStruct::GetCount() const
{
    return static_cast<int>(m_entries.size());
}

TTMFilterStructItem* TTMFilterStruct::Find(const QString& name) const
{
    for (const auto& entry : m_entries) {
        if (entry->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return entry.get();
    }
    return nullptr;
}
