/*
 * Builds the menu of one column header from the grid's state at construction, so a new menu is
 * needed once that state changes. Each entry goes through addItem, which ties it to a lambda that
 * calls the grid. The lambdas hold the plain grid pointer, so the grid must outlive the menu. An
 * unknown column gives an empty menu.
 */
#include "views/grid/GridHeaderMenu.h"

#include "views/grid/TableGrid.h"

namespace {

int VisibleColumnCount(const TableGrid& grid)
{
    int count = 0;
    for (const GridColumn& c : grid.columns())
        count += grid.isColumnVisible(c.id) ? 1 : 0;
    return count;
}

// Searches depth first by exact text, ampersands included, and returns the first match or null. A
// submenu's own title is tested before its entries.
QAction* FindAction(const QMenu& menu, const QString& caption)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == caption)
            return action;
        if (action->menu()) {
            if (QAction* found = FindAction(*action->menu(), caption))
                return found;
        }
    }
    return nullptr;
}

}  // namespace

// Entries of submenus are connected to this menu too, so all their connections end with it.
QAction* GridHeaderMenu::addItem(
    QMenu* menu, const QString& caption, bool enabled, bool checkable, bool checked, std::function<void()> run)
{
    QAction* action = menu->addAction(caption);
    action->setCheckable(checkable);
    // A check mark is set only on checkable entries. Setting it does not run the action, because
    // the connection below listens to triggered, which programmatic checking does not raise.
    action->setChecked(checkable && checked);
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, std::move(run));
    return action;
}

GridHeaderMenu::GridHeaderMenu(TableGrid* grid, int columnId, QWidget* parent) : QMenu(parent)
{
    setAccessibleName(tr("Column header menu"));
    const GridColumn* column = grid->column(columnId);
    if (!column)
        return;
    // Empty when the column is not sorted; it then equals neither direction and both sort entries
    // stay unchecked.
    const std::optional<Qt::SortOrder> order = grid->sortOrderOf(columnId);
    const bool grouped = grid->groupIndexOf(columnId) >= 0;
    // Concerns the whole grid, so sorting can be cleared from the menu of a column that is not
    // itself sorted.
    const bool anySorted = !grid->sort().empty();

    addItem(this, tr("Sort Ascending"), column->sortable, true, order == Qt::AscendingOrder,
        [grid, columnId] { grid->sortBy(columnId, Qt::AscendingOrder); });
    addItem(this, tr("Sort Descending"), column->sortable, true, order == Qt::DescendingOrder,
        [grid, columnId] { grid->sortBy(columnId, Qt::DescendingOrder); });
    addItem(this, tr("Clear Sorting"), anySorted, false, false, [grid] { grid->clearSorting(); });
    addSeparator();
    addItem(this, tr("Group By This Field"), column->groupable && !grouped, false, false, [grid, columnId] { grid->groupBy(columnId); });
    addItem(this, tr("Remove from grouping"), grouped, false, false, [grid, columnId] { grid->ungroup(columnId); });
    // The new state is worked out from the grid when the entry is chosen, not from the check mark;
    // the footer entries below do the same.
    addItem(this, tr("Group By Box"), true, true, grid->isGroupByBoxVisible(),
        [grid] { grid->setGroupByBoxVisible(!grid->isGroupByBoxVisible()); });
    addSeparator();
    QMenu* alignment = addMenu(tr("Alignment"));
    // Drops the vertical part, which would spoil the comparison: left with vertical centring
    // becomes plain left and matches the first entry.
    const Qt::Alignment horizontal = column->alignment & Qt::AlignHorizontal_Mask;
    const std::pair<QString, Qt::Alignment> alignments[] = {
        {tr("Align Left"), Qt::AlignLeft}, {tr("Align Right"), Qt::AlignRight}, {tr("Align Center"), Qt::AlignHCenter}};
    for (const auto& entry : alignments) {
        const Qt::Alignment align = entry.second;  // a named copy: lambdas may not capture bindings
        addItem(alignment, entry.first, true, true, horizontal == align,
            [grid, columnId, align] { grid->setColumnAlignment(columnId, align); });
    }
    addSeparator();
    // The last visible column stays: a grid without columns shows nothing to click.
    addItem(this, tr("Remove This Column"), grid->isColumnVisible(columnId) && VisibleColumnCount(*grid) > 1, false, false,
        [grid, columnId] { grid->setColumnVisible(columnId, false); });
    addItem(this, tr("Field Chooser"), true, true, grid->isFieldChooserVisible(), [grid] { grid->showFieldChooser(); });
    addSeparator();
    // Offered only for a visible column, while the entry for all columns is always enabled.
    addItem(this, tr("Best Fit"), grid->isColumnVisible(columnId), false, false, [grid, columnId] { grid->bestFit(columnId); });
    addItem(this, tr("Best Fit (all columns)"), true, false, false, [grid] { grid->bestFitAll(); });
    addSeparator();
    addItem(this, tr("Footer"), true, true, grid->isFooterVisible(), [grid] { grid->setFooterVisible(!grid->isFooterVisible()); });
    addItem(this, tr("Group Footers"), true, true, grid->groupSummariesVisible(),
        [grid] { grid->setGroupSummariesVisible(!grid->groupSummariesVisible()); });
}

// The caption must be the translated text as shown in the menu; entries of the alignment submenu
// are found as well.
QAction* GridHeaderMenu::action(const QString& caption) const
{
    return FindAction(*this, caption);
}
