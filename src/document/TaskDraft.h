// A task as the task editor holds it while the user edits: plain fields with
// the values of a new task, the editor's coupling of status and completion,
// its checks in its order, and the write-back of the fields into a task in
// its order inside one kernel batch. The command-line tool fills a draft from
// its arguments; the editor window fills one from its controls.
#pragma once

#include "base/DateTime.h"
#include "base/KernelErrors.h"
#include "kernel/TaskCodes.h"
#include "recurrence/TMRecurrenceRuleList.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

class ITMCategory;
class ITMTask;
class TTMFacade;

class TTaskDraft {
public:
    // The fields a check concerns; the editor shows the page of that control.
    enum class Field { Name, Category, DueDate, ReminderDate, ReminderTime, BeforeValue, BeforeUnit, ReminderSound };

    struct Problem {
        Field field;
        QString message;
    };

    // A new task: due now without a due date, reminder off, one default rule
    // of each kind, not repeating.
    TTaskDraft();

    QString name;
    TaskPriority priority;
    QString categoryId;
    QStringList plainNote;
    QStringList richNote;
    bool hasDueDate = false;
    // The due date as read when the editor opened; the edited one is onceDue.
    TDateTime dueDate;
    // The due date and time boxes: the start of the Once rule of a task that
    // does not repeat; none when the boxes are empty.
    std::optional<TDateTime> onceDue;
    qint32 complete = 0;
    TaskStatus status;
    bool done = false;
    bool reminderOn = false;
    quint8 reminderKind;
    std::optional<TDateTime> reminderDate;  // the date of it is used
    std::optional<TDateTime> reminderTime;  // the time of day of it is used
    std::optional<qint32> beforeValue;
    std::optional<quint8> beforeUnit;
    QString reminderSound;
    QString reminderEMail;
    bool showMessage = true;
    QString url;
    double estimatedDays = 0;
    double actualDays = 0;
    TTMRecurrenceRuleList rules;
    quint8 recurrenceKind;
    quint8 lastRecurrenceKind;

    // The category a new task is proposed: the one chosen in the category
    // tree, else the first top-level category; empty when there is none.
    static QString DefaultCategoryId(const TTMFacade& document);
    // The task as the editor reads it when it opens on it. The due date boxes
    // (onceDue) hold the Once rule's start, or for a repeating task its first
    // occurrence, so that choosing "Once" keeps the date the user sees.
    void ReadFrom(const ITMTask& task);

    // The rules last confirmed in the editor, a kind the file lacks by its
    // default; the rules stay as they are when the file is missing or unreadable.
    void LoadRecurrenceHistory(const QString& path);

    // The status box: sets the completion as the status asks, and done.
    void ChangeStatus(TaskStatus newStatus);
    // The completion box: a partial completion opens the task, a full one
    // makes it Ok.
    void ChangeComplete(qint32 percent);
    // Whether the status leaves the completion to the user.
    bool CompleteEditable() const;

    // The editor's message for the field; the sound file's names the path.
    static Problem ProblemWith(Field field, const QString& soundPath = QString());
    // The first check that fails, in the editor's order; none when all pass.
    std::optional<Problem> Check() const;

    // Adds the task to the document, written back and announced inside one
    // batch. Raises ETaskDraftRefused when a check fails or the category is
    // not in the document.
    ITMTask* Create(TTMFacade& document) const;
    // Writes the draft back into a task of the document and announces the
    // change inside one batch, as the editor's OK does for an existing task.
    // Raises ETaskDraftRefused as Create does.
    void Update(TTMFacade& document, ITMTask& task) const;

    // Writes every field into the task in the editor's order; the caller holds
    // the batch. `assign`, when given, records the task's assignments at their
    // place in that order (after the plain fields, before the rules).
    void WriteBack(ITMTask& task, ITMCategory* category,
        const std::function<void(ITMTask&)>& assign = {}) const;

private:
    // The draft's category once every check passed; raises ETaskDraftRefused.
    ITMCategory* CheckedCategory(TTMFacade& document) const;
    // The rules as the task gets them: the edited due date in the Once rule.
    void RulesToWrite(TTMRecurrenceRuleList& out) const;
    bool ReminderUnchanged(const ITMTask& task, const TTMRecurrenceRuleList& newRules) const;
};

class ETaskDraftRefused : public EKernelError {
public:
    explicit ETaskDraftRefused(TTaskDraft::Problem problem)
        : EKernelError(problem.message.toStdString())
        , m_problem(std::move(problem))
    {
    }
    const TTaskDraft::Problem& Problem() const { return m_problem; }

private:
    TTaskDraft::Problem m_problem;
};
