/*
 * Reads and writes the whole database as one run of fields in a fixed order, so each reader must
 * take them exactly as its writer put them. ReadDatabase takes the version first; it selects
 * either the older layout or the fields that a sectioned file holds. Categories come before tasks,
 * and tasks and resources before assignments, because links are stored as ids and looked up while
 * reading. Input that breaks a rule raises EReadError on the spot, when the kernel may already
 * hold part of the file.
 */
#include "document/DatabaseSections.h"

#include "base/Arch.h"
#include "base/Clock.h"
#include "base/Edition.h"
#include "base/KernelErrors.h"
#include "base/TextLines.h"
#include "document/TMFacade.h"
#include "filtering/TMFilterItem.h"
#include "filtering/TMFilterItemField.h"
#include "filtering/TMFilterItemFieldTypes.h"
#include "filtering/TMFilterManager.h"
#include "kernel/FilterFieldNames.h"
#include "kernel/FormatVersion.h"
#include "kernel/TMAssignment.h"
#include "kernel/TMCategory.h"
#include "kernel/TMResource.h"
#include "kernel/TTMTaskManager.h"
#include "persistence/ColumnsLayoutStore.h"
#include "recurrence/TMRecurrenceRuleList.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

// Fills a new task straight from its record: the fields as stored, then the
// load-time rules once (TTMTask::ApplyLoadRules), instead of the setters with
// their stamps and coupling. Records of format 7 and later.
struct TTaskRecordReader {
    // The task returned is not in the manager yet; ReadTaskList hands it over. The manager is
    // passed only to look for an id already taken, and categoryById is asked only for records read
    // from a file.
    static std::unique_ptr<TTMTask> Read(TTMArch& archive, const TTMTaskManager& tasks,
                                         DatabaseSections::TaskRecordUse use,
                                         const std::function<ITMCategory*(const QString&)>& categoryById);

private:
    // A kind stored in a task must name one of the six rules; anything else cannot
    // be interpreted (and a task must never run without the rule in force).
    static quint8 ReadRuleKind(TTMArch& archive);
};

namespace DatabaseSections {

namespace {

// ---- categories ---------------------------------------------------------

void WriteChildList(TTMArch& archive, const ITMCategory& parent)
{
    // The tree goes out depth first: a category's own fields, then the count and records of its
    // children. Nesting alone shows the parent, so no parent id is stored, and a category without
    // children still writes its 0.
    archive.WriteInt32(parent.ChildCount());
    for (int i = 0; i < parent.ChildCount(); ++i) {
        const auto* child = static_cast<const TTMCategory*>(parent.Child(i));
        archive.WriteString(child->GetIdText());
        archive.WriteString(child->GetName());
        archive.WriteInt32(child->GetImageIndex());
        const QMap<qint32, bool>& states = child->ExpandedStates();
        // This count and its pairs are in the record from format 21 on. QMap hands out its keys in
        // ascending order, so equal states give equal bytes.
        archive.WriteInt32(static_cast<qint32>(states.size()));
        for (auto it = states.cbegin(); it != states.cend(); ++it) {
            archive.WriteInt32(it.key());
            archive.WriteBool(it.value());
        }
        WriteChildList(archive, *child);
    }
}

// Reads one child list and calls itself for the list of each child. The root's list has depth 0,
// so a list at depth 10001 is the first one refused, before the recursion can use up the stack. A
// count of zero or less adds nothing.
void ReadChildList(TTMArch& archive, TTMCategoryManager& categories, ITMCategory& parent, int depth)
{
    // A damaged file could nest without end; no real tree comes near this.
    if (depth > 10000)
        throw EReadError(QCoreApplication::translate("DatabaseSections", "categories nested too deeply").toStdString());
    const qint32 count = archive.ReadInt32();
    for (qint32 i = 0; i < count; ++i) {
        const QString id = archive.ReadString();
        // Looked up before AddChild, so the new child cannot be what is found. Tasks name their
        // category by this id, and two categories sharing it would leave open which one is meant.
        if (categories.FindById(id))
            throw EReadError(QCoreApplication::translate("DatabaseSections", "a category id appears twice").toStdString());
        auto* child = static_cast<TTMCategory*>(parent.AddChild());
        child->SetIdText(id);
        child->SetName(archive.ReadString());
        child->SetImageIndex(archive.ReadInt32());
        // Before format 21 the child count follows the image index directly; reading states there
        // would take that count for the number of states and shift everything after it.
        if (archive.Version() >= 21) {
            QMap<qint32, bool> states;
            const qint32 k = archive.ReadInt32();
            for (qint32 j = 0; j < k; ++j) {
                // The key is read in a statement of its own because C++ does not fix the order in
                // which arguments are evaluated, and both reads move the archive on.
                const qint32 key = archive.ReadInt32();
                states.insert(key, archive.ReadBool());
            }
            child->SetExpandedStates(states);
        }
        ReadChildList(archive, categories, *child, depth + 1);
    }
}

// ---- resources and assignments -------------------------------------------

void WriteResources(TTMArch& archive, const ITMResourceManager& resources)
{
    // The FTP file name and the department stand last because they joined the record later, in
    // formats 9 and 11; ReadResources asks for the version before each.
    archive.WriteInt32(resources.Count());
    for (int i = 0; i < resources.Count(); ++i) {
        const ITMResource* r = resources.GetResource(i);
        archive.WriteString(r->GetIdText());
        archive.WriteString(r->GetName());
        archive.WriteString(r->GetEMail());
        archive.WriteString(r->GetAddress());
        archive.WriteString(r->GetPhone());
        archive.WriteString(r->GetJobtitle());
        archive.WriteString(r->GetFtpFileName());
        archive.WriteString(r->GetDepartment());
    }
}

// Clears nothing itself, so an id that the manager already holds is refused in the same way as one
// that comes twice in the file.
void ReadResources(TTMArch& archive, ITMResourceManager& resources)
{
    const qint32 count = archive.ReadInt32();
    for (qint32 i = 0; i < count; ++i) {
        const QString id = archive.ReadString();
        if (resources.IndexOfId(id.toUpper()) >= 0)
            throw EReadError(QCoreApplication::translate("DatabaseSections", "a resource id appears twice").toStdString());
        ITMResource* r = resources.NewResource();
        r->SetIdText(id);
        r->SetName(archive.ReadString());
        r->SetEMail(archive.ReadString());
        r->SetAddress(archive.ReadString());
        r->SetPhone(archive.ReadString());
        r->SetJobtitle(archive.ReadString());
        // A format 8 record ends with the job title, and one of format 9 or 10 with the FTP file
        // name. Fields not in the record keep what NewResource gave them.
        if (archive.Version() >= 9)
            r->SetFtpFileName(archive.ReadString());
        if (archive.Version() >= 11)
            r->SetDepartment(archive.ReadString());
    }
}

// Resource and task are stored by id rather than by position, so the links do not depend on the
// order of either list.
void WriteAssignments(TTMArch& archive, const ITMAssignmentManager& assignments)
{
    archive.WriteInt32(assignments.Count());
    for (int i = 0; i < assignments.Count(); ++i) {
        const ITMAssignment* a = assignments.GetAssignment(i);
        archive.WriteString(a->GetIdText());
        archive.WriteString(a->GetName());
        archive.WriteString(a->GetResource() ? a->GetResource()->GetIdText() : QString());
        archive.WriteString(a->GetTask() ? a->GetTask()->GetIdText() : QString());
    }
}

void ReadAssignments(TTMArch& archive, TTMFacade& kernel)
{
    ITMAssignmentManager& assignments = *kernel.AssignmentManager();
    ITMResourceManager& resources = *kernel.ResourceManager();
    const qint32 count = archive.ReadInt32();
    for (qint32 i = 0; i < count; ++i) {
        const QString id = archive.ReadString();
        if (assignments.FindById(id))
            throw EReadError(QCoreApplication::translate("DatabaseSections", "an assignment id appears twice").toStdString());
        const QString name = archive.ReadString();
        const QString resourceId = archive.ReadString();
        const QString taskId = archive.ReadString();
        // A resource that does not resolve makes the file unreadable; a task
        // that does not resolve leaves the assignment without task.
        const int resourceIndex = resources.IndexOfId(resourceId);
        if (resourceIndex < 0)
            throw EReadError(QCoreApplication::translate("DatabaseSections", "an assignment names an unknown resource").toStdString());
        // Created only after the id and the resource have passed their checks, so a refused record
        // adds no half-filled assignment. Those read before it stay in the manager.
        ITMAssignment* a = assignments.NewAssignment();
        a->SetIdText(id);
        a->SetName(name);
        a->SetResource(resources.GetResource(resourceIndex));
        a->SetTask(kernel.TaskManager()->FindById(taskId));
    }
}

// ---- header and the legacy layout ------------------------------------------

void ReadLegacyFilter(TTMArch& archive)
{
    // The values are read and dropped: nothing in the kernel takes them over, but the archive has
    // to be past them before the resources can be read.
    archive.ReadByte();
    archive.ReadDouble();
    archive.ReadByte();
    const qint32 count = archive.ReadInt32();
    for (qint32 i = 0; i < count; ++i)
        archive.ReadString();
}

// Maps the stored byte case by case instead of casting it, so the old codes do not depend on the
// numbering of TaskPriority. An unknown byte such as 7 becomes Normal and does not stop the load.
TaskPriority LegacyPriority(quint8 stored)
{
    switch (stored) {
    case 0:
        return TaskPriority::Low;
    case 1:
        return TaskPriority::Normal;
    case 2:
        return TaskPriority::High;
    default:
        return TaskPriority::Normal;
    }
}

// Files of versions 1 to 6: numbered categories, all top level, and a shorter
// task record. What they hold is added to what the kernel already has.
void ReadLegacy(TTMArch& archive, TTMFacade& kernel)
{
    const qint32 version = archive.Version();
    // Files of formats 1 to 3 have no password fields, and the kernel's own setting is left alone
    // for them.
    if (version >= 4) {
        kernel.SetPasswordProtected(archive.ReadBool());
        kernel.SetPasswordVerifier(archive.ReadString());
    }
    // Read only to get past it; the value is not used.
    archive.ReadInt32();
    ITMCategory* root = kernel.CategoryManager()->Root();
    QHash<qint32, ITMCategory*> byNumber;
    const qint32 categoryCount = archive.ReadInt32();
    for (qint32 i = 0; i < categoryCount; ++i) {
        const qint32 number = archive.ReadInt32();
        ITMCategory* category = root->AddChild();
        category->SetName(archive.ReadString());
        category->SetImageIndex(archive.ReadInt32());
        // Tasks in this layout name their category by number. The first category with a number
        // keeps it; a later one with the same number still joins the tree, but no task of this
        // file is put in it.
        if (!byNumber.contains(number))
            byNumber.insert(number, category);
    }
    ITMTaskManager& tasks = *kernel.TaskManager();
    const qint32 taskCount = archive.ReadInt32();
    for (qint32 i = 0; i < taskCount; ++i) {
        archive.ReadInt32();  // the task's old number
        // Unlike TTaskRecordReader this goes through the setters, whose stamps and coupling do
        // run, so the order of the calls below is part of the result.
        ITMTask* task = tasks.NewTask();
        task->SetName(archive.ReadString());
        task->SetNotePlainText(TextLines::Split(archive.ReadString()));
        task->SetPriority(LegacyPriority(archive.ReadByte()));
        task->SetHasDueDate(archive.ReadBool());
        task->SetDueDate(archive.ReadDouble());
        task->SetDone(archive.ReadBool());
        // A number that no category has gives null, which leaves the task without a category
        // instead of failing the load.
        task->SetCategory(byNumber.value(archive.ReadInt32(), nullptr));
        task->SetReminderOn(archive.ReadBool());
        task->SetReminderDate(archive.ReadDouble());
        task->SetReminderTime(archive.ReadDouble());
        task->SetReminderSound(archive.ReadString());
        if (version >= 3) {
            const qint32 complete = archive.ReadInt32();
            task->SetComplete(complete);
            // A value from 1 to 99 makes the task Open whatever SetDone and SetComplete did to the
            // status; with 0 or 100 their result stands.
            if (complete > 0 && complete < 100)
                task->SetStatus(TaskStatus::Open);
        }
        if (version >= 5)
            task->SetReminderEMail(archive.ReadString());
        if (version >= 6)
            task->SetReminderShowMessage(archive.ReadBool());
    }
}

// The fewest bytes a task record of format 7 or later takes: seven empty
// texts, the flags, numbers and dates.
constexpr qint64 kMinTaskRecordBytes = 7 * 4 + 6 + 4 + 7 * 8;

}  // namespace

// TTaskRecordReader::Read takes these fields in the same order, so the two must change together.
// Later formats added their fields at the end, which is why an older record can be read by
// stopping early.
void WriteTask(TTMArch& archive, const ITMTask& task)
{
    archive.WriteString(task.GetIdText());
    archive.WriteString(task.GetName());
    archive.WriteString(task.PlainNote());
    archive.WriteByte(TaskCodes::ToByte(task.GetPriority()));
    archive.WriteBool(task.GetHasDueDate());
    archive.WriteDouble(task.GetDueDate());
    archive.WriteBool(task.GetDone());
    // A task whose category did not resolve when read writes an empty id, which
    // again resolves to no category.
    archive.WriteString(task.GetCategory() ? task.GetCategory()->GetIdText() : QString());
    archive.WriteBool(task.GetReminderOn());
    archive.WriteDouble(task.GetReminderDate());
    archive.WriteDouble(task.GetReminderTime());
    archive.WriteString(task.GetReminderSound());
    archive.WriteString(task.GetReminderEMail());
    archive.WriteBool(task.GetReminderShowMessage());
    archive.WriteInt32(task.GetComplete());
    archive.WriteByte(TaskCodes::ToByte(task.GetStatus()));
    archive.WriteDouble(task.GetDateCreated());
    archive.WriteDouble(task.GetDateOpened());
    archive.WriteDouble(task.GetDateCompleted());
    archive.WriteDouble(task.GetDateModified());
    archive.WriteString(task.GetURL());
    // From here on the fields belong to later formats: the rules and their two kinds to 12, the
    // five reminder values to 13, the stored due date to 14, the RTF note to 17 and the two times
    // to 18.
    task.RecurrenceRules().SaveToArchive(archive);
    archive.WriteInt32(task.GetRecurrenceKind());
    archive.WriteInt32(task.GetLastRecurrenceKind());
    archive.WriteInt32(task.GetReminderKind());
    archive.WriteInt32(task.GetReminderBeforeValue());
    archive.WriteInt32(task.GetReminderBeforeUnit());
    archive.WriteDouble(task.GetReminderOccurrence());
    archive.WriteDouble(task.GetReminderDateTime());
    // A second due date besides the one near the top. Readers of format 14 and later let this one
    // replace the first.
    archive.WriteDouble(task.GetStoredDueDate());
    archive.WriteString(task.RtfNote());
    archive.WriteDouble(task.GetEstimatedTime());
    archive.WriteDouble(task.GetActualTime());
}

// No version goes with the list, and the records have the current layout, so an archive that reads
// them back must already be set to that version. The pointers must not be null.
void WriteTaskList(TTMArch& archive, const std::vector<ITMTask*>& tasks)
{
    archive.WriteInt32(static_cast<qint32>(tasks.size()));
    for (const ITMTask* task : tasks)
        WriteTask(archive, *task);
}

// Adds to the tasks already present; ReadDatabase clears them beforehand. Each task is adopted
// before the next is read, so the search for a taken id covers this list too. If a record fails,
// the tasks adopted before it remain.
void ReadTaskList(TTMArch& archive, TTMTaskManager& tasks, TaskRecordUse use,
                  const std::function<ITMCategory*(const QString&)>& categoryById)
{
    const qint32 count = archive.ReadInt32();
    // Room for as many tasks as the data can hold at most, not more: the
    // count of a damaged file may be anything.
    const qint64 left = archive.BytesLeft();
    // The smallest record takes 28 + 6 + 4 + 56 = 94 bytes. With 940 bytes left and a count of
    // 1000000, room is made for 10 tasks; a negative count makes room for none. Only the
    // reservation is limited: the loop still follows the count, and a short file fails in the
    // reading.
    const qint64 fit = left < 0 ? 0 : left / kMinTaskRecordBytes;
    tasks.ReserveForReading(tasks.Count() + static_cast<int>(std::clamp<qint64>(count, 0, fit)));
    for (qint32 i = 0; i < count; ++i)
        tasks.AdoptRead(TTaskRecordReader::Read(archive, tasks, use, categoryById));
}

void ReadDatabase(TTMArch& archive, TTMFacade& kernel)
{
    // The version goes into the archive at once because the nested readers ask the archive for it.
    // When a version is refused, the kernel has not been changed yet.
    const qint32 version = archive.ReadInt32();
    archive.SetVersion(version);
    // A newer program's layout cannot be read field by field; guessing would
    // lose data, and an upgrade would then overwrite the file.
    if (version > FormatVersion::Current || version < 1)
        throw EReadError(QCoreApplication::translate("DatabaseSections", "unknown format version").toStdString());
    if (version < FormatVersion::FirstSectioned) {
        ReadLegacy(archive, kernel);
        return;
    }
    // The file's edition is noted in the archive and does not change the running one; the next
    // save writes the code of the running edition.
    archive.SetEditionCode(archive.ReadByte());
    kernel.SetPasswordProtected(archive.ReadBool());
    kernel.SetPasswordVerifier(archive.ReadString());

    TTMCategoryManager& categories = *kernel.Categories();
    categories.Clear();
    ReadChildList(archive, categories, *categories.Root(), 0);

    TTMTaskManager& tasks = *kernel.Tasks();
    // The old tasks must go before the list is read, or loading the same file again would meet its
    // own ids and be refused for duplicates.
    tasks.Clear();
    ReadTaskList(archive, tasks, TaskRecordUse::File,
                 [&](const QString& id) { return categories.FindById(id); });

    // Formats 7 to 18 hold the old filter block at this place and later ones the filter manager's
    // data, so exactly one of the two is read.
    if (version <= 18)
        ReadLegacyFilter(archive);
    if (version >= 19) {
        kernel.FilterManager()->LoadFromArchive(archive);
        // The category tree filters through this condition; a file without it
        // (edited, or damaged) must not leave the working filter without it.
        TTMFilterItem* work = kernel.FilterManager()->GetWorkItem();
        if (!work->FindField(FilterFieldName::Category)) {
            work->AddField(TTMFilterItemField_Array::StaticClassName(), FilterFieldName::Category)
                ->SetFixed(true);
        }
    }
    // A format 7 file ends before this point. Resources come first because an assignment whose
    // resource is not found stops the load.
    if (version >= 8) {
        ReadResources(archive, *kernel.ResourceManager());
        ReadAssignments(archive, kernel);
    }
    if (version >= 10)
        kernel.ColumnLayouts()->LoadFromArchive(archive);
}

// Puts the blocks in the order in which ReadDatabase takes them. Only the current layout is
// written, so there are no version checks here, and data loaded from an older file is in the new
// format after its next save.
void WriteDatabase(TTMArch& archive, TTMFacade& kernel)
{
    archive.WriteInt32(FormatVersion::Current);
    archive.WriteByte(EditionCode());
    archive.WriteBool(kernel.PasswordProtected());
    archive.WriteString(kernel.PasswordVerifier());
    WriteChildList(archive, *kernel.CategoryManager()->Root());

    ITMTaskManager& tasks = *kernel.TaskManager();
    // The same shape as WriteTaskList, a count and then the records, taken straight from the
    // manager without first collecting the tasks in a vector.
    archive.WriteInt32(tasks.Count());
    for (int i = 0; i < tasks.Count(); ++i)
        WriteTask(archive, *tasks.GetTask(i));

    kernel.FilterManager()->SaveToArchive(archive);
    WriteResources(archive, *kernel.ResourceManager());
    WriteAssignments(archive, *kernel.AssignmentManager());
    kernel.ColumnLayouts()->SaveToArchive(archive);
}

}  // namespace DatabaseSections

// The range is checked on the full number, before it is narrowed to a byte: 256 cast first would
// become 0 and pass for a valid kind.
quint8 TTaskRecordReader::ReadRuleKind(TTMArch& archive)
{
    const qint32 kind = archive.ReadInt32();
    if (kind < 0 || kind >= RuleKind::Count)
        throw EReadError(QCoreApplication::translate("DatabaseSections", "recurrence kind out of range").toStdString());
    return static_cast<quint8>(kind);
}

std::unique_ptr<TTMTask> TTaskRecordReader::Read(TTMArch& archive, const TTMTaskManager& tasks,
                                                 DatabaseSections::TaskRecordUse use,
                                                 const std::function<ITMCategory*(const QString&)>& categoryById)
{
    const bool fromFile = use == DatabaseSections::TaskRecordUse::File;
    const qint32 version = archive.Version();
    // A text that is not an id gets a fresh one, as does every pasted task.
    const QString idText = archive.ReadString();
    QUuid id;
    // A pasted record carries the id of the task it was copied from, which may still be in the
    // list, so keeping it could give two tasks one id. An id from a file is kept, since
    // assignments refer to it, and must therefore be free.
    if (!fromFile || !TTMBaseItem::ParseIdText(idText, &id))
        id = TTMBaseItem::NewId();
    else if (tasks.FindById(id))
        throw EReadError(QCoreApplication::translate("DatabaseSections", "a task id appears twice").toStdString());
    // Owned here until the end, so an exception in any later read frees the half-filled task.
    auto task = std::make_unique<TTMTask>(id);
    TTMTask& t = *task;
    t.SetName(archive.ReadString());
    t.m_notePlain = TextLines::Normalized(archive.ReadString());
    t.m_priority = TaskCodes::PriorityFromByte(archive.ReadByte());
    t.m_hasDueDate = archive.ReadBool();
    const TDateTime due = archive.ReadDouble();
    t.m_storedDueDate = due;
    // Held back for ApplyLoadRules, which gets it once the other fields are in place.
    const bool storedDone = archive.ReadBool();
    // Read for pasted records too, to keep the archive in step, though only a record from a file
    // is linked by it.
    const QString categoryId = archive.ReadString();
    if (fromFile)
        t.m_category = categoryById ? categoryById(categoryId) : nullptr;
    t.m_reminderOn = archive.ReadBool();
    t.m_reminderDate = archive.ReadDouble();
    t.m_reminderTime = archive.ReadDouble();
    t.m_reminderSound = archive.ReadString();
    t.m_reminderEMail = archive.ReadString();
    t.m_reminderShowMessage = archive.ReadBool();
    t.m_complete = archive.ReadInt32();
    t.m_status = TaskCodes::StatusFromByte(archive.ReadByte());
    t.m_dateCreated = archive.ReadDouble();
    t.m_dateOpened = archive.ReadDouble();
    t.m_dateCompleted = archive.ReadDouble();
    t.m_dateModified = archive.ReadDouble();
    t.m_url = archive.ReadString();
    // Each version check stands where its fields begin in the record. Without them a member keeps
    // its initial value unless a branch here sets it.
    if (version >= 12) {
        t.m_rules.LoadFromArchive(archive);
        t.m_recurrenceKind = ReadRuleKind(archive);
        t.m_lastRecurrenceKind = ReadRuleKind(archive);
    } else {
        // Older records hold no rules: the defaults, the single date at the due date.
        t.m_rules.CreateDefaults();
        // CreateDefaults has to come first, as it supplies the Once rule that is looked up here.
        t.m_rules.FindByKind(RuleKind::Once)->SetStartDate(due);
    }
    if (version >= 13) {
        t.m_reminderKind = static_cast<quint8>(archive.ReadInt32());
        t.m_reminderBeforeValue = archive.ReadInt32();
        t.m_reminderBeforeUnit = static_cast<quint8>(archive.ReadInt32());
        t.m_reminderOccurrence = archive.ReadDouble();
        t.m_reminderDateTime = archive.ReadDouble();
    }
    // Replaces the due date taken near the top, which stays in force for formats up to 13.
    if (version >= 14)
        t.m_storedDueDate = archive.ReadDouble();
    if (version >= 17)
        t.m_noteRtf = TextLines::Normalized(archive.ReadString());
    if (version >= 18) {
        t.m_estimatedTime = archive.ReadDouble();
        t.m_actualTime = archive.ReadDouble();
    }
    // Comes last, so that the rules see the whole record, including what was filled in for an
    // older format.
    t.ApplyLoadRules(storedDone);
    return task;
}
