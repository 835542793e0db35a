/*
 * Puts the task list together: the grid, its controller, presentation, column filter and context
 * menu. Clicks, double clicks and keys from the grid are turned into task commands, through shared
 * actions when a lookup was given and directly through the controller when not. Drags of resources
 * are caught by an event filter on the grid's viewport. The controller does the work on tasks,
 * while this widget decides which gesture leads to which command.
 */
#include "views/tasks/TaskListView.h"

#include "kernel/TMKernel.h"
#include "views/controllers/ActionHooks.h"
#include "views/grid/GridLevels.h"
#include "views/grid/GridModel.h"
#include "views/grid/GridView.h"
#include "views/grid/TableGrid.h"
#include "views/tasks/TMTaskDataSource.h"
#include "views/tasks/TMTaskViewController.h"
#include "views/tasks/TaskColumnFilter.h"
#include "views/tasks/TaskColumnFilterButtons.h"
#include "views/tasks/TaskColumnIds.h"
#include "views/tasks/TaskGridMenu.h"

#include <QAction>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QVBoxLayout>

// Members are initialised in the order of their declaration, so the header must list the
// controller and the grid before the presentation that uses them. The lookup parameter is moved
// from here; the body has to use m_lookup.
TTaskListView::TTaskListView(ITMKernel* kernel, TActionLookup lookup, QWidget* parent)
    : QWidget(parent)
    , m_kernel(kernel)
    , m_lookup(std::move(lookup))
    , m_controller(new TTMTaskViewController(kernel, this))
    , m_levels(new GridLevels(this))
    , m_grid(new TableGrid)
    , m_presentation(std::make_unique<TTaskGridPresentation>(
          m_grid, m_controller->TaskDataSource(), kernel ? kernel->CategoryManager() : nullptr))
    , m_filter(std::make_unique<TTaskColumnFilter>(kernel))
{
    setObjectName(QStringLiteral("TaskListView"));
    m_levels->setObjectName(QStringLiteral("grid"));
    m_grid->setObjectName(QStringLiteral("gridTaskView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_levels);
    // The controller needs the number of the level, so the grid is added before SetTaskGrid is
    // called.
    const int level = m_levels->addLevel(tr("Tasks list"), m_grid);
    m_presentation->Install();
    m_controller->SetTaskGrid(m_grid, m_levels, level);
    m_filterButtons = new TTaskColumnFilterButtons(m_grid, m_filter.get(), this);

    // The new value is dropped and the state toggled, through the same call as a click on the Done
    // column.
    m_controller->TaskDataSource()->SetDoneSetter([this](int record, bool) { m_controller->ToggleDoneAt(record, true); });
    connect(m_grid, &TableGrid::cellClicked, this, &TTaskListView::CellClicked);
    connect(m_grid, &TableGrid::cellDoubleClicked, this, &TTaskListView::CellDoubleClicked);
    m_grid->setKeyHook([this](QKeyEvent* event) { return KeyPressed(event->key(), event->modifiers()); });

    m_menu = new TTaskGridMenu(m_controller, m_lookup, this);
    GridView* view = m_grid->view();
    // With this policy the view emits a signal instead of opening a menu. For scroll areas the
    // position counts from the viewport, hence the mapping through the viewport.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
        [this, view](const QPoint& pos) { m_menu->popup(view->viewport()->mapToGlobal(pos)); });
    // In an item view the drops arrive at the viewport, so both the setting and the filter belong
    // there and not on the view.
    view->viewport()->setAcceptDrops(true);
    view->viewport()->installEventFilter(this);

    if (m_lookup)
        m_controller->BindCommands(m_lookup);
    BindGroupCommands();
}

TTaskListView::~TTaskListView()
{
    // Done first, because eventFilter reads m_grid and would otherwise still be called for events
    // sent while the grid is being deleted.
    m_grid->view()->viewport()->removeEventFilter(this);
    // The grid's hooks call the presentation, which goes with this object's
    // members, before the children would.
    delete m_levels;
}

void TTaskListView::ApplySettings(const TTaskListSettings& settings)
{
    m_presentation->ApplySettings(settings);
    // Comes after the settings, since a changed note mode replaces the columns the buttons belong
    // to.
    m_filterButtons->Reposition();
}

// Connects the expand and collapse actions to this grid. Each may be missing on its own; without a
// lookup there is nothing to connect.
void TTaskListView::BindGroupCommands()
{
    if (!m_lookup)
        return;
    QAction* always = m_lookup(QStringLiteral("ActionAlwaysExpand"));
    if (always) {
        always->setCheckable(true);
        // A checkable action changes its state before it runs, so isChecked already gives the new
        // value.
        TActionHooks::Of(always)->SetOnExecute(
            [this](QAction* sender) { m_grid->setAlwaysExpanded(sender->isChecked()); });
    }
    // Expand All and Collapse All are disabled while Always Expand is checked. If that action does
    // not exist, they stay enabled.
    const auto notAlways = [always](QAction* sender) { sender->setEnabled(!always || !always->isChecked()); };
    if (QAction* expand = m_lookup(QStringLiteral("ActionExpandAll"))) {
        TActionHooks::Of(expand)->SetOnUpdate(notAlways);
        TActionHooks::Of(expand)->SetOnExecute([this](QAction*) { m_grid->expandAll(); });
    }
    if (QAction* collapse = m_lookup(QStringLiteral("ActionCollapseAll"))) {
        TActionHooks::Of(collapse)->SetOnUpdate(notAlways);
        TActionHooks::Of(collapse)->SetOnExecute([this](QAction*) { m_grid->collapseAll(); });
    }
}

// Runs a command the way its menu item would. The fallback is for a view without any lookup; when
// there is a lookup but the name is unknown, nothing happens.
void TTaskListView::Run(const char* actionName, const std::function<void()>& fallback)
{
    if (!m_lookup) {
        fallback();
        return;
    }
    QAction* action = m_lookup(QString::fromLatin1(actionName));
    if (!action)
        return;
    // The enabled state may date from an earlier selection, so it is refreshed before it is
    // tested.
    TActionHooks::Update(action);
    if (action->isEnabled())
        action->trigger();
}

void TTaskListView::CellClicked(int record, int columnId)
{
    // Ignores group rows and empty space, which have negative records, and clicks on a record that
    // does not have the focus.
    if (record < 0 || record != m_controller->FocusedTaskIndex())
        return;
    if (columnId == TaskColumn::Done)
        m_controller->ToggleDoneAt(record, true);
    else if (columnId == TaskColumn::Hyperlink)
        OpenHyperlink(m_controller->TaskDataSource()->value(record, TaskColumn::Hyperlink).toString());
}

void TTaskListView::OpenHyperlink(const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    // A file opens in its own program; anything else is taken as an address.
    // Neither goes through a shell, so the text cannot become a command.
    const QFileInfo file(text);
    // A relative path is made absolute first, as a file URL needs. Text that names no existing
    // file goes to fromUserInput, which can add a missing scheme.
    const QUrl url = file.exists() ? QUrl::fromLocalFile(file.absoluteFilePath()) : QUrl::fromUserInput(text);
    if (!url.isValid())
        return;
    // A handler that has been set takes the place of the desktop service.
    if (m_openUrl)
        m_openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

// A double click on a record edits the focused task. On empty space it creates a task, but only if
// none is focused; with a focused task it does nothing there.
void TTaskListView::CellDoubleClicked(int record, int columnId)
{
    if (record < 0 && columnId >= 0)
        return;  // a group row opens and closes
    // From here on a negative record means empty space, because group rows, which have a column,
    // have already returned.
    const bool emptySpace = record < 0;
    if (emptySpace && m_controller->FocusedTask())
        return;
    if (!m_controller->FocusedTask())
        Run("ActionNewTask", [this] { m_controller->NewTask(); });
    else
        Run("ActionEditTask", [this] { m_controller->EditTask(); });
}

// Returns true for the keys it uses up. Enter and Delete count as used even if their action is
// disabled; Space without a focused task is handed back.
bool TTaskListView::KeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    // The Enter key of the number pad carries KeypadModifier, so that one is let through.
    // Combinations such as Ctrl+Enter are left to others.
    if (modifiers != Qt::NoModifier && modifiers != Qt::KeypadModifier)
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Run("ActionEditTask", [this] { m_controller->EditTask(); });
        return true;
    case Qt::Key_Space:
        if (!m_controller->FocusedTask())
            return false;
        // Passes false where a click on the Done column passes true.
        m_controller->ToggleDoneAt(m_controller->FocusedTaskIndex(), false);
        return true;
    case Qt::Key_Delete:
        Run("ActionDeleteTask", [this] { m_controller->DeleteTasks(); });
        return true;
    default:
        return false;
    }
}

// Handles drags of resources over the grid. For other drags it returns false, so the view still
// sees them.
bool TTaskListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_grid->view()->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (!TTMTaskViewController::IsResourceDrag(drag->mimeData()))
            return false;
        m_grid->view()->setFocus();
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!TTMTaskViewController::IsResourceDrag(drag->mimeData()))
            return false;
        // The record under the cursor is focused while the drag moves.
        const QModelIndex index = m_grid->view()->indexAt(drag->position().toPoint());
        // Group rows and empty space have no record, so the drag is refused there.
        const int record = m_grid->model()->recordAt(index);
        if (record >= 0 && m_controller->AcceptsResourceDrop(drag->mimeData())) {
            m_grid->focusRecord(record, true);
            drag->acceptProposedAction();
        } else {
            // The event is refused but still counts as handled; otherwise the view would go on to
            // judge it by its own rules.
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!TTMTaskViewController::IsResourceDrag(drop->mimeData()))
            return false;
        // The controller gets the data but no position, which is why DragMove focuses the record
        // under the cursor beforehand.
        if (m_controller->DropResource(drop->mimeData()))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default:
        return false;
    }
}
