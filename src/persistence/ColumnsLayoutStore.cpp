/*
 * Keeps the grid layouts and the choice of a current one per view kind, and moves both through an
 * archive. The list owns its layouts, while m_active only points into them, so a pointer must be
 * dropped before its layout is destroyed. The archive holds the layouts first and then one layout
 * name per kind. Reading and writing must follow the same field order.
 */
#include "persistence/ColumnsLayoutStore.h"

#include "base/Arch.h"
#include "base/TextLines.h"

#include <algorithm>

// Reads the fields in exactly the order SaveToArchive writes them; a field added to one must be
// added at the same place in the other. A count of zero or less gives no columns.
void TSTColumnList::LoadFromArchive(TTMArch& archive)
{
    Name = archive.ReadString();
    ViewKind = archive.ReadInt32();
    const qint32 count = archive.ReadInt32();
    Columns.clear();
    for (qint32 i = 0; i < count; ++i) {
        TSTColumn column;
        column.Name = archive.ReadString();
        column.Visible = archive.ReadBool();
        column.Width = archive.ReadInt32();
        column.GroupIndex = archive.ReadInt32();
        Columns.push_back(column);
    }
    Sort = TextLines::Split(archive.ReadString());
}

void TSTColumnList::SaveToArchive(TTMArch& archive) const
{
    archive.WriteString(Name);
    archive.WriteInt32(ViewKind);
    archive.WriteInt32(static_cast<qint32>(Columns.size()));
    for (const TSTColumn& column : Columns) {
        archive.WriteString(column.Name);
        archive.WriteBool(column.Visible);
        archive.WriteInt32(column.Width);
        archive.WriteInt32(column.GroupIndex);
    }
    archive.WriteString(TextLines::Join(Sort));
}

TSTColumnList* TSTColumnListList::Find(const QString& name) const
{
    for (const auto& layout : m_layouts) {
        if (layout->Name.compare(name, Qt::CaseInsensitive) == 0)
            return layout.get();
    }
    return nullptr;
}

TSTColumnList* TSTColumnListList::FirstOfKind(int viewKind) const
{
    for (const auto& layout : m_layouts) {
        if (layout->ViewKind == viewKind)
            return layout.get();
    }
    return nullptr;
}

// The returned pointer stays good while the list grows, since only the owning pointers move and
// the layout itself stays where it is.
TSTColumnList* TSTColumnListList::Add(std::unique_ptr<TSTColumnList> layout)
{
    m_layouts.push_back(std::move(layout));
    return m_layouts.back().get();
}

void TSTColumnListList::Delete(TSTColumnList* layout)
{
    // Each kind lets go of the layout before it is freed, so m_active never points at a destroyed
    // one.
    for (int kind = 0; kind < ViewKinds; ++kind) {
        if (m_active[kind] == layout)
            SetActive(kind, nullptr);
    }
    m_layouts.erase(std::remove_if(m_layouts.begin(), m_layouts.end(),
                                   [&](const auto& l) { return l.get() == layout; }),
                    m_layouts.end());
}

void TSTColumnListList::Clear()
{
    for (int kind = 0; kind < ViewKinds; ++kind)
        SetActive(kind, nullptr);
    m_layouts.clear();
}

TSTColumnList* TSTColumnListList::Active(int viewKind) const
{
    if (viewKind < 0 || viewKind >= ViewKinds)
        return nullptr;
    // The fallback is worked out on each call and not stored, so it can change as layouts are
    // added or deleted.
    return m_active[viewKind] ? m_active[viewKind] : FirstOfKind(viewKind);
}

void TSTColumnListList::SetActive(int viewKind, TSTColumnList* layout)
{
    // Setting the layout that is already current does not call OnActiveChanged. The layout's own
    // ViewKind is not compared with the kind asked for.
    if (viewKind < 0 || viewKind >= ViewKinds || m_active[viewKind] == layout)
        return;
    m_active[viewKind] = layout;
    if (OnActiveChanged)
        OnActiveChanged(viewKind);
}

void TSTColumnListList::LoadFromArchive(TTMArch& archive)
{
    Clear();
    const qint32 count = archive.ReadInt32();
    for (qint32 i = 0; i < count; ++i) {
        auto layout = std::make_unique<TSTColumnList>();
        layout->LoadFromArchive(archive);
        Add(std::move(layout));
    }
    // The names can be resolved only now that all layouts are in the list. A name not found leaves
    // the kind without a choice, and Active then falls back to its first layout.
    for (int kind = 0; kind < ViewKinds; ++kind) {
        const QString name = archive.ReadString();
        SetActive(kind, name.isEmpty() ? nullptr : Find(name));
    }
}

// Not const, because saving can settle the choice of a kind and so call OnActiveChanged. A kind
// with no layouts writes an empty name.
void TSTColumnListList::SaveToArchive(TTMArch& archive)
{
    archive.WriteInt32(Count());
    for (const auto& layout : m_layouts)
        layout->SaveToArchive(archive);
    for (int kind = 0; kind < ViewKinds; ++kind) {
        // A kind without a chosen layout takes its first one, and keeps it.
        if (!m_active[kind])
            SetActive(kind, FirstOfKind(kind));
        archive.WriteString(m_active[kind] ? m_active[kind]->Name : QString());
    }
}
