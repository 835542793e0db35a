/*
 * Turns CSV records into new or updated tasks in two passes, so that a file can be refused before
 * the kernel is touched. While the stream is parsed, the callbacks collect the header's columns
 * and keep the later records in memory; then the header and the records are checked, which fills
 * the report and marks records to skip. If the report allows it, the second pass walks the same
 * records in file order and sets their fields on tasks. The passes have to agree: the readers that
 * judge a value in the check also read it when it is applied, and the position of the first id
 * column decides in both whether a record updates a task.
 */
#include "exchange/CSVImport.h"

#include "base/Clock.h"
#include "base/KernelErrors.h"
#include "base/TextLines.h"
#include "exchange/CSVColumns.h"
#include "exchange/CSVDate.h"
#include "exchange/CSVNumber.h"
#include "kernel/ITMCategory.h"
#include "kernel/Prompt.h"
#include "kernel/TMBase.h"
#include "kernel/TMKernel.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskManager.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <optional>

namespace {

// The kinds of value a column holds, each read its own way.
enum class ValueKind { Text, DateTime, Number, WholeNumber, Priority, Status, Boolean };

// Columns that end up as Text, among them ids, names, notes and unknown columns, are never
// reported as unreadable. A new column with a format of its own needs a case here, or a lenient
// import would use its fallback without a word in the report.
ValueKind KindOf(int column)
{
    switch (column) {
    case CSVColumn::DueDate:
    case CSVColumn::ReminderDateTime:
    case CSVColumn::DateCreated:
    case CSVColumn::DateOpened:
    case CSVColumn::DateModified:
    case CSVColumn::DateCompleted:
        return ValueKind::DateTime;
    case CSVColumn::EstimatedTime:
    case CSVColumn::ActualTime:
        return ValueKind::Number;
    case CSVColumn::Complete:
        return ValueKind::WholeNumber;
    case CSVColumn::Priority:
        return ValueKind::Priority;
    case CSVColumn::Status:
        return ValueKind::Status;
    case CSVColumn::Done:
    case CSVColumn::ReminderMsgBox:
        return ValueKind::Boolean;
    default:
        return ValueKind::Text;
    }
}

// A blank value means the same as an empty one: nothing given.
bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// "True" or "False" in any letter case ("TRUE" is what spreadsheets write).
std::optional<bool> ReadBoolean(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// toInt takes the whole text or nothing and fails outside the 32-bit range: " 40 " gives 40, while
// "40%", "12.5" and "3000000000" give no value.
std::optional<qint32> ReadWholeNumber(const QString& text)
{
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

// Why a value cannot be read and what a lenient import reads instead.
struct TUnreadable {
    QString reason;
    QString fallback;
};

// Judges one value without touching a task. The fallback is only a text for the report; the value
// itself comes from ApplyField or ApplyReminder, so a change in one place needs the same change in
// the other. Take "12.5" in the Complete column: ReadWholeNumber fails, the report says "Read as
// 0." and value_or(0) in ApplyField sets 0.
std::optional<TUnreadable> CheckValue(int column, const QString& text)
{
    if (IsBlank(text))
        return std::nullopt;  // nothing given: the column's default, as in our own files
    switch (KindOf(column)) {
    case ValueKind::DateTime: {
        QDate date;
        QTime time;
        if (CSVDate::Parse(text, &date, &time))
            return std::nullopt;
        return TUnreadable{QCoreApplication::translate("TCSVImport", "is not a date and time as yyyy-mm-dd hh:mm:ss"),
                           QCoreApplication::translate("TCSVImport", "Read as the time of the import.")};
    }
    case ValueKind::Number: {
        double value = 0;
        if (CSVNumber::Parse(text, &value))
            return std::nullopt;
        return TUnreadable{QCoreApplication::translate("TCSVImport", "is not a number"), QCoreApplication::translate("TCSVImport", "Read as 0.")};
    }
    case ValueKind::WholeNumber:
        if (ReadWholeNumber(text))
            return std::nullopt;
        return TUnreadable{QCoreApplication::translate("TCSVImport", "is not a whole number"), QCoreApplication::translate("TCSVImport", "Read as 0.")};
    case ValueKind::Priority:
        if (TaskCodes::PriorityFromToken(text))
            return std::nullopt;
        return TUnreadable{QCoreApplication::translate("TCSVImport", "is not a priority (%1)").arg(TaskCodes::PriorityTokens()),
                           QCoreApplication::translate("TCSVImport", "Read as %1.").arg(TaskCodes::Token(TaskPriority::Normal))};
    case ValueKind::Status:
        if (TaskCodes::StatusFromToken(text))
            return std::nullopt;
        return TUnreadable{QCoreApplication::translate("TCSVImport", "is not a status (%1)").arg(TaskCodes::StatusTokens()),
                           QCoreApplication::translate("TCSVImport", "Read as %1.").arg(TaskCodes::Token(TaskStatus::Created))};
    case ValueKind::Boolean:
        if (ReadBoolean(text))
            return std::nullopt;
        return TUnreadable{QCoreApplication::translate("TCSVImport", "is neither True nor False"), QCoreApplication::translate("TCSVImport", "Read as False.")};
    case ValueKind::Text:
        break;
    }
    return std::nullopt;
}

}  // namespace

// The parser gets this object as its callback while m_columns and the members declared after
// m_parser are not yet constructed; parsing itself starts in Import.
TCSVImport::TCSVImport(ITMTaskManager* manager, QIODevice* stream, Mode mode)
    : m_manager(manager)
    , m_stream(stream)
    , m_mode(mode)
    , m_parser(std::make_unique<TCSVParser>(stream, this))
{
}

TCSVImport::~TCSVImport() = default;

// Lets one object import more than once; the stream is not rewound. The id position must return to
// -1 because OnField accepts an id column only while it is negative, and the record number to 0
// because the next record is then taken as the header.
void TCSVImport::Reset()
{
    m_columns.clear();
    m_headerNames.clear();
    m_idField = -1;
    m_recordNumber = 0;
    m_records.clear();
    m_createdIds.clear();
    m_report.Clear();
}

bool TCSVImport::Import()
{
    if (!m_manager || !m_stream)
        return false;
    Reset();

    // A dry pass first: every record is read and checked before the kernel is
    // touched, so that a refused file leaves no task behind.
    m_parser->Parse();
    // The record number is still 0 when the input broke off before any record was announced; the
    // damage is then reported for record 1.
    if (m_parser->Truncated()) {
        m_report.Add({TCSVProblem::File, std::max(m_recordNumber, 1), QString(), QString(),
                      QCoreApplication::translate("TCSVImport", "is cut off: the file ends in the middle of it"), QString()});
    }
    // Must come before the record checks because it may clear the report. Once the file is known
    // to be damaged the records are not checked at all, since none of them will be applied.
    CheckHeader();
    if (!m_report.HasFileProblem()) {
        // File order matters: CheckRecord remembers the ids that records give to new tasks, and
        // later records are judged against them.
        for (TRecord& record : m_records)
            CheckRecord(record);
    }
    // Value and Record problems stop only a strict import; a File problem stops a lenient one too.
    if (m_report.HasFileProblem() || (m_mode == Mode::Strict && !m_report.IsEmpty())) {
        m_records.clear();
        return false;
    }
    ApplyRecords();
    m_records.clear();
    // Asked again because ApplyRecords adds a File problem when the kernel throws.
    return !m_report.HasFileProblem();
}

// Has to be called before the fields of its record, because OnField appends to the last entry of
// m_records. The header gets a number but no entry, so the first stored record has number 2.
void TCSVImport::OnNewRecord()
{
    ++m_recordNumber;
    if (m_recordNumber > 1)
        m_records.push_back(TRecord{m_recordNumber, {}, false, false});
}

void TCSVImport::OnField(const QString& text)
{
    if (m_recordNumber <= 1) {
        // A name this program does not know keeps its place so that the
        // columns after it line up.
        const CSVColumn::Code column = CSVColumn::FromHeaderName(text);
        // The size before the push is the position of this field. Only the first id column counts;
        // ApplyRecord passes over later ones.
        if (column == CSVColumn::Id && m_idField < 0)
            m_idField = static_cast<int>(m_columns.size());
        m_columns.push_back(column);
        m_headerNames.append(text);
        return;
    }
    TRecord& record = m_records.back();
    // Surplus fields are dropped, so a record never holds more fields than there are columns.
    // CheckRecord and ApplyRecord rely on this when they index m_columns by field position. With
    // 21 columns and 24 fields, the first 21 are kept, the 22nd reports the record and the last
    // two add nothing.
    if (record.fields.size() < static_cast<qsizetype>(m_columns.size())) {
        record.fields.append(text);
        return;
    }
    if (!record.tooLong) {
        record.tooLong = true;
        m_report.Add({TCSVProblem::File, record.number, QString(), QString(),
                      QCoreApplication::translate("TCSVImport", "has more fields than the header"), QString()});
    }
}

void TCSVImport::CheckHeader()
{
    // No problem is added here, so importing an empty file succeeds without creating a task.
    if (m_recordNumber == 0)
        return;  // an empty file: nothing to import
    // One known name is enough to accept the header.
    for (int column : m_columns) {
        if (column != CSVColumn::Unknown)
            return;
    }
    // Most likely a file without a header, or in an encoding that cannot be
    // told; whatever else went wrong follows from that.
    m_report.Clear();
    m_report.Add({TCSVProblem::File, 1, QString(), QString(),
                  QCoreApplication::translate("TCSVImport", "should be the header, but names no known column (id, name, priority, ...)"),
                  QString()});
}

// Nothing is created during the check, so an id that an earlier record will create has to be
// looked up in m_createdIds. If records 2 and 5 carry the same new id, record 2 creates the task
// and record 5 updates it, and record 5 may then lack a name field. A record too short to reach
// the id column, or whose id cannot be parsed, counts as new.
bool TCSVImport::UpdatesATask(const TRecord& record) const
{
    if (m_idField < 0 || m_idField >= record.fields.size())
        return false;
    QUuid id;
    if (!TTMBaseItem::ParseIdText(record.fields.at(m_idField), &id))
        return false;
    return m_createdIds.contains(id) || m_manager->FindById(record.fields.at(m_idField));
}

void TCSVImport::CheckRecord(TRecord& record)
{
    // A row that holds nothing (spreadsheets write ",,,," for empty rows) is
    // no record.
    if (std::all_of(record.fields.cbegin(), record.fields.cend(), &IsBlank)) {
        record.skipped = true;
        return;
    }

    // The name is the last one the record gives; a task it updates keeps its
    // own when the record gives none.
    bool hasName = false;
    bool nameBlank = false;
    // A header may hold several name columns. ApplyField sets them from left to right, so the last
    // one wins, and its blankness is what counts here.
    for (qsizetype i = 0; i < record.fields.size(); ++i) {
        if (m_columns[static_cast<size_t>(i)] == CSVColumn::Name) {
            hasName = true;
            nameBlank = IsBlank(record.fields.at(i));
        }
    }
    const bool updates = UpdatesATask(record);
    // An update may leave the name field out, but a name field that is present and blank is
    // refused for updates as well as for new tasks.
    if ((!updates && !hasName) || nameBlank) {
        record.skipped = true;
        m_report.Add({TCSVProblem::Record, record.number, QString(), QString(), QCoreApplication::translate("TCSVImport", "has no name"),
                      m_mode == Mode::Lenient ? QCoreApplication::translate("TCSVImport", "Skipped.") : QString()});
    }

    // Runs for a record without a name too, so that one import reports all of its problems.
    for (qsizetype i = 0; i < record.fields.size(); ++i) {
        const QString& text = record.fields.at(i);
        const std::optional<TUnreadable> unreadable = CheckValue(m_columns[static_cast<size_t>(i)], text);
        if (!unreadable)
            continue;
        // A skipped record reads nothing, so no fallback is named for it.
        const bool fallsBack = m_mode == Mode::Lenient && !record.skipped;
        m_report.Add({TCSVProblem::Value, record.number, m_headerNames.at(i), text, unreadable->reason,
                      fallsBack ? unreadable->fallback : QString()});
    }

    // A skipped record creates no task, so its id is not remembered: a later nameless record with
    // the same id must not pass as an update.
    QUuid id;
    if (!record.skipped && !updates && m_idField >= 0 && m_idField < record.fields.size() &&
        TTMBaseItem::ParseIdText(record.fields.at(m_idField), &id))
        m_createdIds.insert(id);
}

// Stops at the first kernel error, whose File problem makes Import return false.
void TCSVImport::ApplyRecords()
{
    TKernelBatch batch(m_manager->GetKernel());
    for (const TRecord& record : m_records) {
        if (record.skipped)
            continue;
        try {
            ApplyRecord(record);
        } catch (const EKernelError& error) {
            m_report.Add({TCSVProblem::File, record.number, QString(), QString(),
                          QCoreApplication::translate("TCSVImport", "cannot be imported: %1").arg(QString::fromUtf8(error.what())), QString()});
            return;
        }
    }
}

void TCSVImport::ApplyRecord(const TRecord& record)
{
    const QStringList& fields = record.fields;

    // The id decides the task before any field is applied, wherever the id
    // column stands: a record never writes into a task it then abandons.
    ITMTask* task = nullptr;
    if (m_idField >= 0 && m_idField < fields.size())
        task = m_manager->FindById(fields.at(m_idField));
    const bool isNew = task == nullptr;
    if (isNew)
        task = m_manager->NewTask();

    // Only fields the record really has are applied. In an update, a column missing from the file
    // or from a short record leaves the task's value alone, whereas a blank Complete field sets it
    // to 0.
    bool reminderRead = false;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int column = m_columns[static_cast<size_t>(i)];
        // Lets through only the first id column, and only for a new task; an existing task keeps
        // the id it was found by.
        if (column == CSVColumn::Id && (i != m_idField || !isNew))
            continue;
        ApplyField(*task, column, fields.at(i), isNew);
        reminderRead = reminderRead || (column == CSVColumn::ReminderDateTime && !IsBlank(fields.at(i)));
    }
    // Waits for the end of the loop because the modification date may stand in a column after the
    // reminder. The date is copied before RecomputeAlarm and put back afterwards.
    if (reminderRead) {
        // Arm the alarm of the reminder just read. That is bookkeeping, not an
        // edit: the modification date stays the one the record gave.
        const TDateTime modified = task->GetDateModified();
        task->RecomputeAlarm();
        task->SetDateModified(modified);
    }
    // Comes last, so that the task is announced with its fields already set.
    if (isNew)
        m_manager->NotifyAdded(task);
    else
        m_manager->NotifyChanged(task);
}

// The fallbacks serve blank values in both modes, and unreadable ones only in a lenient import,
// since a strict one has refused the file by then.
void TCSVImport::ApplyField(ITMTask& task, int column, const QString& text, bool isNew)
{
    switch (column) {
    case CSVColumn::Id:
        if (isNew)
            task.SetIdText(text);  // a text that is no id leaves the fresh one
        break;
    case CSVColumn::Name:
        task.SetName(text);
        break;
    case CSVColumn::Priority:
        task.SetPriority(TaskCodes::PriorityFromToken(text).value_or(TaskPriority::Normal));
        break;
    case CSVColumn::DueDate:
        // The flag tells whether there is a due date. A blank field clears it although a date is
        // still set; an unreadable one leaves it on, with the time of the import as the date.
        task.SetHasDueDate(!IsBlank(text));
        task.SetDueDate(CSVDate::ParseOrNow(text));
        break;
    case CSVColumn::EstimatedTime:
        task.SetEstimatedTime(CSVNumber::ParseOrZero(text));
        break;
    case CSVColumn::ActualTime:
        task.SetActualTime(CSVNumber::ParseOrZero(text));
        break;
    case CSVColumn::Done:
        task.SetDone(ReadBoolean(text).value_or(false));
        break;
    case CSVColumn::Category:
        ApplyCategory(task, text);
        break;
    case CSVColumn::ReminderDateTime:
        ApplyReminder(task, text);
        break;
    case CSVColumn::ReminderFile:
        task.SetReminderSound(text);
        break;
    case CSVColumn::Complete:
        task.SetComplete(ReadWholeNumber(text).value_or(0));
        break;
    case CSVColumn::Status:
        task.SetStatus(TaskCodes::StatusFromToken(text).value_or(TaskStatus::Created));
        break;
    case CSVColumn::ReminderMsgBox:
        task.SetReminderShowMessage(ReadBoolean(text).value_or(false));
        break;
    case CSVColumn::LinkFile:
        task.SetURL(text);
        break;
    case CSVColumn::Note:
        task.SetNotePlainText(TextLines::Split(text));
        break;
    case CSVColumn::NoteRtf:
        task.SetNoteRTFText(TextLines::Split(text));
        break;
    case CSVColumn::DateCreated:
        task.SetDateCreated(CSVDate::ParseOrNow(text));
        break;
    case CSVColumn::DateOpened:
        task.SetDateOpened(CSVDate::ParseOrNow(text));
        break;
    case CSVColumn::DateModified:
        task.SetDateModified(CSVDate::ParseOrNow(text));
        break;
    case CSVColumn::DateCompleted:
        task.SetDateCompleted(CSVDate::ParseOrNow(text));
        break;
    default:
        break;  // "daysLeft" is derived, unknown columns are skipped
    }
}

// An update therefore never moves a task from one category to another. Without a kernel or a
// category manager the task is imported without a category.
void TCSVImport::ApplyCategory(ITMTask& task, const QString& name)
{
    // A task that has its category keeps it; an empty name (a task that had
    // none) makes no nameless category.
    if (task.GetCategory() || name.isEmpty())
        return;
    ITMKernel* kernel = m_manager->GetKernel();
    ITMCategoryManager* categories = kernel ? kernel->CategoryManager() : nullptr;
    if (!categories)
        return;
    bool created = false;
    ITMCategory* category = categories->FindOrCreateByName(name, &created);
    if (!category)
        return;
    task.SetCategory(category);
    if (created)
        categories->NotifyAdded(category);
    else
        categories->NotifyChanged(category);
}

void TCSVImport::ApplyReminder(ITMTask& task, const QString& text)
{
    // Only switches the reminder off; its kind, date and time stay as they were.
    if (IsBlank(text)) {
        task.SetReminderOn(false);
        return;
    }
    QDate date;
    QTime time;
    if (!CSVDate::Parse(text, &date, &time)) {
        // One reading of the clock serves both parts. Two readings around midnight could pair the
        // old date with the new day's time.
        const TDateTime now = Clock::Now();
        date = DateUtil::ToQDate(now);
        time = DateUtil::ToQTime(now);
    }
    // The file only carries reminders at a fixed date and time.
    task.SetReminderKind(ReminderKind::At);
    task.SetReminderDate(DateUtil::FromQDate(date));
    task.SetReminderTime(DateUtil::EncodeTime(time.hour(), time.minute(), time.second(), time.msec()));
    // The alarm is not computed here; ApplyRecord does that once all fields are set.
    task.SetReminderOn(true);
}

// Imports in strict mode, the constructor's default, so a single unreadable value refuses the
// file. The report goes away with the importer, and the caller learns only true or false.
bool ImportTasksFromFile(ITMKernel* kernel, const QString& path)
{
    if (!kernel || !kernel->TaskManager() || path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool imported = false;
    {
        // The inner scope ends this batch before the user is told, so the message does not appear
        // while the batch is still open.
        TKernelBatch batch(kernel);
        TCSVImport importer(kernel->TaskManager(), &file);
        imported = importer.Import();
    }
    if (imported && kernel->Prompt())
        kernel->Prompt()->Inform(QCoreApplication::translate("TCSVImport", "Operation is successfully accomplished"));
    return imported;
}
