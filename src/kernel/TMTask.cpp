/*
 * Holds a task's state and keeps its parts in step: done, status and completion change together,
 * and the due date comes from the recurrence rule in force. Most setters store and stamp the
 * modification date only on a real change, while copying and loading write the fields directly so
 * that this coupling does not run. SetDone and SetStatus call each other and stop because each
 * stores its own field before calling the other. The alarm is derived: RecomputeAlarm sets it from
 * the reminder fields, and CheckReminder clears it once it fires.
 */
#include "kernel/TMTask.h"

#include "base/Clock.h"
#include "base/DateTexts.h"
#include "base/FormatDuration.h"
#include "base/KernelErrors.h"
#include "base/TextLines.h"
#include "kernel/TMTaskList.h"
#include "kernel/TMTaskManager.h"
#include "recurrence/TMRecurrenceRuleList.h"

#include <cmath>

namespace {


// Stores the value and returns true only when it differs from the field, so a setter that is given
// the current value leaves the modification date alone.
template <typename T>
bool Changes(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

}  // namespace

TTMTask::TTMTask(bool defaultRules)
    : m_rules(defaultRules)
{
    Init(defaultRules);
}

TTMTask::TTMTask(const QUuid& id)
    : ITMTask(id)
{
    Init(false);
}

// The clock is read once, so the creation, opening, completion and modification dates of a new
// task are exactly equal. Opening and completion therefore hold a date before either has happened;
// the text methods use status and done to decide whether to show them.
void TTMTask::Init(bool defaultRules)
{
    const TDateTime now = Clock::Now();
    const TDateTime today = DateUtil::DateOf(now);
    m_reminderDate = today;
    m_reminderTime = DateUtil::TimeOf(now);
    m_storedDueDate = today;
    m_dateCreated = m_dateOpened = m_dateCompleted = m_dateModified = now;
    m_reminderOccurrence = now;
    // Looked up only when the default rules were asked for; the constructor that takes an id
    // leaves the rules to the record.
    if (defaultRules)
        m_rules.FindByKind(RuleKind::Once)->SetStartDate(now);
}

TTMTask::~TTMTask() = default;

void TTMTask::Touch()
{
    m_dateModified = Clock::Now();
}

// A change of case alone counts as the same id and is dropped. A task in a list changes its id
// through that list, not behind its back; a task without one sets it in the base directly.
void TTMTask::SetIdText(const QString& text)
{
    if (text.compare(GetIdText(), Qt::CaseInsensitive) == 0)
        return;
    if (m_list)
        m_list->ChangeId(this, text);
    else
        TTMBaseItem::SetIdText(text);
}

// The rule of the current recurrence kind decides, a single date included; the stored date serves
// only when there is no such rule or it fails. Code that changes the date must therefore keep the
// rule current, as SetDueDate does.
TDateTime TTMTask::GetDueDate() const
{
    const ITMRecurrenceRule* rule = m_rules.FindByKind(m_recurrenceKind);
    if (!rule)
        return m_storedDueDate;
    try {
        // Searching from one minute before the start lets the start itself be the first
        // occurrence.
        return rule->NextOccurrence(rule->GetStartDate() - DateUtil::OneMinute);
    } catch (const EKernelError&) {
        // Only a damaged rule (dates thousands of years apart) gets here; the
        // views ask for due dates everywhere and must not fail on it.
        return m_storedDueDate;
    }
}

int TTMTask::GetDaysLeft() const
{
    // Rounds down, not towards zero, so overdue tasks count negative: due yesterday at 18:00 is
    // -0.25 days from today's midnight and gives -1, where a plain cast would give 0.
    return static_cast<int>(std::floor(GetDueDate() - Clock::Today()));
}

double TTMTask::GetTimeLeft() const
{
    return GetDueDate() - Clock::Now();
}

// Converts the lead to days, the unit of TDateTime, so it can be subtracted from a due date: 90
// minutes give 90 / 1440.0 = 0.0625, 36 hours give 1.5. An unknown unit gives 0, which puts the
// alarm at the due time itself.
double TTMTask::ReminderLeadDays() const
{
    switch (m_reminderBeforeUnit) {
    case ReminderUnit::Minutes:
        return m_reminderBeforeValue / 1440.0;
    case ReminderUnit::Hours:
        return m_reminderBeforeValue / 24.0;
    case ReminderUnit::Days:
        return m_reminderBeforeValue;
    case ReminderUnit::Weeks:
        return m_reminderBeforeValue * 7.0;
    default:
        return 0;
    }
}

// Zero stands for no alarm, either because the reminder is off or because none is pending, for
// instance after a repeating task's reminder has fired.
TDateTime TTMTask::ShownReminderTime() const
{
    return m_reminderOn && m_reminderDateTime > 0 ? m_reminderDateTime : 0;
}

// Adds up the bits of TaskInfoFlag: a task with a note and a link gives 1 + 8 = 9. The alarm bit
// follows the reminder switch, not whether an alarm time is pending.
int TTMTask::InfoFlags() const
{
    int flags = 0;
    if (!m_notePlain.isEmpty())
        flags |= TaskInfoFlag::Note;
    if (m_reminderOn)
        flags |= TaskInfoFlag::Alarm;
    if (m_hasDueDate && m_recurrenceKind != RuleKind::Once)
        flags |= TaskInfoFlag::Recurrence;
    if (!m_url.isEmpty())
        flags |= TaskInfoFlag::Link;
    return flags;
}

QString TTMTask::InfoText() const
{
    QString text;
    if (!m_notePlain.isEmpty())
        text += QLatin1String("Note;");
    if (m_reminderOn)
        text += QLatin1String("Alarm;");
    if (m_recurrenceKind != RuleKind::Once)
        text += QLatin1String("Recurrence;");
    if (!m_url.isEmpty())
        text += QLatin1String("Link;");
    return text;
}

QString TTMTask::ReminderTimeText() const
{
    return m_reminderOn ? DateTexts::DefaultDateTime(ShownReminderTime()) : QString();
}

// Blank without a due date: GetDueDate returns a date even then, so the flag has to be asked
// first.
QString TTMTask::TimeLeftText() const
{
    return m_hasDueDate ? FormatDuration(DurationMode::DaysHoursMinutes, GetTimeLeft()) : QString();
}

QString TTMTask::DateCreatedText() const
{
    return DateTexts::ShortDateHourMinute(m_dateCreated);
}

QString TTMTask::DateCompletedText() const
{
    return m_done ? DateTexts::ShortDateHourMinute(m_dateCompleted) : QString();
}

QString TTMTask::DateModifiedText() const
{
    return DateTexts::ShortDateHourMinute(m_dateModified);
}

// The opening date is filled from the start, so the status tells whether the task was ever opened.
QString TTMTask::DateOpenedText() const
{
    return m_status != TaskStatus::Created ? DateTexts::ShortDateHourMinute(m_dateOpened) : QString();
}

QString TTMTask::CompleteText() const
{
    return QString::number(m_complete) + QLatin1String(" %");
}

QString TTMTask::DaysLeftText() const
{
    return m_hasDueDate ? QString::number(GetDaysLeft()) : QString();
}

QString TTMTask::DueDateText() const
{
    return m_hasDueDate ? DateTexts::DefaultDateTime(GetDueDate()) : QString();
}

QString TTMTask::EstimatedTimeText() const
{
    return FormatDuration(EffortDurationMode(), m_estimatedTime);
}

QString TTMTask::ActualTimeText() const
{
    return FormatDuration(EffortDurationMode(), m_actualTime);
}

void TTMTask::SetDone(bool done)
{
    if (done == m_done)
        return;
    if (m_recurrenceKind != RuleKind::Once && done) {
        // A repeating task is never left done: its manager records the finished
        // occurrence as a task of its own and moves this one to the next.
        if (m_manager && !m_editing)
            m_manager->CompleteOccurrence(this);
        return;
    }
    // Must be stored before SetStatus is called below: SetStatus calls back into SetDone, which
    // then finds nothing to change and returns.
    m_done = done;
    if (done) {
        SetComplete(100);
        SetDateCompleted(Clock::Now());
        // Also drops the pending alarm, so a finished task does not remind.
        SetReminderOn(false);
        if (!TaskCodes::IsDoneStatus(m_status))
            SetStatus(TaskStatus::Ok);
    } else {
        // Only a full completion is reset; a partial one is kept. When SetStatus(Open) follows, it
        // raises the 0 to 1, so a finished task that is reopened ends at 1 %.
        if (m_complete == 100)
            SetComplete(0);
        if (TaskCodes::IsDoneStatus(m_status))
            SetStatus(TaskStatus::Open);
    }
    Touch();
}

// Moves the task to a status and brings done and completion along. Asking for the current status
// does nothing, so it does not correct a completion set separately.
void TTMTask::SetStatus(TaskStatus status)
{
    if (status == m_status)
        return;
    // Stamps the first step out of Created and needs the old status, so it has to run before the
    // new one is stored.
    if ((status == TaskStatus::Open || status == TaskStatus::Ok) && m_status == TaskStatus::Created)
        SetDateOpened(Clock::Now());
    m_status = status;
    SetDone(TaskCodes::IsDoneStatus(status));
    // Marking a repeating task done completes its occurrence, which starts the
    // series over in status Created; the completion below belongs to the status
    // that was asked for, so it must not be applied on top of that reset.
    if (m_status != status)
        return;
    // Created means 0 %, a done status 100 %, and Open is held within 1 to 99: 100 becomes 99, 0
    // becomes 1 and 40 stays. Other statuses keep the completion they find.
    if (status == TaskStatus::Created)
        m_complete = 0;
    else if (TaskCodes::IsDoneStatus(status))
        m_complete = 100;
    else if (status == TaskStatus::Open && m_complete >= 100)
        m_complete = 99;
    else if (status == TaskStatus::Open && m_complete <= 0)
        m_complete = 1;
    Touch();
}

void TTMTask::SetCategory(ITMCategory* category)
{
    if (Changes(m_category, category))
        Touch();
}

// Stores the figure as given; reaching 100 here does not mark the task done or change its status.
void TTMTask::SetComplete(qint32 complete)
{
    if (Changes(m_complete, complete))
        Touch();
}

void TTMTask::SetDueDate(TDateTime due)
{
    // For a task that does not repeat, the date lives both in the stored field and in the
    // single-date rule, which callers can change through RecurrenceRules(). Comparing the stored
    // field alone would skip an update the rule still needs. For a repeating task only the stored
    // date changes, and GetDueDate goes on following the rule.
    ITMRecurrenceRule* once = m_rules.FindByKind(RuleKind::Once);
    const bool onceRuleDiffers = m_recurrenceKind == RuleKind::Once && once && once->GetStartDate() != due;
    if (due == m_storedDueDate && !onceRuleDiffers)
        return;
    m_storedDueDate = due;
    if (m_recurrenceKind == RuleKind::Once && once)
        once->SetStartDate(due);
    Touch();
}

void TTMTask::SetEstimatedTime(double days)
{
    if (Changes(m_estimatedTime, days))
        Touch();
}

void TTMTask::SetActualTime(double days)
{
    if (Changes(m_actualTime, days))
        Touch();
}

void TTMTask::SetHasDueDate(bool has)
{
    if (Changes(m_hasDueDate, has))
        Touch();
}

void TTMTask::SetReminderOn(bool on)
{
    if (!Changes(m_reminderOn, on))
        return;
    // An old alarm must not come back when the reminder is switched on again; RecomputeAlarm then
    // has to set a new one.
    if (!on)
        m_reminderDateTime = 0;
    Touch();
}

void TTMTask::SetPriority(TaskPriority priority)
{
    if (Changes(m_priority, priority))
        Touch();
}

void TTMTask::SetReminderDate(TDateTime date)
{
    if (Changes(m_reminderDate, date))
        Touch();
}

void TTMTask::SetReminderEMail(const QString& addresses)
{
    if (Changes(m_reminderEMail, addresses))
        Touch();
}

void TTMTask::SetReminderSound(const QString& path)
{
    if (Changes(m_reminderSound, path))
        Touch();
}

void TTMTask::SetReminderShowMessage(bool show)
{
    if (Changes(m_reminderShowMessage, show))
        Touch();
}

void TTMTask::SetReminderTime(TDateTime time)
{
    if (Changes(m_reminderTime, time))
        Touch();
}

QStringList TTMTask::NotePlainText() const
{
    return TextLines::Split(m_notePlain);
}

QStringList TTMTask::NoteRTFText() const
{
    return TextLines::Split(m_noteRtf);
}

void TTMTask::SetNotePlainText(const QStringList& lines)
{
    if (Changes(m_notePlain, TextLines::Join(lines)))
        Touch();
}

// Does not stamp the modification date, unlike the plain note's setter.
void TTMTask::SetNoteRTFText(const QStringList& lines)
{
    m_noteRtf = TextLines::Join(lines);
}

void TTMTask::SetURL(const QString& url)
{
    if (Changes(m_url, url))
        Touch();
}

void TTMTask::SetRecurrenceRules(const ITMRecurrenceRuleList& rules)
{
    m_rules.Assign(rules);
}

// The kind is stored first, but clearing done still goes through, because SetDone turns away only
// the done state for repeating tasks. The date is stamped only if the task had been done.
void TTMTask::SetRecurrenceKind(quint8 kind)
{
    m_recurrenceKind = kind;
    if (kind != RuleKind::Once)
        SetDone(false);
}

void TTMTask::SetLastRecurrenceKind(quint8 kind)
{
    if (Changes(m_lastRecurrenceKind, kind))
        Touch();
}

void TTMTask::SetReminderKind(quint8 kind)
{
    if (Changes(m_reminderKind, kind))
        Touch();
}

void TTMTask::SetReminderDateTime(TDateTime alarm)
{
    if (Changes(m_reminderDateTime, alarm))
        Touch();
}

void TTMTask::SetReminderBeforeUnit(quint8 unit)
{
    if (Changes(m_reminderBeforeUnit, unit))
        Touch();
}

void TTMTask::SetReminderBeforeValue(qint32 value)
{
    if (Changes(m_reminderBeforeValue, value))
        Touch();
}

// Both assignment texts share one stale mark, and storing either clears it, so a refresh should
// store the two together.
void TTMTask::StoreAssignedDepartmentsText(const QString& text)
{
    m_assignedDepartments = text;
    m_assignedStale = false;
}

void TTMTask::StoreAssignedNamesText(const QString& text)
{
    m_assignedNames = text;
    m_assignedStale = false;
}

// Steps the priority's byte code by one and stops at Urgent, so the code cannot run past the top;
// PriorityDown stops at Lowest in the same way.
void TTMTask::PriorityUp()
{
    if (m_priority != TaskPriority::Urgent)
        SetPriority(TaskCodes::PriorityFromByte(TaskCodes::ToByte(m_priority) + 1));
}

void TTMTask::PriorityDown()
{
    if (m_priority != TaskPriority::Lowest)
        SetPriority(TaskCodes::PriorityFromByte(TaskCodes::ToByte(m_priority) - 1));
}

// Writes the fields directly because the setters would interfere: SetDone would put the current
// time into the completion date and switch the reminder off. The id, the list, the manager, the
// editing flag and the cached assignment texts are not copied.
void TTMTask::AssignFrom(const ITMTask& other)
{
    SetName(other.GetName());
    m_url = other.GetURL();
    m_hasDueDate = other.GetHasDueDate();
    m_reminderOn = other.GetReminderOn();
    m_done = other.GetDone();
    m_reminderDate = other.GetReminderDate();
    m_reminderTime = other.GetReminderTime();
    m_storedDueDate = other.GetStoredDueDate();
    m_notePlain = other.PlainNote();
    m_noteRtf = other.RtfNote();
    m_priority = other.GetPriority();
    m_category = other.GetCategory();
    m_reminderSound = other.GetReminderSound();
    m_complete = other.GetComplete();
    m_reminderEMail = other.GetReminderEMail();
    m_reminderShowMessage = other.GetReminderShowMessage();
    m_status = other.GetStatus();
    m_dateCreated = other.GetDateCreated();
    m_dateOpened = other.GetDateOpened();
    m_dateCompleted = other.GetDateCompleted();
    m_dateModified = other.GetDateModified();
    m_reminderKind = other.GetReminderKind();
    m_reminderBeforeUnit = other.GetReminderBeforeUnit();
    m_reminderBeforeValue = other.GetReminderBeforeValue();
    m_reminderDateTime = other.GetReminderDateTime();
    m_reminderOccurrence = other.GetReminderOccurrence();
    m_estimatedTime = other.GetEstimatedTime();
    m_actualTime = other.GetActualTime();
    m_recurrenceKind = other.GetRecurrenceKind();
    m_lastRecurrenceKind = other.GetLastRecurrenceKind();
    m_rules.Assign(other.RecurrenceRules());
    if (m_manager)
        m_manager->CopyAssignments(other, *this);
}

// Replays the coupling on raw fields without the setters, which would stamp today's dates over the
// stored ones. The done flag comes as a parameter and replaces m_done. Stored as not done, Ok and
// 40 %, a single task ends done at 100 %.
void TTMTask::ApplyLoadRules(bool storedDone)
{
    // The setters ran as: done, then the completion, then the status, then the
    // recurrence kind. A stored done first made the task done, 100 % and Ok.
    const qint32 storedComplete = m_complete;
    const TaskStatus storedStatus = m_status;
    m_done = storedDone;
    m_status = storedDone ? TaskStatus::Ok : TaskStatus::Created;
    m_complete = storedComplete;
    // A stored status equal to the one implied by done changes nothing, as in SetStatus: not done,
    // Created and 30 % keeps its 30 %. With done, Open and 100 %, done is cleared, the completion
    // falls to 0 and Open then raises it to 1.
    if (storedStatus != m_status) {
        const bool doneStatus = TaskCodes::IsDoneStatus(storedStatus);
        if (doneStatus && !m_done) {
            m_done = true;
            m_reminderOn = false;
        } else if (!doneStatus && m_done) {
            m_done = false;
            if (m_complete == 100)
                m_complete = 0;
        }
        m_status = storedStatus;
        if (storedStatus == TaskStatus::Created)
            m_complete = 0;
        else if (doneStatus)
            m_complete = 100;
        else if (storedStatus == TaskStatus::Open && m_complete >= 100)
            m_complete = 99;
        else if (storedStatus == TaskStatus::Open && m_complete <= 0)
            m_complete = 1;
    }
    if (m_recurrenceKind != RuleKind::Once) {
        if (m_done) {
            m_done = false;
            if (m_complete == 100)
                m_complete = 0;
            if (TaskCodes::IsDoneStatus(m_status)) {
                m_status = TaskStatus::Open;
                if (m_complete >= 100)
                    m_complete = 99;
                else if (m_complete <= 0)
                    m_complete = 1;
            }
        }
        // A repeating task is never left done: one stored done starts over now.
        if (storedDone)
            m_rules.FindByKind(m_recurrenceKind)->SetStartDate(Clock::Now());
    }
    // The rich note defaults to the plain one; equal notes share one text.
    if (m_noteRtf.isEmpty() || m_noteRtf == m_notePlain)
        m_noteRtf = m_notePlain;
}

void TTMTask::RecomputeAlarm()
{
    // Cleared first, so a reminder that is off, or one set before a due date the task does not
    // have, ends with no alarm. This goes through the setter, so a changed alarm also stamps the
    // modification date.
    SetReminderDateTime(0);
    if (!m_reminderOn)
        return;
    if (m_reminderKind == ReminderKind::At) {
        SetReminderDateTime(DateUtil::DateOf(m_reminderDate) + DateUtil::TimeOf(m_reminderTime));
    } else if (m_reminderKind == ReminderKind::Before && m_hasDueDate) {
        // Remembers the occurrence the alarm was computed for. With a due date of 10 May 12:00 and
        // a lead of 2 hours, the alarm is at 10:00 that day.
        m_reminderOccurrence = GetDueDate();
        SetReminderDateTime(m_reminderOccurrence - ReminderLeadDays());
    }
}

// Returns true once for an alarm: firing sets it to zero, and zero makes the next check return
// false until a new alarm is set. A done task does not fire.
bool TTMTask::CheckReminder(TDateTime now)
{
    if (!m_reminderOn || m_done || m_reminderDateTime == 0)
        return false;
    // Instants within the same minute count as equal: an alarm fires at the
    // first check in its minute or later.
    if (ITMRecurrenceRule::CompareMinutes(m_reminderDateTime, now) < 0)
        return false;
    // A fixed time, or a lead before a single due date, has no later occurrence to wait for, so
    // the reminder itself is switched off.
    if (m_reminderKind == ReminderKind::At || (m_reminderKind == ReminderKind::Before && m_recurrenceKind == RuleKind::Once)) {
        SetReminderDateTime(0);
        SetReminderOn(false);
        return true;
    }
    if (m_reminderKind == ReminderKind::Before) {
        // A repeating task keeps its reminder armed for the next occurrence,
        // which completing this one computes.
        SetReminderDateTime(0);
        return true;
    }
    return false;
}
