// The popup menu of a column header: sorting, grouping, alignment, removing
// the column, the Field Chooser, best fit and the footers, each item enabled
// and checked from the grid's state when the menu is made.
#pragma once

#include <QMenu>

#include <functional>

class TableGrid;

class GridHeaderMenu : public QMenu {
    Q_OBJECT
public:
    GridHeaderMenu(TableGrid* grid, int columnId, QWidget* parent = nullptr);

    // The item of a caption ("Sort Ascending", …), searched through submenus.
    QAction* action(const QString& caption) const;

private:
    // Toggles show their state as a check; commands are plain items.
    QAction* addItem(
        QMenu* menu, const QString& caption, bool enabled, bool checkable, bool checked, std::function<void()> run);
};
