// A task: the named to-do item with priority, status, completion, a due date that
// may recur, a reminder, notes, a link and effort figures, and the coupling rules
// that keep status, completion and done consistent.
#pragma once

#include "base/DateTime.h"
#include "kernel/HoleList.h"
#include "kernel/TMBase.h"
#include "kernel/TaskCodes.h"
#include "recurrence/TMRecurrenceRuleList.h"

#include <QStringList>

#include <cstddef>

class ITMCategory;
class ITMRecurrenceRuleList;
class ITMTaskManager;
class TTMTaskList;

// The bits of InfoFlags(): what a task carries besides its fields, shown as icons.
namespace TaskInfoFlag {
constexpr int Note = 1, Alarm = 2, Recurrence = 4, Link = 8;
}
namespace ReminderKind {
constexpr quint8 At = 0, Before = 1;
}
namespace ReminderUnit {
constexpr quint8 Minutes = 0, Hours = 1, Days = 2, Weeks = 3;
}

class ITMTask : public TTMBaseItem {
public:
    using TTMBaseItem::TTMBaseItem;

    // Fields. A note is kept as one text, every line ended by CR LF; the lists
    // of its lines are made when asked for.
    virtual const QString& PlainNote() const = 0;
    virtual const QString& RtfNote() const = 0;
    virtual QStringList NotePlainText() const = 0;
    virtual QStringList NoteRTFText() const = 0;
    virtual TaskPriority GetPriority() const = 0;
    virtual bool GetHasDueDate() const = 0;
    virtual TDateTime GetDueDate() const = 0;
    virtual double GetEstimatedTime() const = 0;
    virtual double GetActualTime() const = 0;
    virtual bool GetDone() const = 0;
    virtual bool GetReminderOn() const = 0;
    virtual TDateTime GetReminderDate() const = 0;
    virtual TDateTime GetReminderTime() const = 0;
    virtual const QString& GetReminderSound() const = 0;
    virtual QString ReminderTimeText() const = 0;
    virtual const QString& GetReminderEMail() const = 0;
    virtual bool GetReminderShowMessage() const = 0;
    virtual qint32 GetComplete() const = 0;
    virtual int GetDaysLeft() const = 0;
    virtual double GetTimeLeft() const = 0;
    virtual QString TimeLeftText() const = 0;
    virtual ITMCategory* GetCategory() const = 0;
    virtual TaskStatus GetStatus() const = 0;
    virtual TDateTime GetDateCreated() const = 0;
    virtual TDateTime GetDateOpened() const = 0;
    virtual TDateTime GetDateCompleted() const = 0;
    virtual TDateTime GetDateModified() const = 0;
    virtual const QString& GetURL() const = 0;
    virtual QString DateCreatedText() const = 0;
    virtual QString DateCompletedText() const = 0;
    virtual QString DateModifiedText() const = 0;
    virtual QString DateOpenedText() const = 0;
    virtual QString StatusStr() const = 0;
    virtual QString CompleteText() const = 0;
    virtual QString DaysLeftText() const = 0;
    virtual QString DueDateText() const = 0;
    virtual QString PriorityStr() const = 0;
    virtual ITMTaskManager* GetManager() const = 0;
    virtual ITMRecurrenceRuleList& RecurrenceRules() const = 0;
    virtual quint8 GetRecurrenceKind() const = 0;
    virtual quint8 GetLastRecurrenceKind() const = 0;
    virtual quint8 GetReminderKind() const = 0;
    virtual TDateTime GetReminderDateTime() const = 0;
    virtual double ReminderLeadDays() const = 0;
    virtual quint8 GetReminderBeforeUnit() const = 0;
    virtual qint32 GetReminderBeforeValue() const = 0;
    virtual TDateTime ShownReminderTime() const = 0;
    virtual int InfoFlags() const = 0;
    virtual QString InfoText() const = 0;
    virtual const QString& AssignedDepartmentsText() const = 0;
    virtual const QString& AssignedNamesText() const = 0;
    virtual bool AssignedTextsStale() const = 0;
    virtual bool GetEditing() const = 0;
    virtual TDateTime GetStoredDueDate() const = 0;
    virtual TDateTime GetReminderOccurrence() const = 0;

    // Setters: stamp DateModified on real change unless documented otherwise.
    virtual void SetDone(bool done) = 0;
    virtual void SetCategory(ITMCategory* category) = 0;
    virtual void SetComplete(qint32 complete) = 0;
    virtual void SetDueDate(TDateTime due) = 0;
    virtual void SetEstimatedTime(double days) = 0;
    virtual void SetActualTime(double days) = 0;
    virtual void SetHasDueDate(bool has) = 0;
    virtual void SetReminderOn(bool on) = 0;
    virtual void SetPriority(TaskPriority priority) = 0;
    virtual void SetReminderDate(TDateTime date) = 0;
    virtual void SetReminderEMail(const QString& addresses) = 0;
    virtual void SetReminderSound(const QString& path) = 0;
    virtual void SetReminderShowMessage(bool show) = 0;
    virtual void SetReminderTime(TDateTime time) = 0;
    virtual void SetNotePlainText(const QStringList& lines) = 0;
    virtual void SetNoteRTFText(const QStringList& lines) = 0;
    virtual void SetStatus(TaskStatus status) = 0;
    virtual void SetDateCreated(TDateTime x) = 0;
    virtual void SetDateOpened(TDateTime x) = 0;
    virtual void SetDateCompleted(TDateTime x) = 0;
    virtual void SetDateModified(TDateTime x) = 0;
    virtual void SetURL(const QString& url) = 0;
    virtual void SetRecurrenceRules(const ITMRecurrenceRuleList& rules) = 0;
    virtual void SetRecurrenceKind(quint8 kind) = 0;
    virtual void SetLastRecurrenceKind(quint8 kind) = 0;
    virtual void SetReminderKind(quint8 kind) = 0;
    virtual void SetReminderDateTime(TDateTime alarm) = 0;
    virtual void SetReminderBeforeUnit(quint8 unit) = 0;
    virtual void SetReminderBeforeValue(qint32 value) = 0;
    virtual void StoreAssignedDepartmentsText(const QString& text) = 0;
    virtual void StoreAssignedNamesText(const QString& text) = 0;
    virtual void SetEditing(bool editing) = 0;
    virtual void MarkAssignedTextsStale() = 0;
    virtual void PriorityUp() = 0;
    virtual void PriorityDown() = 0;
    // Plain stores without a stamp (the reminder engine and the file reader set them).
    virtual void SetStoredDueDate(TDateTime x) = 0;
    virtual void SetReminderOccurrence(TDateTime x) = 0;
    virtual QString EstimatedTimeText() const = 0;
    virtual QString ActualTimeText() const = 0;

    // Reminders: recompute the alarm from the reminder fields and the due date;
    // decide whether the reminder fires at `now` (and disarm it if so).
    virtual void RecomputeAlarm() = 0;
    virtual bool CheckReminder(TDateTime now) = 0;
};

// Final, so that a pass holding tasks of this class calls their getters directly.
class TTMTask final : public ITMTask, public THoleListItem {
public:
    explicit TTMTask(bool defaultRules = true);
    // For a reader that fills the task from a record at once: the given id, and
    // the rules left to the record.
    explicit TTMTask(const QUuid& id);
    ~TTMTask() override;

    void SetIdText(const QString& text) override;

    const QString& PlainNote() const override { return m_notePlain; }
    const QString& RtfNote() const override { return m_noteRtf; }
    QStringList NotePlainText() const override;
    QStringList NoteRTFText() const override;
    TaskPriority GetPriority() const override { return m_priority; }
    bool GetHasDueDate() const override { return m_hasDueDate; }
    TDateTime GetDueDate() const override;
    double GetEstimatedTime() const override { return m_estimatedTime; }
    double GetActualTime() const override { return m_actualTime; }
    bool GetDone() const override { return m_done; }
    bool GetReminderOn() const override { return m_reminderOn; }
    TDateTime GetReminderDate() const override { return m_reminderDate; }
    TDateTime GetReminderTime() const override { return m_reminderTime; }
    const QString& GetReminderSound() const override { return m_reminderSound; }
    QString ReminderTimeText() const override;
    const QString& GetReminderEMail() const override { return m_reminderEMail; }
    bool GetReminderShowMessage() const override { return m_reminderShowMessage; }
    qint32 GetComplete() const override { return m_complete; }
    int GetDaysLeft() const override;
    double GetTimeLeft() const override;
    QString TimeLeftText() const override;
    ITMCategory* GetCategory() const override { return m_category; }
    TaskStatus GetStatus() const override { return m_status; }
    TDateTime GetDateCreated() const override { return m_dateCreated; }
    TDateTime GetDateOpened() const override { return m_dateOpened; }
    TDateTime GetDateCompleted() const override { return m_dateCompleted; }
    TDateTime GetDateModified() const override { return m_dateModified; }
    const QString& GetURL() const override { return m_url; }
    QString DateCreatedText() const override;
    QString DateCompletedText() const override;
    QString DateModifiedText() const override;
    QString DateOpenedText() const override;
    QString StatusStr() const override { return TaskCodes::Caption(m_status); }
    QString CompleteText() const override;
    QString DaysLeftText() const override;
    QString DueDateText() const override;
    QString PriorityStr() const override { return TaskCodes::Caption(m_priority); }
    ITMTaskManager* GetManager() const override { return m_manager; }
    ITMRecurrenceRuleList& RecurrenceRules() const override { return m_rules; }
    quint8 GetRecurrenceKind() const override { return m_recurrenceKind; }
    quint8 GetLastRecurrenceKind() const override { return m_lastRecurrenceKind; }
    quint8 GetReminderKind() const override { return m_reminderKind; }
    TDateTime GetReminderDateTime() const override { return m_reminderDateTime; }
    double ReminderLeadDays() const override;
    quint8 GetReminderBeforeUnit() const override { return m_reminderBeforeUnit; }
    qint32 GetReminderBeforeValue() const override { return m_reminderBeforeValue; }
    TDateTime ShownReminderTime() const override;
    int InfoFlags() const override;
    QString InfoText() const override;
    const QString& AssignedDepartmentsText() const override { return m_assignedDepartments; }
    const QString& AssignedNamesText() const override { return m_assignedNames; }
    bool AssignedTextsStale() const override { return m_assignedStale; }
    bool GetEditing() const override { return m_editing; }
    TDateTime GetStoredDueDate() const override { return m_storedDueDate; }
    TDateTime GetReminderOccurrence() const override { return m_reminderOccurrence; }

    void SetDone(bool done) override;
    void SetCategory(ITMCategory* category) override;
    void SetComplete(qint32 complete) override;
    void SetDueDate(TDateTime due) override;
    void SetEstimatedTime(double days) override;
    void SetActualTime(double days) override;
    void SetHasDueDate(bool has) override;
    void SetReminderOn(bool on) override;
    void SetPriority(TaskPriority priority) override;
    void SetReminderDate(TDateTime date) override;
    void SetReminderEMail(const QString& addresses) override;
    void SetReminderSound(const QString& path) override;
    void SetReminderShowMessage(bool show) override;
    void SetReminderTime(TDateTime time) override;
    void SetNotePlainText(const QStringList& lines) override;
    void SetNoteRTFText(const QStringList& lines) override;
    void SetStatus(TaskStatus status) override;
    void SetDateCreated(TDateTime x) override { m_dateCreated = x; }
    void SetDateOpened(TDateTime x) override { m_dateOpened = x; }
    void SetDateCompleted(TDateTime x) override { m_dateCompleted = x; }
    void SetDateModified(TDateTime x) override { m_dateModified = x; }
    void SetURL(const QString& url) override;
    void SetRecurrenceRules(const ITMRecurrenceRuleList& rules) override;
    void SetRecurrenceKind(quint8 kind) override;
    void SetLastRecurrenceKind(quint8 kind) override;
    void SetReminderKind(quint8 kind) override;
    void SetReminderDateTime(TDateTime alarm) override;
    void SetReminderBeforeUnit(quint8 unit) override;
    void SetReminderBeforeValue(qint32 value) override;
    void StoreAssignedDepartmentsText(const QString& text) override;
    void StoreAssignedNamesText(const QString& text) override;
    void SetEditing(bool editing) override { m_editing = editing; }
    void MarkAssignedTextsStale() override { m_assignedStale = true; }
    void PriorityUp() override;
    void PriorityDown() override;
    void SetStoredDueDate(TDateTime x) override { m_storedDueDate = x; }
    void SetReminderOccurrence(TDateTime x) override { m_reminderOccurrence = x; }
    QString EstimatedTimeText() const override;
    QString ActualTimeText() const override;
    void RecomputeAlarm() override;
    bool CheckReminder(TDateTime now) override;

    // Copies every field of another task but its id, without stamping; the
    // other task's resources are assigned to this one when both have a kernel.
    void AssignFrom(const ITMTask& other);

    // A hint for a pass over many tasks, given a few tasks ahead: asks the
    // memory for the lines such a pass reads (from the object's start to the
    // rule list's lead, see the field order). Changes nothing.
    void Prefetch() const
    {
        constexpr std::ptrdiff_t kCacheLine = 64;
        const char* line = reinterpret_cast<const char*>(this);
        const char* last = static_cast<const char*>(m_rules.LeadEnd()) - 1;
        for (; line < last; line += kCacheLine)
            __builtin_prefetch(line);
        __builtin_prefetch(last);
    }
    // The same for a pass that reads the category and the done flag only
    // (the counts): the line that holds both, now and then two.
    void PrefetchCountFields() const
    {
        __builtin_prefetch(&m_category);
        __builtin_prefetch(&m_done);
    }

    // Set by the owning list and manager when they create the task.
    void AttachToList(TTMTaskList* list) { m_list = list; }
    void AttachToManager(ITMTaskManager* manager) { m_manager = manager; }
    TTMTaskList* List() const { return m_list; }

private:
    friend class TTMTaskList;
    // Fills a task straight from its stored record (in the database's reader).
    friend struct TTaskRecordReader;
    void Init(bool defaultRules);
    void Touch();
    // After a reader stored a record's fields as they are: the state that
    // applying them through the setters, in record order, would have left
    // (the coupling of done, status and completion; a repeating task never
    // done), and the rich note defaulting to the plain one.
    void ApplyLoadRules(bool storedDone);

    // Ordered by use, without padding. The fields a filter pass and the
    // category counts read sit just after the base's id and name, and the rule
    // list (its own fields, then the single-date rule) right after them, where
    // a due date is read: a pass over the tasks touches the object's first
    // three cache lines only.
    ITMCategory* m_category = nullptr;  // not owned
    TaskStatus m_status = TaskStatus::Created;
    TaskPriority m_priority = TaskPriority::Normal;
    bool m_done = false;
    bool m_hasDueDate = false;
    quint8 m_recurrenceKind = RuleKind::Once;
    quint8 m_lastRecurrenceKind = RuleKind::Once;
    quint8 m_reminderKind = ReminderKind::At;
    quint8 m_reminderBeforeUnit = ReminderUnit::Minutes;
    TDateTime m_storedDueDate = 0;
    mutable TTMRecurrenceRuleList m_rules;  // handed out for change by const tasks too
    qint32 m_complete = 0;
    qint32 m_reminderBeforeValue = 1;
    bool m_reminderOn = false;
    bool m_reminderShowMessage = true;
    bool m_editing = false;
    bool m_assignedStale = true;
    ITMTaskManager* m_manager = nullptr;  // not owned
    TTMTaskList* m_list = nullptr;        // not owned
    TDateTime m_reminderDate = 0;
    TDateTime m_reminderTime = 0;
    TDateTime m_dateCreated = 0;
    TDateTime m_dateOpened = 0;
    TDateTime m_dateCompleted = 0;
    TDateTime m_dateModified = 0;
    TDateTime m_reminderDateTime = 0;
    TDateTime m_reminderOccurrence = 0;
    double m_estimatedTime = 0;
    double m_actualTime = 0;
    QString m_url;
    QString m_reminderSound;
    QString m_reminderEMail;
    QString m_assignedNames;
    QString m_assignedDepartments;
    QString m_notePlain;
    QString m_noteRtf;
};
