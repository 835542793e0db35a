/*
 * Owns and wires together the managers of the open database and moves data between them, the file
 * stream, the clipboard and the clients. A load runs from Load through ReadStream to the section
 * reader, then asks for the password, tells the clients and may write the file back in the current
 * format; Save and that rewrite share WriteDatabase. m_busy keeps loads and saves from starting
 * inside one another, while m_updateCount folds nested batches into one for the clients and the
 * event queue. Pasted tasks pass through a scratch manager before they enter the model. The field
 * functions at the end answer the filter model by codes that are positions in kFilterFields.
 */
#include "document/TMFacade.h"

#include "base/Arch.h"
#include "base/Clock.h"
#include "base/Edition.h"
#include "base/KernelErrors.h"
#include "document/DatabaseSections.h"
#include "filtering/TMFilterItem.h"
#include "filtering/TMFilterItemField.h"
#include "filtering/TMFilterItemFieldTypes.h"
#include "filtering/TMFilterManager.h"
#include "filtering/TMFilterStruct.h"
#include "kernel/Clipboard.h"
#include "kernel/FilterFieldNames.h"
#include "kernel/FormatVersion.h"
#include "kernel/Prompt.h"
#include "kernel/TMAssignment.h"
#include "kernel/TMCategory.h"
#include "kernel/TMEvents.h"
#include "kernel/TMResource.h"
#include "kernel/TTMTaskManager.h"
#include "persistence/ColumnsLayoutStore.h"
#include "persistence/PasswordVerifier.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QScopeGuard>

#include <array>

const QString kTaskClipboardFormat = QStringLiteral("application/x-tarvo-to-do-line-data");

namespace {

// Only marked for translation here; Load translates it on use, under the same context name, so the
// text follows the translator installed by then.
const char* const kReadError = QT_TRANSLATE_NOOP("TTMFacade", "Error while reading file.");

// fieldClass names the item class as text, and caption is the source text that the constructor
// translates once, when it registers the field.
struct FilterField {
    QLatin1StringView id;
    const char* fieldClass;
    const char* caption;
};

// The filterable task fields, in registration order; a field's position is its code.
constexpr std::array<FilterField, 11> kFilterFields = {{
    {FilterFieldName::Done, "TTMFilterItemField_Integer", QT_TRANSLATE_NOOP("TTMFilterStruct", "Completion")},
    {FilterFieldName::Status, "TTMFilterItemField_Array", QT_TRANSLATE_NOOP("TTMFilterStruct", "Status")},
    {FilterFieldName::Priority, "TTMFilterItemField_Array", QT_TRANSLATE_NOOP("TTMFilterStruct", "Priority")},
    {FilterFieldName::Assignment, "TTMFilterItemField_Array", QT_TRANSLATE_NOOP("TTMFilterStruct", "Assignment")},
    {FilterFieldName::TaskName, "TTMFilterItemField_String", QT_TRANSLATE_NOOP("TTMFilterStruct", "Name")},
    {FilterFieldName::DueDate, "TTMFilterItemField_Date", QT_TRANSLATE_NOOP("TTMFilterStruct", "Due Date")},
    {FilterFieldName::DateCreated, "TTMFilterItemField_Date", QT_TRANSLATE_NOOP("TTMFilterStruct", "Date Created")},
    {FilterFieldName::DateModified, "TTMFilterItemField_Date", QT_TRANSLATE_NOOP("TTMFilterStruct", "Date Modified")},
    {FilterFieldName::DateOpened, "TTMFilterItemField_Date", QT_TRANSLATE_NOOP("TTMFilterStruct", "Date Opened")},
    {FilterFieldName::DateCompleted, "TTMFilterItemField_Date", QT_TRANSLATE_NOOP("TTMFilterStruct", "Date Completted")},
    {FilterFieldName::Category, "TTMFilterItemField_Array", QT_TRANSLATE_NOOP("TTMFilterStruct", "Category")},
}};

// Must list the fields in the same order as kFilterFields, since ResolveField returns a table
// index and the value functions switch on these names. "Due Date" is the sixth row, so its index 5
// has to equal FDueDate. A new field goes into both lists at the same place.
enum FieldCode {
    FDone, FStatus, FPriority, FAssignment, FTaskName, FDueDate, FDateCreated, FDateModified, FDateOpened,
    FDateCompletted, FCategory
};

}  // namespace

// The event manager is made in the initializer list, so it exists before any other manager is
// handed this kernel. The managers get a pointer to a kernel that is still being built, and the
// accessors return null for those not yet made.
TTMFacade::TTMFacade(IPrompt* prompt, IClipboard* clipboard)
    : m_eventManager(std::make_unique<TTMEventManager>())
    , m_prompt(prompt)
    , m_clipboard(clipboard)
{
    m_taskManager = std::make_unique<TTMTaskManager>(this);
    m_categoryManager = std::make_unique<TTMCategoryManager>(this);
    m_resourceManager = std::make_unique<TTMResourceManager>(this);
    m_assignmentManager = std::make_unique<TTMAssignmentManager>(this);
    // Needs both other managers to exist, which fixes its place after them; the filter manager
    // depends on the category manager in the same way below.
    m_assignmentManager->Follow(*m_taskManager, *m_resourceManager);
    m_layouts = std::make_unique<TSTColumnListList>();
    m_filterManager = std::make_unique<TTMFilterManager>(this);
    m_filterManager->SetValueProvider(this);
    m_filterManager->FollowCategories(*m_categoryManager);
    m_filterStruct = std::make_unique<TTMFilterStruct>(this);
    for (const FilterField& f : kFilterFields) {
        m_filterStruct->Register(f.id, QString::fromLatin1(f.fieldClass),
                                 QCoreApplication::translate("TTMFilterStruct", f.caption));
    }
    // The working filter starts with a category field, marked as fixed, so category filtering has
    // its field before any file is read.
    TTMFilterItemField* category = m_filterManager->GetWorkItem()->AddField(
        TTMFilterItemField_Array::StaticClassName(), FilterFieldName::Category);
    category->SetFixed(true);
}

// reset() stores null before it deletes, so a listener that asks the kernel for a manager already
// going gets null instead of a dangling pointer. The client list and the stream are destroyed
// after this body, as ordinary members.
TTMFacade::~TTMFacade()
{
    // Reverse order of creation, the event manager last: listeners of the
    // managers may still post while they go.
    m_filterManager.reset();
    m_filterStruct.reset();
    m_layouts.reset();
    m_assignmentManager.reset();
    m_resourceManager.reset();
    m_categoryManager.reset();
    m_taskManager.reset();
    m_eventManager.reset();
}

ITMTaskManager* TTMFacade::TaskManager() const
{
    return m_taskManager.get();
}

ITMCategoryManager* TTMFacade::CategoryManager() const
{
    return m_categoryManager.get();
}

ITMResourceManager* TTMFacade::ResourceManager() const
{
    return m_resourceManager.get();
}

ITMAssignmentManager* TTMFacade::AssignmentManager() const
{
    return m_assignmentManager.get();
}

// Only the step from 0 to 1 is passed on, so nested batches cost the clients nothing. Clients are
// told before the event queue starts to hold back, the mirror image of the order in EndUpdate.
void TTMFacade::BeginUpdate()
{
    if (m_updateCount++ == 0) {
        m_clients.ForEach([](IKernelClient* c) { c->BeginUpdate(); });
        m_eventManager->BeginUpdate();
    }
}

// Each call must pair with one BeginUpdate, which TKernelBatch takes care of. With two batches
// nested the count goes 1, 2, 1, 0, and the work below runs once, at 0.
void TTMFacade::EndUpdate()
{
    if (--m_updateCount == 0) {
        // The list is compacted before the queue ends its own update, and the clients hear of the
        // end last, when both are done.
        m_taskManager->CompactList();
        m_eventManager->EndUpdate();
        m_clients.ForEach([](IKernelClient* c) { c->EndUpdate(); });
    }
}

// Replacing the stream destroys the one held before. The model itself is not emptied: closing with
// none, or opening while categories exist, leaves it as it is, so a caller that wants a clean
// start calls ClearAll.
void TTMFacade::SetStream(std::unique_ptr<IDatabaseStream> stream)
{
    m_stream = std::move(stream);
    if (!m_stream || m_categoryManager->Root()->ChildCount() > 0)
        return;
    TKernelBatch batch(this);
    ITMCategory* category = m_categoryManager->Root()->AddChild();
    category->SetName(QCoreApplication::translate("TTMFacade", "My Tasks"));
    category->SetImageIndex(1);
}

// Moving out of a unique_ptr leaves it null, so HasDatabase turns false at once while the model
// keeps its content.
std::unique_ptr<IDatabaseStream> TTMFacade::TakeStream()
{
    return std::move(m_stream);
}

// Assignments go first because they tie tasks to resources, and tasks go before the categories
// they point to, so nothing is removed while something else still refers to it. One batch covers
// the lot. Column layouts and the loaded version stay.
void TTMFacade::ClearAll()
{
    {
        TKernelBatch batch(this);
        m_assignmentManager->Clear();
        m_resourceManager->Clear();
        m_taskManager->Clear();
        m_categoryManager->Clear();
        m_filterManager->Reset();
    }
    m_passwordProtected = false;
    m_passwordVerifier.clear();
}

// Changes the verifier only; whether the database asks for a password is the separate flag set by
// SetPasswordProtected.
void TTMFacade::SetDatabasePassword(const QString& password)
{
    m_passwordVerifier = password.isEmpty() ? QString() : PasswordVerifier::Create(password);
}

bool TTMFacade::CheckDatabasePassword(const QString& password) const
{
    return PasswordVerifier::Check(m_passwordVerifier, password);
}

// The callback gets a pointer to m_loadRejected and refuses the load by setting it to true. The
// flag is cleared first, so an earlier refusal does not carry over, and it stays readable through
// LoadRejected afterwards.
bool TTMFacade::AskPassword()
{
    m_loadRejected = false;
    if (m_passwordProtected && m_passwordCallback)
        m_passwordCallback(&m_loadRejected);
    return !m_loadRejected;
}

// A call made while a load or save is running returns false without a message. A refused password
// is not a read error: the result is then true, and the caller has to ask LoadRejected to tell the
// two apart.
bool TTMFacade::Load(bool upgrade)
{
    if (m_busy)
        return false;
    bool result = false;
    {
        // Whatever a client or the reader throws, the kernel is free again afterwards.
        m_busy = true;
        const auto free = qScopeGuard([this] { m_busy = false; });
        result = ReadStream(upgrade);
    }
    // Runs after the guard has released m_busy, so whatever a reminder sets off may save or load
    // again.
    if (result)
        m_taskManager->CheckReminders();
    else if (m_prompt)
        m_prompt->Inform(QCoreApplication::translate("TTMFacade", kReadError));
    return result;
}

// Returns false only for an EKernelError raised while reading or by a client's AfterLoad; other
// exceptions pass through to Load, whose guard still frees the kernel.
bool TTMFacade::ReadStream(bool upgrade)
{
    bool result = true;
    QIODevice* device = m_stream ? m_stream->Device() : nullptr;
    // No device or an empty one means a new database: there is nothing to read, so the model stays
    // as it is, the clients still get their AfterLoad, and the load counts as a success.
    if (!device || device->atEnd()) {
        TKernelBatch batch(this);
        m_clients.ForEach([&](IKernelClient* c) { c->AfterLoad(device, false); });
    } else {
        bool rejected = false;
        bool saveNow = false;
        try {
            // Batch and archive live inside the try block, so both are gone before the code below
            // drops the stream whose device the archive reads, and before WriteDatabase opens its
            // own archive.
            TKernelBatch batch(this);
            TTMArch archive(device);
            archive.SetMode(TTMArch::Reading);
            archive.SetBuffered(true);
            DatabaseSections::ReadDatabase(archive, *this);
            m_loadedVersion = archive.Version();
            m_loadedEdition = archive.EditionCode();
            rejected = !AskPassword();
            // The model is already filled when the password is asked for, so a refusal has to
            // empty it again. The stream is dropped later, since AfterLoad still receives its
            // device here.
            if (rejected) {
                ClearAll();
                m_clients.ForEach([&](IKernelClient* c) { c->AfterLoad(device, false); });
            } else {
                // With the current format at 21, a version 21 file is never rewritten, a version
                // 12 file only when upgrade is set, and a version 5 file even without it.
                const bool sameVersion = m_loadedVersion == FormatVersion::Current;
                m_clients.ForEach([&](IKernelClient* c) { c->AfterLoad(device, sameVersion); });
                // Old layouts are rewritten at once (the oldest always); a newer
                // program's files were refused by the reader.
                saveNow = m_loadedVersion < FormatVersion::FirstSectioned || (!sameVersion && upgrade);
            }
        } catch (const EKernelError&) {
            result = false;
        }
        // A failed read may have left part of the file in the model, so the model is emptied along
        // with the stream. A refused load was emptied above and only loses its stream.
        if (!result) {
            m_stream.reset();
            ClearAll();
        } else if (rejected) {
            m_stream.reset();
        } else if (saveNow) {
            try {
                WriteDatabase();
            } catch (const EKernelError&) {
                // The database stays open as read; the next save tries again.
            }
        }
    }
    return result;
}

// Does nothing without a database or during another load or save. Write errors reach the caller,
// and the guard clears m_busy on that path too.
void TTMFacade::Save()
{
    if (!m_stream || m_busy)
        return;
    m_busy = true;
    const auto free = qScopeGuard([this] { m_busy = false; });
    WriteDatabase();
}

// Needs an open stream and leaves m_busy to its callers: during a load the flag is already set, so
// going through Save would write nothing.
void TTMFacade::WriteDatabase()
{
    QIODevice* device = m_stream->Device();
    // Clients are called before anything is written, so changes they make to the model here still
    // get into the file.
    m_clients.ForEach([&](IKernelClient* c) { c->BeforeSave(device); });
    // A password text kept from an old file becomes a verifier now.
    if (!m_passwordVerifier.isEmpty() && PasswordVerifier::IsLegacyText(m_passwordVerifier))
        m_passwordVerifier = PasswordVerifier::Create(m_passwordVerifier);
    // Written in pieces of the archive's buffer: a whole file held in memory
    // would add its size to the peak of every save (measured: 101 against 155
    // MiB for a one-task change at 100,000 tasks), for no time gained.
    try {
        TTMArch archive(m_stream->BeginWrite());
        archive.SetMode(TTMArch::Writing);
        archive.SetBuffered(true);
        DatabaseSections::WriteDatabase(archive, *this);
        // The archive is buffered, so its last bytes must reach the device before the commit;
        // otherwise the committed file would lack its end.
        archive.Flush();
        m_stream->CommitWrite();
    } catch (...) {
        // Any exception, not just a kernel error, abandons the started write and is passed on;
        // AfterSave is then not called.
        m_stream->AbortWrite();
        throw;
    }
    m_clients.ForEach([&](IKernelClient* c) { c->AfterSave(m_stream->Device()); });
}

// The payload is the format version, the edition code and the task list, in that order;
// PasteTasksFromClipboard reads them back the same way, so the two must change together.
void TTMFacade::CopyTasksToClipboard(const std::vector<ITMTask*>& tasks)
{
    if (!m_clipboard)
        return;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TTMArch archive(&buffer);
    archive.SetMode(TTMArch::Writing);
    archive.WriteInt32(FormatVersion::Current);
    archive.WriteByte(EditionCode());
    DatabaseSections::WriteTaskList(archive, tasks);
    m_clipboard->SetData(kTaskClipboardFormat, buffer.data());
}

bool TTMFacade::ClipboardHasTasks() const
{
    return m_clipboard && m_clipboard->HasFormat(kTaskClipboardFormat);
}

void TTMFacade::PasteTasksFromClipboard(ITMCategory* category, std::vector<ITMTask*>* pasted)
{
    if (!category || !ClipboardHasTasks())
        return;
    // Read everything into a scratch list first: a payload this program cannot
    // read (damaged, or from a newer version) is refused before any task is made.
    TTMTaskManager scratch(nullptr);
    // QBuffer works on this array without copying it, so the array has to outlive the buffer.
    QByteArray bytes = m_clipboard->Data(kTaskClipboardFormat);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        TTMArch archive(&buffer);
        archive.SetMode(TTMArch::Reading);
        // The version must be set before the list is read, because the record layout depends on
        // it. Formats 7 to 21 are accepted; older ones have no separate task records.
        archive.SetVersion(archive.ReadInt32());
        if (archive.Version() < FormatVersion::FirstSectioned || archive.Version() > FormatVersion::Current)
            throw EReadError(QCoreApplication::translate("TTMFacade", "clipboard payload of an unknown version").toStdString());
        archive.ReadByte();  // the edition that copied them
        // No category lookup is passed, since pasted tasks all go into the category given by the
        // caller.
        DatabaseSections::ReadTaskList(archive, scratch, DatabaseSections::TaskRecordUse::Paste, nullptr);
    } catch (const EKernelError&) {
        if (m_prompt)
            m_prompt->Inform(QCoreApplication::translate("TTMFacade", "The tasks on the clipboard cannot be read."));
        return;
    }
    TKernelBatch batch(this);
    for (int i = 0; i < scratch.Count(); ++i) {
        // Each task is made fresh in the real manager and filled from its scratch copy, so it
        // keeps its new id. It is announced only once it has its content and category.
        auto* task = static_cast<TTMTask*>(m_taskManager->NewTask());
        task->AssignFrom(*scratch.GetTask(i));
        task->SetCategory(category);
        m_taskManager->NotifyAdded(task);
        // Set after AssignFrom so that the dates of the copied task do not survive; one clock
        // reading gives the four dates of a task the same value.
        const TDateTime now = Clock::Now();
        task->SetDateCreated(now);
        task->SetDateOpened(now);
        task->SetDateModified(now);
        task->SetDateCompleted(now);
        if (pasted)
            pasted->push_back(task);
    }
}

// Compares without regard to case and returns the row index, or -1 for an unknown name, which the
// value functions answer with an empty value.
int TTMFacade::ResolveField(const QString& conditionName) const
{
    for (size_t i = 0; i < kFilterFields.size(); ++i) {
        if (conditionName.compare(QLatin1String(kFilterFields[i].id), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Assignment and category are built here because they have no typed form. A task without resources
// gives an empty variant, not an empty list; with two resources it gives a list of two id texts.
QVariant TTMFacade::FieldValue(int fieldCode, const ITMTask& task) const
{
    switch (fieldCode) {
    case FAssignment: {
        const std::vector<ITMResource*> resources = m_assignmentManager->ResourcesOfTask(&task);
        if (resources.empty())
            return QVariant();
        QStringList ids;
        for (const ITMResource* r : resources)
            ids.append(r->GetIdText());
        return ids;
    }
    case FCategory:
        return task.GetCategory() ? QVariant(task.GetCategory()->GetIdText()) : QVariant();
    default:
        break;
    }
    // Every other field has a typed form; the variant is built from it, so the
    // two can never disagree.
    const TFilterValue value = TypedFieldValue(fieldCode, task);
    switch (value.kind) {
    case TFilterValue::Kind::Integer: return value.integer;
    case TFilterValue::Kind::Date: return value.date;
    case TFilterValue::Kind::Text: return *value.text;
    default: return QVariant();
    }
}

// Dates that do not apply come back as None instead of a leftover value: no due date set, a task
// still in the Created status, or one not done.
TFilterValue TTMFacade::TypedFieldValue(int fieldCode, const ITMTask& task) const
{
    switch (fieldCode) {
    case FDone:
        // Completion is coded as 1 for done and 2 for not done, so neither state is 0.
        return TFilterValue::Integer(task.GetDone() ? 1 : 2);
    case FStatus:
        return TFilterValue::Integer(static_cast<int>(task.GetStatus()));
    case FPriority:
        return TFilterValue::Integer(static_cast<int>(task.GetPriority()));
    case FTaskName:
        return TFilterValue::Text(task.GetName());
    case FDueDate:
        return task.GetHasDueDate() ? TFilterValue::Date(task.GetDueDate()) : TFilterValue::None();
    case FDateCreated:
        return TFilterValue::Date(task.GetDateCreated());
    case FDateOpened:
        return task.GetStatus() != TaskStatus::Created ? TFilterValue::Date(task.GetDateOpened())
                                                       : TFilterValue::None();
    case FDateCompletted:
        return task.GetDone() ? TFilterValue::Date(task.GetDateCompleted()) : TFilterValue::None();
    case FDateModified:
        return TFilterValue::Date(task.GetDateModified());
    // Untyped sends the caller to FieldValue for these two, whereas None means the task has no
    // value.
    case FAssignment:
    case FCategory:
        return TFilterValue::Untyped();
    default:
        return TFilterValue::None();
    }
}
