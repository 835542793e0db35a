// The named column layouts of the task grid (view kind 0) and the resource grid
// (view kind 1), kept in the database file, with one current layout per kind.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TTMArch;

struct TSTColumn {
    QString Name;  // the grid column's component name
    bool Visible = true;
    qint32 Width = 0;
    qint32 GroupIndex = -1;  // -1 when not grouped

    bool operator==(const TSTColumn&) const = default;
};

class TSTColumnList {
public:
    QString Name;
    qint32 ViewKind = 0;
    std::vector<TSTColumn> Columns;  // in display order
    // One "position=order" line per column of the view (0 none, 1 ascending, 2 descending).
    QStringList Sort;

    void LoadFromArchive(TTMArch& archive);
    void SaveToArchive(TTMArch& archive) const;
};

class TSTColumnListList {
public:
    static constexpr int ViewKinds = 2;

    int Count() const { return static_cast<int>(m_layouts.size()); }
    TSTColumnList* Get(int index) const { return m_layouts[static_cast<size_t>(index)].get(); }
    // Name compared without regard to letter case; none when there is no such layout.
    TSTColumnList* Find(const QString& name) const;
    TSTColumnList* FirstOfKind(int viewKind) const;

    // Appends a layout (the caller makes the name unique).
    TSTColumnList* Add(std::unique_ptr<TSTColumnList> layout);
    void Delete(TSTColumnList* layout);
    void Clear();

    // The current layout of a kind: the chosen one, else the first of the kind.
    TSTColumnList* Active(int viewKind) const;
    void SetActive(int viewKind, TSTColumnList* layout);

    // Called whenever a current layout changes (with the view kind).
    std::function<void(int viewKind)> OnActiveChanged;

    void LoadFromArchive(TTMArch& archive);
    void SaveToArchive(TTMArch& archive);

private:
    std::vector<std::unique_ptr<TSTColumnList>> m_layouts;
    TSTColumnList* m_active[ViewKinds] = {nullptr, nullptr};  // not owned
};
