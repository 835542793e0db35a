/*
 * Joins the kernel's task list to the task grid: managers report changes, the grid is brought up
 * to date, and commands act on the focused or selected tasks. Inside a kernel batch, BeginUpdate
 * stops painting, the news handlers record what happened, and EndUpdate refreshes either the
 * changed rows or the whole grid, then restores focus and tells the listeners. Records are
 * positions in the task list and may shift in a batch, so focus is carried across by task id.
 * Commands that set the focus themselves must close their batch first, since the rows are current
 * only after EndUpdate.
 */
#include "views/tasks/TMTaskViewController.h"

#include "base/Edition.h"
#include "filtering/TMFilterManager.h"
#include "kernel/TMEvents.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskManager.h"
#include "kernel/Prompt.h"
#include "views/grid/GridLevels.h"
#include "views/grid/GridModel.h"
#include "views/grid/TableGrid.h"
#include "views/tasks/TMTaskDataSource.h"
#include "views/tasks/TaskDropMime.h"

#include <QCoreApplication>
#include <QDebug>
#include <QItemSelectionModel>
#include <QMimeData>

#include <algorithm>

// The data source is created even without a kernel, with null managers, so the other methods use
// m_dataSource without testing it. The update handlers of the three actions cast their sender to
// QAction unchecked, so they may be triggered by nothing else.
TTMTaskViewController::TTMTaskViewController(ITMKernel* kernel, QObject* owner)
    : TTMBaseCtrl(owner)
{
    RegisterEventHandler(TMEventKind::FilterChanged, [this] { RefilterView(); });
    SetKernel(kernel);
    m_taskManager = kernel ? kernel->TaskManager() : nullptr;
    m_dataSource = new TTMTaskDataSource(m_taskManager, kernel ? kernel->CategoryManager() : nullptr,
        kernel ? kernel->AssignmentManager() : nullptr, this);
    if (kernel) {
        m_subscriptions.push_back(kernel->TaskManager()->Subscribe(this));
        m_subscriptions.push_back(kernel->CategoryManager()->Subscribe(this));
        m_subscriptions.push_back(kernel->ResourceManager()->Subscribe(this));
        m_subscriptions.push_back(kernel->AssignmentManager()->Subscribe(this));
    }
    RegisterActionHandlers(
        ActionDuplicateTask, [this](QObject* sender) { static_cast<QAction*>(sender)->setEnabled(CanDuplicateTask()); },
        [this](QObject*) { DuplicateTask(); });
    RegisterActionHandlers(
        ActionCopyTasks, [this](QObject* sender) { static_cast<QAction*>(sender)->setEnabled(CanCopyTasks()); },
        [this](QObject*) { CopyTasks(); });
    RegisterActionHandlers(
        ActionPasteTasks, [this](QObject* sender) { static_cast<QAction*>(sender)->setEnabled(CanPasteTasks()); },
        [this](QObject*) { PasteTasks(); });
}

// The data source is a QObject child and is deleted by the base destructor, after this body has
// ended the subscriptions.
TTMTaskViewController::~TTMTaskViewController()
{
    // Leave the managers before the data source goes.
    m_subscriptions.clear();
    SetKernel(nullptr);
}

// The level is stored before the grid is compared, so calling again with the same grid changes
// just the level and does not connect the signals twice.
void TTMTaskViewController::SetTaskGrid(TableGrid* grid, GridLevels* levels, int level)
{
    m_levels = levels;
    m_level = level;
    if (grid == m_grid)
        return;
    m_grid = grid;
    if (!grid)
        return;
    grid->setDataSource(m_dataSource);
    // The grid asks this for a record to decide whether it gets a row. The filter hides tasks from
    // view, but their positions in the list stay as they are.
    grid->setRecordFilter([this](int record) { return FilterRecord(record); });
    connect(grid->view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this] { NotifyFocusListeners(); });
    connect(grid->model(), &QAbstractItemModel::modelReset, this, [this] {
        // The grid's selection model may be new after a reset.
        NotifyFocusListeners();
    });
}

// Null and listeners already present are ignored, so a listener added twice is still told once and
// needs one removal.
void TTMTaskViewController::AddFocusListener(ITaskFocusListener* listener)
{
    if (listener && std::find(m_focusListeners.begin(), m_focusListeners.end(), listener) == m_focusListeners.end())
        m_focusListeners.push_back(listener);
}

void TTMTaskViewController::RemoveFocusListener(ITaskFocusListener* listener)
{
    m_focusListeners.erase(std::remove(m_focusListeners.begin(), m_focusListeners.end(), listener),
        m_focusListeners.end());
}

// Listeners hear first, then the signal goes out. The task is null when no record is focused, and
// receivers must expect that.
void TTMTaskViewController::NotifyFocusListeners()
{
    if (m_inGridUpdate)
        return;  // the end of the batch tells them once
    ITMTask* task = FocusedTask();
    for (ITaskFocusListener* listener : m_focusListeners)
        listener->FocusedTaskChanged(task);
    emit focusedTaskChanged(task);
}

// ---- focus and selection --------------------------------------------------

int TTMTaskViewController::FocusedTaskIndex() const
{
    return m_grid ? m_grid->focusedRecord() : -1;
}

// Takes a position in the task list, not a visible row. Indexes out of range are dropped, so the
// callers can pass the result of IndexOfId without checking that the task was found.
void TTMTaskViewController::SetFocusedTaskIndex(int index)
{
    if (!m_grid || !m_taskManager || index < 0 || index >= m_taskManager->Count())
        return;
    m_grid->focusRecord(index, true);
}

ITMTask* TTMTaskViewController::FocusedTask() const
{
    return m_dataSource->TaskAt(FocusedTaskIndex());
}

// While the kernel is busy the rows are not current, so only the id is kept and EndUpdate applies
// it. An id survives moves within the list, which an index would not. If several tasks ask in one
// batch, the last one wins.
void TTMTaskViewController::SetFocusedTask(ITMTask* task)
{
    if (!task || !m_taskManager)
        return;
    if (Kernel() && !Kernel()->IsIdle()) {
        m_deferredFocusId = task->GetIdText();
        return;
    }
    SetFocusedTaskIndex(m_taskManager->IndexOfId(task->GetIdText()));
}

void TTMTaskViewController::RefocusById(const QString& idText)
{
    if (!m_taskManager || idText.isEmpty())
        return;
    SetFocusedTaskIndex(m_taskManager->IndexOfId(idText));
}

// Without levels the grid counts as active whenever it exists. A true result also guarantees that
// m_grid is set, which CanMoveTask relies on.
bool TTMTaskViewController::IsTaskViewActive() const
{
    if (!m_grid)
        return false;
    return !m_levels || m_levels->activeLevel() == m_level;
}

bool TTMTaskViewController::HasSelection() const
{
    return m_grid && !m_grid->selectedRecords().isEmpty();
}

// Gives the tasks in the order of the grid's selected records. With includeFocused, the focused
// task is added at the end unless it is selected already: records 2 and 5 selected and 7 focused
// give 2, 5, 7.
std::vector<ITMTask*> TTMTaskViewController::CollectSelectedTasks(bool includeFocused) const
{
    std::vector<ITMTask*> tasks;
    if (!m_grid)
        return tasks;
    for (int record : m_grid->selectedRecords()) {
        if (ITMTask* task = m_dataSource->TaskAt(record))
            tasks.push_back(task);
    }
    ITMTask* focused = FocusedTask();
    if (includeFocused && focused && std::find(tasks.begin(), tasks.end(), focused) == tasks.end())
        tasks.push_back(focused);
    return tasks;
}

QStringList TTMTaskViewController::SelectedTaskIds() const
{
    QStringList ids;
    for (const ITMTask* task : CollectSelectedTasks(false))
        ids << task->GetIdText();
    return ids;
}

std::vector<ITMTask*> TTMTaskViewController::SelectedTaskList() const
{
    return CollectSelectedTasks(false);
}

// Being in the task list is not enough: a task without a row in the grid has no position in the
// row index and counts as not shown.
bool TTMTaskViewController::IsTaskShown(const ITMTask* task) const
{
    if (!m_grid || !task || !m_taskManager)
        return false;
    const int record = m_taskManager->IndexOfId(task->GetIdText());
    return record >= 0 && m_grid->model()->rowIndex().positionOf(record) >= 0;
}

// Tasks without a row are skipped, since they could not be seen as selected. The last task that
// has one gets the focus.
void TTMTaskViewController::SelectTasks(const std::vector<ITMTask*>& tasks, bool keepSelection)
{
    if (!m_grid || !m_taskManager)
        return;
    // Starting from the present selection adds to it; starting from an empty list replaces it. The
    // duplicate test below matters mainly in the first case.
    QList<int> records = keepSelection ? m_grid->selectedRecords() : QList<int>();
    int last = -1;
    for (const ITMTask* task : tasks) {
        const int record = m_taskManager->IndexOfId(task->GetIdText());
        if (record < 0 || m_grid->model()->rowIndex().positionOf(record) < 0)
            continue;
        if (!records.contains(record))
            records << record;
        last = record;
    }
    if (last >= 0)
        m_grid->focusRecord(last, false);
    // Comes after focusing, so the complete set of records is what stands at the end.
    m_grid->selectRecords(records);
}

// Reads everything again, at once or at the end of the batch.
void TTMTaskViewController::RefreshView()
{
    // This test must stay ahead of the next one. A task change in a busy kernel returns here,
    // which lets the batch update single rows; the other way round, each change would force a full
    // update.
    if (Kernel() && !Kernel()->IsIdle())
        return;
    if (m_inGridUpdate) {
        RowsNews();  // the end of the batch reads everything
        return;
    }
    // Every row asks the working filter; one pass reads the clock once.
    TTMFilterPass pass(Kernel() ? Kernel()->FilterManager() : nullptr);
    m_dataSource->DataChanged();
}

// The quick way applies only with a grid, outside a batch and with an idle kernel; otherwise
// RefreshView decides what can be done.
void TTMTaskViewController::RefilterView()
{
    if (!m_grid || m_inGridUpdate || (Kernel() && !Kernel()->IsIdle())) {
        RefreshView();
        return;
    }
    // The same records with the same values: only which of them show changes,
    // so the grid keeps them by index instead of finding them again by id.
    TTMFilterPass pass(Kernel() ? Kernel()->FilterManager() : nullptr);
    m_grid->refilter();
}

// A record without a task is hidden. Without a working filter every task is shown.
bool TTMTaskViewController::FilterRecord(int record) const
{
    const ITMTask* task = m_dataSource->TaskAt(record);
    if (!task)
        return false;
    const TTMFilterItem* work = Kernel() ? Kernel()->FilterManager()->GetWorkItem() : nullptr;
    return !work || work->Accepts(*task);
}

// ---- the kernel's batches ---------------------------------------------------

void TTMTaskViewController::AfterLoad(QIODevice* /*stream*/, bool /*sameVersion*/)
{
    RowsNews();  // a load adds tasks without telling each
}

// Clears what an earlier batch or news outside a batch left behind, so EndUpdate judges this batch
// alone.
void TTMTaskViewController::BeginUpdate()
{
    m_deferredFocusId.clear();
    m_deletedInBatch = false;
    m_rowsNews = false;
    m_changedInBatch.clear();
    // Without a grid m_inGridUpdate stays false, and EndUpdate then takes its short path.
    if (!m_grid)
        return;
    // The note is asked for before the grid is marked as updating and before its painting stops.
    if (m_askSaveNote)
        m_askSaveNote();
    m_inGridUpdate = true;
    m_grid->view()->setUpdatesEnabled(false);
    // The grid's full update starts with the first news that may change its
    // rows (RowsNews); a batch that only changes tasks updates their rows alone.
}

// Announces that rows may appear, vanish or move. In a batch the first call opens the full update
// and later ones do nothing, so the single endFullUpdate in EndUpdate has exactly one partner.
// Outside a batch only the flag is set, and BeginUpdate resets it.
void TTMTaskViewController::RowsNews()
{
    if (!m_inGridUpdate || m_rowsNews) {
        m_rowsNews = true;
        return;
    }
    m_rowsNews = true;
    m_dataSource->beginFullUpdate();
}

// Order matters here: the rows are brought up to date first, then the batch state is cleared, then
// the focus is set, and the listeners are told last.
void TTMTaskViewController::EndUpdate()
{
    if (!m_grid || !m_inGridUpdate) {
        RefreshView();
        return;
    }
    // A batch without any news reads everything again, as ever.
    const bool fullUpdate = m_rowsNews || m_changedInBatch.empty();
    // The full update was not opened during the batch, so it is opened here to match the end call
    // below.
    if (fullUpdate && !m_rowsNews)
        m_dataSource->beginFullUpdate();
    m_grid->view()->setUpdatesEnabled(true);
    {
        // The filter pass spans the reading of the rows and ends with this block, before any focus
        // is moved.
        TTMFilterPass pass(Kernel() ? Kernel()->FilterManager() : nullptr);
        if (fullUpdate) {
            m_dataSource->endFullUpdate();  // focus and selection come back by record id
        } else {
            // The list is moved out of the member first, so a change recorded while a row is
            // updated cannot disturb this loop.
            for (const TChangedTask& changed : std::exchange(m_changedInBatch, {}))
                m_dataSource->recordChanged(RecordOf(changed));
        }
    }
    m_changedInBatch.clear();
    m_rowsNews = false;
    // Cleared before the focus moves, because NotifyFocusListeners stays silent while it is set.
    m_inGridUpdate = false;
    // A task waiting for focus takes precedence over the row left by a deletion. The old selection
    // is dropped first, so it does not remain beside the newly focused task.
    const QString deferred = std::exchange(m_deferredFocusId, {});
    if (!deferred.isEmpty()) {
        m_grid->selectRecords({});
        RefocusById(deferred);
    } else if (std::exchange(m_deletedInBatch, false)) {
        // The row that took the deleted one's place (the last row after
        // deleting the last) is focused and selected.
        SetFocusedTaskIndex(FocusedTaskIndex());
    }
    NotifyFocusListeners();
}

int TTMTaskViewController::RecordOf(const TChangedTask& changed) const
{
    // Without news in the batch no task moved, so the index it was told with
    // is still its own; the id decides otherwise.
    if (m_dataSource->TaskAt(changed.index) == changed.task)
        return changed.index;
    // Reading the id through the pointer depends on this being called only for batches without row
    // news: a deletion counts as such news, and the recorded list is then not used.
    return m_taskManager ? m_taskManager->IndexOfId(changed.task->GetIdText()) : -1;
}

// ---- what the managers tell -------------------------------------------------

void TTMTaskViewController::TaskAdded(ITMTask* task, int /*index*/)
{
    // The refresh comes before the focus, since outside a batch the new task needs its row first.
    // In a busy kernel the refresh does nothing and the focus request is remembered.
    RowsNews();
    RefreshView();
    SetFocusedTask(task);
}

void TTMTaskViewController::TaskDeleted(int /*index*/)
{
    RowsNews();
    // Read only by EndUpdate, and only if no task is waiting for the focus.
    m_deletedInBatch = true;
    RefreshView();
}

void TTMTaskViewController::TaskDeleting(ITMTask* task, int /*index*/)
{
    RowsNews();  // the rows let go of the task now
    // If the id stayed, EndUpdate would clear the selection, fail to find the task and skip the
    // step that focuses the row taking its place.
    if (task && task->GetIdText() == m_deferredFocusId)
        m_deferredFocusId.clear();
}

void TTMTaskViewController::TaskChanged(ITMTask* task, int index)
{
    // Records a task once per batch, however often it changes. The list holds up to
    // MaxRowsUpdatedAlone tasks; one more distinct task switches to a full update, after which
    // m_rowsNews ends the collecting.
    if (m_inGridUpdate && !m_rowsNews && task
        && std::none_of(m_changedInBatch.begin(), m_changedInBatch.end(),
            [&](const TChangedTask& changed) { return changed.task == task; })) {
        // Many changed tasks are cheaper read again all at once.
        if (m_changedInBatch.size() < MaxRowsUpdatedAlone)
            m_changedInBatch.push_back({task, index});
        else
            RowsNews();
    }
    RefreshView();
    SetFocusedTask(task);
}

void TTMTaskViewController::TaskMoved(int /*fromIndex*/, int /*toIndex*/)
{
    RowsNews();
    RefreshView();
}

void TTMTaskViewController::TasksReset()
{
    RowsNews();
    // A focus requested before the reset is not carried over to the list as it is now.
    m_deferredFocusId.clear();
    RefreshView();
}

// Every other news may change what many rows show, or which rows there are.
void TTMTaskViewController::CategoryAdded(ITMCategory* /*category*/, int /*index*/)
{
    RowsNews();
}

void TTMTaskViewController::CategoryDeleted(int /*index*/)
{
    RowsNews();
}

void TTMTaskViewController::CategoryDeleting(ITMCategory* /*category*/, int /*index*/)
{
    RowsNews();
}

void TTMTaskViewController::CategoryChanged(ITMCategory* /*category*/, int /*index*/)
{
    RowsNews();
    RefreshView();
}

void TTMTaskViewController::ChildMoved(ITMCategory* /*parent*/, int /*fromIndex*/, int /*toIndex*/)
{
    RowsNews();
    RefreshView();
}

void TTMTaskViewController::ChildrenSorted(ITMCategory* /*parent*/)
{
    RowsNews();
    RefreshView();
}

void TTMTaskViewController::CategoriesMoved(const QStringList& /*idTexts*/)
{
    RowsNews();
    RefreshView();
}

void TTMTaskViewController::CategoryOutdented(ITMCategory* /*category*/)
{
    RowsNews();
    RefreshView();
}

void TTMTaskViewController::ResourceAdded(ITMResource* /*resource*/, int /*index*/)
{
    RowsNews();
    RefreshView();
}

void TTMTaskViewController::ResourceDeleted(int /*index*/)
{
    RowsNews();
    RefreshView();
}

void TTMTaskViewController::ResourceDeleting(ITMResource* resource, int /*index*/)
{
    RowsNews();
    // Done before the refresh, so whatever this changes in the tasks is in place when their cells
    // are read.
    if (Kernel())
        Kernel()->AssignmentManager()->TouchTasksOfResource(resource);
    RefreshView();
}

void TTMTaskViewController::ResourceChanged(ITMResource* resource, int /*index*/)
{
    RowsNews();
    if (Kernel())
        Kernel()->AssignmentManager()->TouchTasksOfResource(resource);
    RefreshView();
}

void TTMTaskViewController::AssignmentAdded(ITMAssignment* /*assignment*/, int /*index*/)
{
    RowsNews();
}

void TTMTaskViewController::AssignmentDeleted(int /*index*/)
{
    RowsNews();
    RefreshView();
}

void TTMTaskViewController::AssignmentDeleting(ITMAssignment* assignment, int /*index*/)
{
    RowsNews();
    // The data source keeps showing the stored names and departments until the task is marked
    // stale. It has to happen here, as AssignmentDeleted receives only an index and could not
    // reach the task.
    if (assignment && assignment->GetTask())
        assignment->GetTask()->MarkAssignedTextsStale();
}

void TTMTaskViewController::AssignmentChanged(ITMAssignment* assignment, int /*index*/)
{
    RowsNews();
    // Marked before RefreshView, which may read the cells at once and would otherwise show the old
    // texts.
    if (assignment && assignment->GetTask())
        assignment->GetTask()->MarkAssignedTextsStale();
    RefreshView();
}

// ---- commands -----------------------------------------------------------------

bool TTMTaskViewController::NoteEditorIdle() const
{
    // Until the note editor exists nothing can hold the keyboard focus there.
    return !m_noteEditorIdle || m_noteEditorIdle();
}

bool TTMTaskViewController::CanNewTask() const
{
    return m_editor && IsTaskViewActive();
}

// Needs only an editor. Whether the task view is active is tested by CanNewTask, so a direct call
// also works from another view.
void TTMTaskViewController::NewTask()
{
    if (m_editor)
        m_editor->CreateNewTask();
}

bool TTMTaskViewController::CanEditTask() const
{
    return m_editor && FocusedTask() && IsTaskViewActive();
}

// With no focused task this turns into creating a new one.
void TTMTaskViewController::EditTask()
{
    if (!m_editor)
        return;
    if (ITMTask* task = FocusedTask())
        m_editor->EditExistingTask(task);
    else
        NewTask();
}

bool TTMTaskViewController::CanDeleteTasks() const
{
    return IsTaskViewActive() && ((FocusedTask() && m_editor) || HasSelection());
}

// More than one selected task deletes the selection. Otherwise the focused task goes, even if a
// different one is selected: with record 3 selected and 5 focused, 5 is deleted. A single selected
// task counts only when nothing is focused.
void TTMTaskViewController::DeleteTasks()
{
    if (!m_taskManager || !Kernel())
        return;
    // Selection and focus are read before the batch opens, because BeginUpdate already acts on the
    // grid.
    const QStringList selected = SelectedTaskIds();
    const int focused = FocusedTaskIndex();
    TKernelBatch batch(Kernel());
    if (selected.size() > 1)
        m_taskManager->DeleteSelected(selected);
    else if (focused >= 0)
        m_taskManager->DeleteAt(focused, true);
    else if (selected.size() == 1)
        m_taskManager->DeleteAt(m_taskManager->IndexOfId(selected.first()), true);
}

// The step counts visible rows, negative upwards. At position 0 a step of -1 gives -1 and is
// refused.
bool TTMTaskViewController::CanMoveTask(int step) const
{
    // A sorted grid does not show the list's own order, so a move in the list would not appear as
    // a step up or down.
    if (!IsTaskViewActive() || !m_grid->sort().empty())
        return false;
    const int focused = FocusedTaskIndex();
    if (focused < 0 || !m_dataSource->TaskAt(focused))
        return false;
    const GridRowIndex& rows = m_grid->model()->rowIndex();
    const int position = rows.positionOf(focused);
    const int neighbour = position + step;
    if (position < 0 || neighbour < 0 || neighbour >= static_cast<int>(rows.records().size()))
        return false;
    if (!m_dataSource->TaskAt(rows.records()[static_cast<size_t>(neighbour)]))
        return false;
    // Rows of different groups are not swapped: the group follows from the task's values, which a
    // move in the list does not change.
    return rows.leafGroupAt(position) == rows.leafGroupAt(neighbour);
}

void TTMTaskViewController::MoveTask(int step)
{
    if (!CanMoveTask(step))
        return;
    const int focused = FocusedTaskIndex();
    const GridRowIndex& rows = m_grid->model()->rowIndex();
    // Translates the neighbouring row back to its position in the list, which Move expects. If the
    // rows show records 0, 3 and 7 and 3 is focused, a step of 1 gives Move(3, 7) and passes over
    // the tasks without a row.
    const int neighbour = rows.records()[static_cast<size_t>(rows.positionOf(focused) + step)];
    // Taken before the move, since the record number belongs to another task afterwards.
    const QString moved = m_dataSource->recordId(focused);
    bool done = false;
    {
        // The batch has a block of its own so that the grid is current before the task is looked
        // up and focused below.
        TKernelBatch batch(Kernel());
        done = m_taskManager->Move(focused, neighbour);
    }
    if (done) {
        m_grid->selectRecords({});
        RefocusById(moved);
    }
}

void TTMTaskViewController::ClearSorting()
{
    if (m_grid)
        m_grid->clearSorting();
}

// Only the sign of the step counts, and 0 is treated as down. The task must not yet stand at the
// limit of that direction.
bool TTMTaskViewController::CanChangePriority(int step) const
{
    const ITMTask* task = FocusedTask();
    const TaskPriority limit = step > 0 ? TaskPriority::Urgent : TaskPriority::Lowest;
    return task && task->GetPriority() != limit && IsTaskViewActive();
}

void TTMTaskViewController::ChangePriority(int step)
{
    if (!CanChangePriority(step))
        return;
    ITMTask* task = FocusedTask();
    TKernelBatch batch(Kernel());
    // Moves one level, whatever the size of the step.
    if (step > 0)
        task->PriorityUp();
    else
        task->PriorityDown();
    m_taskManager->NotifyChanged(task);  // re-focused when the batch ends
}

bool TTMTaskViewController::CanDuplicateTask() const
{
    return IsTaskViewActive() && FocusedTask();
}

// The focus returns to the source task. News of an added task asks for the focus on the copy at
// the end of the batch, so the source is focused only after the batch has closed.
void TTMTaskViewController::DuplicateTask()
{
    if (!CanDuplicateTask())
        return;
    ITMTask* source = FocusedTask();
    const QString id = source->GetIdText();
    {
        TKernelBatch batch(Kernel());
        m_taskManager->DuplicateTask(source);
    }
    m_grid->selectRecords({});
    RefocusById(id);
}

// Task copying is off while the note editor is in use, and the same test guards pasting.
bool TTMTaskViewController::CanCopyTasks() const
{
    return IsTaskViewActive() && HasSelection() && NoteEditorIdle();
}

void TTMTaskViewController::CopyTasks()
{
    if (!CanCopyTasks() || !Kernel() || !Kernel()->HasDatabase())
        return;
    // The focused task is copied too, even when it lies outside the selection.
    Kernel()->CopyTasksToClipboard(CollectSelectedTasks(true));
}

bool TTMTaskViewController::CanPasteTasks() const
{
    return IsTaskViewActive() && Kernel() && Kernel()->ClipboardHasTasks() && NoteEditorIdle();
}

void TTMTaskViewController::PasteTasks()
{
    if (!Kernel())
        return;
    // A paste needs a category to put the tasks in; without one nothing happens.
    ITMCategory* category = TargetCategory();
    if (!category || !IsTaskViewActive() || !Kernel()->HasDatabase() || !NoteEditorIdle())
        return;
    std::vector<ITMTask*> pasted;
    Kernel()->PasteTasksFromClipboard(category, &pasted);
    // Replaces the selection with the pasted tasks. Those the working filter hides have no row and
    // are left out by SelectTasks.
    SelectTasks(pasted, false);
}

bool TTMTaskViewController::CanSetDueDate() const
{
    return IsTaskViewActive() && HasSelection();
}

void TTMTaskViewController::SetDueDateForSelected(TDateTime date)
{
    // A date of 0 or below is ignored, so this cannot be used to remove a due date.
    if (date <= 0 || !m_taskManager)
        return;
    const std::vector<ITMTask*> tasks = SelectedTaskList();
    if (!tasks.empty())
        m_taskManager->SetDueDateFor(tasks, date);
}

void TTMTaskViewController::SetStatusForSelected(TaskStatus status)
{
    // Works on the selection alone; a focused task that is not selected keeps its status.
    if (m_taskManager)
        m_taskManager->SetStatusFor(status, SelectedTaskIds());
}

bool TTMTaskViewController::CanChangeCategory() const
{
    return IsTaskViewActive() && FocusedTask();
}

void TTMTaskViewController::SetCategoryForSelected(const ITMCategory* category)
{
    if (m_taskManager && category)
        m_taskManager->SetCategoryFor(SelectedTaskIds(), category->GetIdText());
}

void TTMTaskViewController::ToggleDoneAt(int record, bool save)
{
    ITMTask* task = m_dataSource->TaskAt(record);
    if (!task || !Kernel())
        return;
    // Kept because toggling can change which rows are shown, and the task is then found by its id.
    const QString id = task->GetIdText();
    m_taskManager->ToggleDone(record);
    if (m_grid) {
        // The grid shows only what the working filter lets through.
        RefocusById(id);
    }
    // Saving is left to the caller's choice and is skipped without a database.
    if (save && Kernel()->HasDatabase())
        Kernel()->Save();
}

// ---- dropping resources ---------------------------------------------------------

bool TTMTaskViewController::IsResourceDrag(const QMimeData* data)
{
    return data && data->hasFormat(TaskDropMime::AssignmentResourceType);
}

bool TTMTaskViewController::AcceptsResourceDrop(const QMimeData* data) const
{
    return IsResourceDrag(data) && IsTeamEdition();
}

// The resource goes to the focused task, not to the row under the pointer. The dragged data serves
// only to recognise the kind of drag; the resource itself comes from m_resourceProvider. False
// means that nothing was assigned.
bool TTMTaskViewController::DropResource(const QMimeData* data)
{
    if (!AcceptsResourceDrop(data) || !Kernel())
        return false;
    ITMTask* task = FocusedTask();
    ITMResource* resource = m_resourceProvider ? m_resourceProvider() : nullptr;
    if (!task || !resource)
        return false;
    TKernelBatch batch(Kernel());
    Kernel()->AssignmentManager()->Assign(task, resource);
    return true;
}
