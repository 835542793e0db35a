/*
 * Refills a menu from the grid's current columns whenever it is about to show, and passes each
 * item's toggling on to the grid.
 */
#include "views/grid/GridColumnMenu.h"

#include "views/grid/TableGrid.h"

#include <QMenu>

GridColumnMenu::GridColumnMenu(QMenu* menu, TableGrid* grid) : QObject(menu), m_menu(menu), m_grid(grid)
{
    connect(menu, &QMenu::aboutToShow, this, &GridColumnMenu::rebuild);
}

void GridColumnMenu::rebuild()
{
    m_menu->clear();
    if (!m_grid)
        return;
    for (int id : m_grid->columnIdsInOrder()) {
        const GridColumn* column = m_grid->column(id);
        if (column->hiddenFromCustomization)
            continue;
        QAction* item = m_menu->addAction(column->caption);
        item->setCheckable(true);
        item->setChecked(m_grid->isColumnVisible(id));
        QPointer<TableGrid> grid = m_grid;
        // Connected after setChecked, so that filling in the present state does not itself change
        // the column's visibility.
        connect(item, &QAction::toggled, this, [grid, id](bool on) {
            if (grid)
                grid->setColumnVisible(id, on);
        });
    }
}
