/*
 * Runs the task editor dialog for an existing or a new task and carries the result into the
 * kernel. Both paths go through a TTaskDataObject: it is filled first, the dialog edits it, and
 * only an accepted dialog leads to WriteBack, so a cancelled one writes nothing to a task here.
 * The write and its notification share one kernel batch; Finish then checks reminders, saves, and
 * stores the recurrence rules as the proposal for the next new task. In the team edition the
 * object also carries a checklist of resources, which becomes the task's assignments.
 */
#include "views/taskedit/TMTaskEditController.h"

#include "base/Edition.h"
#include "document/TMFacade.h"
#include "kernel/ITMCategory.h"
#include "kernel/ITMResource.h"
#include "kernel/TMAssignment.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "scheduling/ui/FrmRecurrenceRuleEdit.h"
#include "views/categories/TMCategoryTreeController.h"
#include "views/taskedit/FrmTask.h"
#include "views/taskedit/TaskDataObject.h"

#include <QApplication>
#include <QWidget>

#include <exception>

// The default save step holds the kernel pointer, so the kernel must outlive this controller. The
// default recurrence editor ignores the owner window it is handed.
TTMTaskEditController::TTMTaskEditController(TTMFacade* kernel, const AppPaths& paths, QObject* owner)
    : QObject(owner)
    , m_kernel(kernel)
    , m_paths(paths)
    , m_save([kernel] { kernel->Save(); })
    , m_editRecurrence([](QWidget*, TTMRecurrenceRuleList& rules, quint8& kind) { return EditRecurrence(rules, kind); })
{
}

TTMTaskEditController::~TTMTaskEditController() = default;

// Prefers the window the user is working in, so the dialog opens over it; m_owner serves when the
// application has no active window.
QWidget* TTMTaskEditController::DialogOwner() const
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return m_owner;
}

// The hooks are set before either way of running the dialog, so a custom runner gets it wired just
// as exec() would. The runner's result counts as OK or Cancel.
bool TTMTaskEditController::RunDialog(TFrmTask& dialog)
{
    dialog.SetRecurrenceEditor(m_editRecurrence);
    dialog.SetSoundPlayer(m_playSound);
    dialog.CategoryTreeController()->SetCategoryEditController(m_categoryEditor);
    if (m_runner)
        return m_runner(dialog);
    return dialog.exec() == QDialog::Accepted;
}

void TTMTaskEditController::EditExistingTask(ITMTask* task)
{
    if (!task || m_kernel->IsBusy())
        return;
    // Must run before ReadTask, so that whatever it changes in the task is already in the copy the
    // dialog edits.
    if (m_settleNote)
        m_settleNote();
    // Declared before the dialog, which keeps a pointer to it: locals are destroyed in reverse
    // order, so the data outlives the dialog.
    TTaskDataObject data;
    ReadTask(*task, data);
    if (IsTeamEdition())
        ReadResources(task, data);
    TFrmTask dialog(m_kernel, m_paths, TFrmTask::Mode::Edit, &data, DialogOwner());
    if (!RunDialog(dialog))
        return;
    {
        // The inner block ends the batch before Finish checks reminders and saves.
        TKernelBatch batch(m_kernel);
        WriteBack(*task, data);
        m_kernel->Tasks()->NotifyChanged(task);
    }
    Finish(data);
}

void TTMTaskEditController::CreateNewTask()
{
    if (m_kernel->IsBusy())
        return;
    if (m_settleNote)
        m_settleNote();
    TTaskDataObject data;
    // With no task yet, every resource starts unchecked.
    if (IsTeamEdition())
        ReadResources(nullptr, data);
    data.LoadRecurrenceHistory(m_paths.RecurrenceFile());
    TFrmTask dialog(m_kernel, m_paths, TFrmTask::Mode::Create, &data, DialogOwner());
    if (!RunDialog(dialog))
        return;
    {
        TKernelBatch batch(m_kernel);
        // The task is created after OK, so Cancel leaves no empty task behind, and it is announced
        // once its fields are filled.
        ITMTask* task = m_kernel->Tasks()->NewTask();
        WriteBack(*task, data);
        m_kernel->Tasks()->NotifyAdded(task);
    }
    Finish(data);
}

void TTMTaskEditController::Finish(const TTaskDataObject& data)
{
    m_kernel->Tasks()->CheckReminders();
    m_save();
    // Comes after the save, so a failure here cannot cost the task.
    try {
        data.rules.SaveToFile(m_paths.RecurrenceFile());
    } catch (const std::exception&) {
        // Only the proposal for the next new task is lost; the task is saved.
    }
}

void TTMTaskEditController::ReadTask(const ITMTask& task, TTaskDataObject& data) const
{
    data.name = task.GetName();
    data.priority = task.GetPriority();
    data.categoryId = task.GetCategory() ? task.GetCategory()->GetIdText() : QString();
    data.plainNote = task.NotePlainText();
    data.richNote = task.NoteRTFText();
    data.hasDueDate = task.GetHasDueDate();
    data.dueDate = task.GetDueDate();
    data.complete = task.GetComplete();
    data.reminderOn = task.GetReminderOn();
    data.reminderTime = task.GetReminderTime();
    data.reminderDate = task.GetReminderDate();
    data.showMessage = task.GetReminderShowMessage();
    data.reminderSound = task.GetReminderSound();
    data.reminderEMail = task.GetReminderEMail();
    data.created = task.DateCreatedText();
    data.opened = task.DateOpenedText();
    data.completed = task.DateCompletedText();
    data.modified = task.DateModifiedText();
    data.url = task.GetURL();
    data.status = task.GetStatus();
    data.done = task.GetDone();
    data.rules.Assign(task.RecurrenceRules());
    data.recurrenceKind = task.GetRecurrenceKind();
    data.lastRecurrenceKind = task.GetLastRecurrenceKind();
    // Reads the copied rules, so it must stay after the Assign above.
    data.onceDue = data.rules.FindByKind(RuleKind::Once)->GetStartDate();
    data.beforeValue = task.GetReminderBeforeValue();
    data.reminderKind = task.GetReminderKind();
    data.beforeUnit = task.GetReminderBeforeUnit();
    data.estimatedDays = task.GetEstimatedTime();
    data.actualDays = task.GetActualTime();
}

void TTMTaskEditController::ReadResources(const ITMTask* task, TTaskDataObject& data) const
{
    data.resources.clear();
    // Set even when the resource list is empty; WriteBack replaces assignments only when this flag
    // is set.
    data.hasResources = true;
    const ITMResourceManager& resources = *m_kernel->ResourceManager();
    const ITMAssignmentManager& assignments = *m_kernel->AssignmentManager();
    for (int i = 0; i < resources.Count(); ++i) {
        const ITMResource* resource = resources.GetResource(i);
        data.resources.append({resource->GetIdText(), resource->DisplayName(), resource->GetEMail(),
            resource->GetJobtitle(), task && assignments.IsAssigned(task, resource)});
    }
}

void TTMTaskEditController::WriteBack(ITMTask& task, const TTaskDataObject& data) const
{
    // The data holds the category as id text, empty for none, so the object is looked up again
    // here.
    ITMCategory* category = m_kernel->CategoryManager()->FindById(data.categoryId);
    std::function<void(ITMTask&)> assign;
    if (IsTeamEdition() && data.hasResources) {
        assign = [this, &data](ITMTask& written) {
            ITMAssignmentManager& assignments = *m_kernel->AssignmentManager();
            ITMResourceManager& resources = *m_kernel->ResourceManager();
            // Assignments are rebuilt, not compared: if A and B were assigned and the user leaves
            // B and C checked, both old ones go and B and C are added. An id that no longer
            // matches a resource is skipped.
            assignments.DeleteForTask(&written);
            for (const TTaskDataObject::TResourceCheck& check : data.resources) {
                if (!check.checked)
                    continue;
                for (int i = 0; i < resources.Count(); ++i) {
                    if (resources.GetResource(i)->GetIdText() == check.resourceId)
                        assignments.Assign(&written, resources.GetResource(i));
                }
            }
        };
    }
    data.WriteBack(task, category, assign);
}
