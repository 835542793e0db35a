/*
 * Builds one checkable item per summary kind, marks the column's present kind and enables the
 * others by the column's value type. Choosing an item sets the kind on the grid directly, through
 * a plain pointer, so the grid must outlive the menu. An unknown column leaves the menu empty.
 */
#include "views/grid/GridFooterMenu.h"

#include "views/grid/GridValueText.h"
#include "views/grid/TableGrid.h"

#include <QActionGroup>

namespace {
constexpr GridSummaryKind MenuKinds[] = {GridSummaryKind::Sum, GridSummaryKind::Min, GridSummaryKind::Max,
    GridSummaryKind::Count, GridSummaryKind::Average, GridSummaryKind::None};
}

GridFooterMenu::GridFooterMenu(TableGrid* grid, int columnId, QWidget* parent) : QMenu(parent)
{
    setAccessibleName(tr("Footer menu"));
    const GridColumn* column = grid->column(columnId);
    if (!column)
        return;
    auto* group = new QActionGroup(this);
    const GridSummaryKind current = grid->footerSummary(columnId);
    for (GridSummaryKind kind : MenuKinds) {
        QAction* item = addAction(GridSummaryKindCaption(kind));
        item->setCheckable(true);
        item->setChecked(kind == current);
        // The kind is stored on the item so that action() can find it without relying on the
        // translated caption.
        item->setData(static_cast<int>(kind));
        group->addAction(item);
        const bool numeric = IsNumericType(column->valueType);
        const bool ordered = IsOrderedType(column->valueType);
        // A text column thus offers Min and Max but neither Sum nor Average; Count and None fall
        // to the default and stay enabled for every type.
        switch (kind) {
        case GridSummaryKind::Sum:
        case GridSummaryKind::Average:
            item->setEnabled(numeric);
            break;
        case GridSummaryKind::Min:
        case GridSummaryKind::Max:
            item->setEnabled(ordered);
            break;
        default:
            break;
        }
        connect(item, &QAction::triggered, this, [grid, columnId, kind] { grid->setFooterSummary(columnId, kind); });
    }
}

QAction* GridFooterMenu::action(GridSummaryKind kind) const
{
    for (QAction* item : actions()) {
        if (item->data().toInt() == static_cast<int>(kind))
            return item;
    }
    return nullptr;
}
