// A submenu with one check item per column of a grid (those not hidden from
// customisation, in display order) that shows or hides the column; rebuilt
// each time it opens.
#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class TableGrid;

class GridColumnMenu : public QObject {
    Q_OBJECT
public:
    GridColumnMenu(QMenu* menu, TableGrid* grid);

    void setGrid(TableGrid* grid) { m_grid = grid; }
    // What the menu does before it shows.
    void rebuild();

private:
    QMenu* m_menu;
    QPointer<TableGrid> m_grid;
};
