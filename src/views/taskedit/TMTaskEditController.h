// The task editor's controller: copies a task (or the values of a new task)
// into a data object, runs the dialog on it, and on OK writes the data back in
// one kernel batch, tells the listeners, checks reminders, saves the database
// and remembers the recurrence rules for the next new task.
#pragma once

#include "platform/AppPaths.h"
#include "views/tasks/TaskEditController.h"

#include <QObject>
#include <QString>
#include <QPointer>

#include <functional>

class ICategoryEditController;
class QWidget;
class TFrmTask;
class TTaskDataObject;
class TTMFacade;
class TTMRecurrenceRuleList;

class TTMTaskEditController : public QObject, public ITaskEditController {
    Q_OBJECT
public:
    // Shows the dialog modally; returns whether it closed with OK.
    using TDialogRunner = std::function<bool(TFrmTask& dialog)>;

    TTMTaskEditController(TTMFacade* kernel, const AppPaths& paths, QObject* owner = nullptr);
    ~TTMTaskEditController() override;

    // How the database is written after an edit (the kernel's own save by
    // default; the data module passes the one that reports failures).
    void SetSaveDatabase(std::function<void()> save) { m_save = std::move(save); }
    // Lets the note editor store a note it is still holding before a copy is made.
    void SetNoteSettler(std::function<void()> settle) { m_settleNote = std::move(settle); }
    // Tests drive the dialog themselves instead of the modal loop.
    void SetDialogRunner(TDialogRunner runner) { m_runner = std::move(runner); }
    // Passed on to every dialog: the recurrence wizard and the sound player.
    void SetRecurrenceEditor(std::function<bool(QWidget*, TTMRecurrenceRuleList&, quint8&)> editor)
    {
        m_editRecurrence = std::move(editor);
    }
    void SetSoundPlayer(std::function<void(const QString&)> player) { m_playSound = std::move(player); }
    // What the category drop-down's commands open (New Category, Edit Category).
    void SetCategoryEditController(ICategoryEditController* editor) { m_categoryEditor = editor; }
    // The dialogs' owner when no window is active.
    void SetOwnerWindow(QWidget* window) { m_owner = window; }

    void EditExistingTask(ITMTask* task) override;
    void CreateNewTask() override;

    void ReadTask(const ITMTask& task, TTaskDataObject& data) const;
    // Every resource with a check for the task's assignments (none checked
    // without a task). The team edition only.
    void ReadResources(const ITMTask* task, TTaskDataObject& data) const;
    void WriteBack(ITMTask& task, const TTaskDataObject& data) const;

private:
    bool RunDialog(TFrmTask& dialog);
    // After OK: reminders, the file, and the rules for the next new task.
    void Finish(const TTaskDataObject& data);
    QWidget* DialogOwner() const;

    TTMFacade* m_kernel;  // not owned
    AppPaths m_paths;
    std::function<void()> m_save;
    std::function<void()> m_settleNote;
    TDialogRunner m_runner;
    std::function<bool(QWidget*, TTMRecurrenceRuleList&, quint8&)> m_editRecurrence;
    std::function<void(const QString&)> m_playSound;
    QPointer<QWidget> m_owner;
    ICategoryEditController* m_categoryEditor = nullptr;  // not owned
};
