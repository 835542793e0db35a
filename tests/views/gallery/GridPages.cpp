// Gallery pages of the table grid: a grouped task list with footer and preview
// rows, every display kind, the header menu, the Field Chooser and levels.
#include "views/gallery/GalleryPages.h"
#include "views/grid/SyntheticTasks.h"

#include "views/grid/GridCustomizationDialog.h"
#include "views/grid/GridHeader.h"
#include "views/grid/GridHeaderMenu.h"
#include "views/grid/GridLevels.h"
#include "views/grid/GridModel.h"
#include "views/grid/TableGrid.h"

#include <QListWidget>
#include <QVBoxLayout>

using namespace synthetic;

namespace {

// Builds table grids over generated tasks and arranges each one for a picture. TaskGrid is the
// common start: it binds columns and source, installs the hooks for text and style, and sets the
// footer sums. The page functions then sort, group, hide columns or wrap the grid in another
// widget. Order matters in them, because rows are picked by position only after sorting and
// grouping have settled where they are.
constexpr int GalleryTasks = 3000;

// The index is a priority value modulo 6, so the number of names and the divisor in TaskGrid must
// change together.
const char* const PriorityNames[] = {"Lowest", "Low", "Normal", "High", "Highest", "Urgent"};

// A grid over `count` synthetic tasks, owning its source, bound the way the
// task list will bind it: priority names, done tasks struck out, overdue red.
TableGrid* TaskGrid(int count)
{
    auto* grid = new TableGrid;
    auto* source = new TaskSource;
    // The grid deletes the source with itself, which keeps the raw pointer captured by the style
    // hook valid for as long as the grid can call it.
    source->setParent(grid);
    source->tasks = MakeTasks(count);
    grid->setColumns(TaskColumns());
    grid->setDataSource(source);
    grid->setDisplayTextHook([](const GridCellContext& cell) -> std::optional<QString> {
        // An empty optional leaves the cell with the grid's own text.
        if (cell.column->id != Priority || cell.value.isNull())
            return std::nullopt;
        const QString name = QString::fromLatin1(PriorityNames[cell.value.toInt() % 6]);
        // A group row stands alone, without a column above it, so it gets the caption in front of
        // the name.
        return cell.groupRow ? cell.column->caption + QLatin1String(": ") + name : name;
    });
    // A fixed moment keeps the same tasks overdue in every run, so pictures can be compared.
    const QDateTime now(QDate(2026, 12, 20), QTime(12, 0), Qt::UTC);
    grid->setCellStyleHook([source, now](const GridCellContext& cell, GridCellStyle& style) {
        // A negative record means the cell belongs to no task, and the lookup below would be out
        // of range.
        if (cell.record < 0)
            return;
        const Task& task = source->tasks[static_cast<size_t>(cell.record)];
        style.strikeOut = task.done;
        // The isValid test is needed because a missing due date could otherwise compare as earlier
        // than now and turn red.
        if (cell.column->id == Due && !task.done && task.due.isValid() && task.due < now)
            style.foreground = Qt::red;
    });
    grid->setFooterSummary(Name, GridSummaryKind::Count);
    grid->setFooterSummary(Estimate, GridSummaryKind::Sum);
    grid->setFooterSummary(Complete, GridSummaryKind::Average);
    return grid;
}

TableGrid* GroupedGrid()
{
    TableGrid* grid = TaskGrid(GalleryTasks);
    grid->setPreviewColumn(Note);
    grid->setPreviewMode(GridPreviewMode::Automatic);
    grid->setGroupSummaries({{Name, GridSummaryKind::Count}, {Estimate, GridSummaryKind::Sum}});
    grid->setGroupByBoxVisible(true);
    grid->groupBy(Category);
    grid->sortBy(Due, Qt::AscendingOrder);
    grid->setColumnVisible(Link, false);
    // Taken after grouping and sorting, since a model index does not survive such changes. Row 0
    // at the top level is the first group, and row 1 below it is that group's second task.
    const QModelIndex first = grid->model()->index(0, 0);
    grid->view()->expand(first);
    grid->view()->setCurrentIndex(grid->model()->index(1, 0, first));
    grid->bestFit(Id);  // the group indentation takes room from the first column
    return grid;
}

TableGrid* KindsGrid()
{
    TableGrid* grid = TaskGrid(60);
    grid->sortBy(Priority, Qt::DescendingOrder);
    grid->sortBy(Name, Qt::AscendingOrder, true);
    grid->setColumnVisible(Note, true);
    // records() is in display order, so after the sorts [2] is the third row shown, while its
    // value is the task's place in the source. The focus and the selection overlap on that row,
    // and the fourth is selected only.
    grid->focusRecord(grid->model()->rowIndex().records()[2]);
    grid->selectRecords({grid->model()->rowIndex().records()[2], grid->model()->rowIndex().records()[3]});
    return grid;
}

// The header menu drawn inside the page, under the Priority header, as it
// shows when it pops up.
QWidget* HeaderMenuPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    TableGrid* grid = TaskGrid(200);
    grid->sortBy(Priority, Qt::DescendingOrder);
    layout->addWidget(grid);
    auto* menu = new GridHeaderMenu(grid, Priority, page);
    // As a plain child widget the menu is drawn inside the page and so lands in the grabbed
    // picture; a popup would be a window of its own.
    menu->setWindowFlags(Qt::Widget);
    const int logical = grid->logicalOf(Priority);
    // The menu is outside the layout and is placed by hand. The header's size hint is used because
    // the page has not been laid out yet and real heights are not known.
    menu->move(grid->header()->sectionViewportPosition(logical) + 4, grid->header()->sizeHint().height() + 2);
    menu->resize(menu->sizeHint());
    menu->show();
    // Grid and menu are siblings, so the menu has to be on top to be seen.
    menu->raise();
    return page;
}

QWidget* FieldChooserPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    TableGrid* grid = TaskGrid(10);
    // The chooser needs a grid to work on, but the page shows only the chooser. The layout still
    // makes the grid a child of the page, which deletes it.
    grid->hide();
    layout->addWidget(grid);
    auto* chooser = new GridCustomizationDialog(grid, page);
    chooser->setWindowFlags(Qt::Widget);
    layout->addWidget(chooser, 0, Qt::AlignLeft | Qt::AlignTop);
    chooser->show();
    // Hidden while the chooser is already up, so the chooser has to follow the change.
    grid->setColumnVisible(Status, false);
    chooser->list()->setCurrentRow(3);
    chooser->list()->setFocus();
    page->adjustSize();  // the dialog's own size, not a stretched page
    return page;
}

QWidget* LevelsPage()
{
    auto* levels = new GridLevels;
    levels->addLevel(QObject::tr("Tasks"), TaskGrid(500));
    TableGrid* second = TaskGrid(40);
    second->groupBy(Status);
    // Follows groupBy, as there are no groups to open before it.
    second->expandAll();
    second->bestFit(Id);
    levels->addLevel(QObject::tr("Resources"), second);
    // Levels count from 0, so this shows the second one. Both hold tasks; the captions differ, and
    // so does the grouping.
    levels->setActiveLevel(1);
    return levels;
}

// Pages in this file register from top to bottom, but the order between source files is not fixed,
// so no page may rely on another having run first.
const GalleryRegistration grouped{QStringLiteral("table-grid-grouped"), [] { return GroupedGrid(); }};
const GalleryRegistration kinds{QStringLiteral("table-grid-display-kinds"), [] { return KindsGrid(); }};
const GalleryRegistration headerMenu{QStringLiteral("table-grid-header-menu"), HeaderMenuPage};
const GalleryRegistration fieldChooser{QStringLiteral("table-grid-field-chooser"), FieldChooserPage};
const GalleryRegistration levels{QStringLiteral("table-grid-levels"), LevelsPage};

}  // namespace
