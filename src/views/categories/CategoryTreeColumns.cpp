/*
 * Builds the columns in the order of the enum, because cells are addressed by those numbers. The
 * counts come last, so leaving them out shifts no other column.
 */
#include "views/categories/CategoryTreeColumns.h"

#include <QCoreApplication>

namespace CategoryTreeColumn {

QList<TreeListColumn> Columns(bool withCounts)
{
    constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
    QList<TreeListColumn> columns{
        {QStringLiteral("CategoryTreeColumn_Name"), QCoreApplication::translate("CategoryTree", "Category")},
        // Only a sort key: siblings show in the order of the category tree.
        {QStringLiteral("CategoryTreeColumn_Follow"), QString(), Qt::AlignLeft | Qt::AlignVCenter, false},
    };
    if (withCounts) {
        // UnDoneCount is 2 and ItemCount is 3, so this one is appended first.
        columns.append({QStringLiteral("CategoryTreeColumn_UnDoneCount"),
            QCoreApplication::translate("CategoryTree", "UnDone"), Right});
        columns.append({QStringLiteral("CategoryTreeColumn_ItemCount"),
            QCoreApplication::translate("CategoryTree", "Total"), Right});
    }
    return columns;
}

}  // namespace CategoryTreeColumn
