// The popup menu of a footer cell: the summary kind of that column (Sum, Min,
// Max, Count, Average or None), the kinds that make no sense for the column's
// values disabled.
#pragma once

#include "views/grid/GridColumn.h"

#include <QMenu>

class TableGrid;

class GridFooterMenu : public QMenu {
    Q_OBJECT
public:
    GridFooterMenu(TableGrid* grid, int columnId, QWidget* parent = nullptr);

    QAction* action(GridSummaryKind kind) const;
};
