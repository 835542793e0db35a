// The task list's controller: owns the grid's data source, follows the task,
// category, resource and assignment managers, keeps focus and selection
// across kernel update batches and carries out the task commands.
#pragma once

#include "base/DateTime.h"
#include "base/Subscription.h"
#include "kernel/ITMCategory.h"
#include "kernel/ITMResource.h"
#include "kernel/TMTaskListeners.h"
#include "kernel/TaskCodes.h"
#include "views/controllers/ActionLookup.h"
#include "views/controllers/TMBaseCtrl.h"
#include "views/grid/GridLevels.h"
#include "views/grid/TableGrid.h"
#include "views/tasks/TaskEditController.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TTMTaskDataSource;
class QMimeData;

class TTMTaskViewController : public TTMBaseCtrl,
                              public ITaskEventListener,
                              public ICategoryEventListener,
                              public IResourceEventListener,
                              public IAssignmentEventListener {
    Q_OBJECT
public:
    // The indexes of the actions bound through the action table.
    static constexpr int ActionDuplicateTask = 101;
    static constexpr int ActionCopyTasks = 102;
    static constexpr int ActionPasteTasks = 103;

    // The category chosen in the category tree (paste target), none without.
    using TCategoryProvider = std::function<ITMCategory*()>;
    // Whether copy and paste may act on tasks: the note editor exists and does
    // not have the keyboard focus.
    using TNoteEditorIdleProvider = std::function<bool()>;
    // The resource chosen in the assignment list, none without.
    using TResourceProvider = std::function<ITMResource*()>;
    // Asked before a kernel batch starts, so that a modified note is saved first.
    using TAskSaveNote = std::function<void()>;
    // The desktop clipboard's plain text (new tasks are made from its lines).
    using TClipboardTextProvider = std::function<QString()>;
    // Hands tasks to the e-mail publishing of each resource's to-do list.
    using TSendTasksHandler = std::function<void(const std::vector<ITMTask*>&)>;

    explicit TTMTaskViewController(ITMKernel* kernel, QObject* owner = nullptr);
    ~TTMTaskViewController() override;

    TTMTaskDataSource* TaskDataSource() const { return m_dataSource; }
    ITMTaskManager* TaskManager() const { return m_taskManager; }

    // The grid and, when it sits among levels, the levels and its level index.
    void SetTaskGrid(TableGrid* grid, GridLevels* levels = nullptr, int level = 0);
    TableGrid* TaskGrid() const { return m_grid; }

    void SetEditController(ITaskEditController* editor) { m_editor = editor; }
    ITaskEditController* EditController() const { return m_editor; }
    void SetCategoryProvider(TCategoryProvider provider) { m_categoryProvider = std::move(provider); }
    void SetNoteEditorIdleProvider(TNoteEditorIdleProvider provider) { m_noteEditorIdle = std::move(provider); }
    void SetResourceProvider(TResourceProvider provider) { m_resourceProvider = std::move(provider); }
    void SetAskSaveNote(TAskSaveNote ask) { m_askSaveNote = std::move(ask); }
    void SetClipboardTextProvider(TClipboardTextProvider provider) { m_clipboardText = std::move(provider); }
    void SetSendTasksHandler(TSendTasksHandler handler) { m_sendTasks = std::move(handler); }
    void AddFocusListener(ITaskFocusListener* listener);
    void RemoveFocusListener(ITaskFocusListener* listener);

    // Focus and selection.
    ITMTask* FocusedTask() const;
    // Inside a kernel batch the task is focused when the batch ends.
    void SetFocusedTask(ITMTask* task);
    int FocusedTaskIndex() const;
    void SetFocusedTaskIndex(int index);
    bool IsTaskViewActive() const;
    bool HasSelection() const;
    std::vector<ITMTask*> CollectSelectedTasks(bool includeFocused) const;
    QStringList SelectedTaskIds() const;
    std::vector<ITMTask*> SelectedTaskList() const;
    bool IsTaskShown(const ITMTask* task) const;
    void SelectTasks(const std::vector<ITMTask*>& tasks, bool keepSelection);
    // The grid reads everything again; nothing inside a kernel batch.
    void RefreshView();
    // The working filter changed: the grid filters its records again.
    void RefilterView();
    // Whether the working filter lets the record's task through.
    bool FilterRecord(int record) const;

    // The commands and their enabled rules.
    void NewTask();
    bool CanNewTask() const;
    void EditTask();
    bool CanEditTask() const;
    void DeleteTasks();
    bool CanDeleteTasks() const;
    void MoveTaskUp() { MoveTask(-1); }
    void MoveTaskDown() { MoveTask(+1); }
    bool CanMoveTaskUp() const { return CanMoveTask(-1); }
    bool CanMoveTaskDown() const { return CanMoveTask(+1); }
    void ClearSorting();
    void IncreasePriority() { ChangePriority(+1); }
    bool CanIncreasePriority() const { return CanChangePriority(+1); }
    void DecreasePriority() { ChangePriority(-1); }
    bool CanDecreasePriority() const { return CanChangePriority(-1); }
    void DuplicateTask();
    bool CanDuplicateTask() const;
    void CopyTasks();
    bool CanCopyTasks() const;
    void PasteTasks();
    bool CanPasteTasks() const;
    void PasteNewTasksFromText();
    bool CanPasteNewTasksFromText() const;
    void SendTasksToResources();
    bool CanSendTasksToResources() const;
    void SetDueDateForSelected(TDateTime date);
    bool CanSetDueDate() const;
    void SetStatusForSelected(TaskStatus status);
    void SetCategoryForSelected(const ITMCategory* category);
    bool CanChangeCategory() const;
    // Done by the mouse is saved at once; by the keyboard it waits for the next save.
    void ToggleDoneAt(int record, bool save);

    // Dropping a resource from the assignment list on a task.
    static bool IsResourceDrag(const QMimeData* data);
    bool AcceptsResourceDrop(const QMimeData* data) const;
    bool DropResource(const QMimeData* data);

    // Installs the update and execute hooks of the data module's task actions.
    void BindCommands(const TActionLookup& lookup);

    // The kernel's client calls.
    void AfterLoad(QIODevice* stream, bool sameVersion) override;
    void BeginUpdate() override;
    void EndUpdate() override;

    // ITaskEventListener
    void TaskAdded(ITMTask* task, int index) override;
    void TaskDeleted(int index) override;
    void TaskDeleting(ITMTask* task, int index) override;
    void TaskChanged(ITMTask* task, int index) override;
    void TaskMoved(int fromIndex, int toIndex) override;
    void TasksReset() override;
    // ICategoryEventListener
    void CategoryAdded(ITMCategory* category, int index) override;
    void CategoryDeleted(int index) override;
    void CategoryDeleting(ITMCategory* category, int index) override;
    void CategoryChanged(ITMCategory* category, int index) override;
    void ChildMoved(ITMCategory* parent, int fromIndex, int toIndex) override;
    void ChildrenSorted(ITMCategory* parent) override;
    void CategoriesMoved(const QStringList& idTexts) override;
    void CategoryOutdented(ITMCategory* category) override;
    // IResourceEventListener
    void ResourceAdded(ITMResource* resource, int index) override;
    void ResourceDeleted(int index) override;
    void ResourceDeleting(ITMResource* resource, int index) override;
    void ResourceChanged(ITMResource* resource, int index) override;
    // IAssignmentEventListener
    void AssignmentAdded(ITMAssignment* assignment, int index) override;
    void AssignmentDeleted(int index) override;
    void AssignmentDeleting(ITMAssignment* assignment, int index) override;
    void AssignmentChanged(ITMAssignment* assignment, int index) override;

signals:
    void focusedTaskChanged(ITMTask* task);

private:
    void MoveTask(int step);
    void ChangePriority(int step);
    bool CanChangePriority(int step) const;
    bool CanMoveTask(int step) const;
    void NotifyFocusListeners();
    bool NoteEditorIdle() const;
    QString ClipboardText() const;
    // The category chosen in the tree; without one, says so and gives none.
    ITMCategory* TargetCategory() const;
    void RefocusById(const QString& idText);
    // A task told changed in a batch, with its index then.
    struct TChangedTask {
        const ITMTask* task;
        int index;
    };
    // News of the batch that may change the grid's rows: its full update starts.
    void RowsNews();
    int RecordOf(const TChangedTask& changed) const;

    ITMTaskManager* m_taskManager = nullptr;  // not owned
    TTMTaskDataSource* m_dataSource;          // owned (child)
    QPointer<TableGrid> m_grid;
    QPointer<GridLevels> m_levels;
    int m_level = 0;
    ITaskEditController* m_editor = nullptr;  // not owned
    std::vector<ITaskFocusListener*> m_focusListeners;
    TCategoryProvider m_categoryProvider;
    TNoteEditorIdleProvider m_noteEditorIdle;
    TResourceProvider m_resourceProvider;
    TAskSaveNote m_askSaveNote;
    TClipboardTextProvider m_clipboardText;
    TSendTasksHandler m_sendTasks;
    // Kept by id: the task may be deleted before the batch ends.
    QString m_deferredFocusId;
    bool m_inGridUpdate = false;
    bool m_deletedInBatch = false;
    // Whether the batch brought news beyond changed tasks (the grid's full
    // update has started), and else the tasks it changed.
    bool m_rowsNews = false;
    std::vector<TChangedTask> m_changedInBatch;
    static constexpr size_t MaxRowsUpdatedAlone = 64;
    std::vector<TSubscription> m_subscriptions;
};
