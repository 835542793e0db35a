/*
 * Turns tasks into CSV: a header record, then one record per task, with the quoted values in
 * column-code order. Each value is picked as text by ValueOf and then encoded and quoted by
 * AppendField. The two functions at the end open an ExportFile, hand its device to a TCSVExport
 * and commit only after all records were written. A failed write ends the export at once and comes
 * back as false.
 */
#include "exchange/CSVExport.h"

#include "base/TextCodec.h"
#include "exchange/CSVColumns.h"
#include "exchange/CSVDate.h"
#include "exchange/CSVNumber.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskManager.h"
#include "platform/ExportFile.h"

#include <QIODevice>

namespace {

QString BoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Only a reminder at a fixed date and time has a value the file can carry; a
// reminder set a time before the due date is left out.
bool HasFixedReminder(const ITMTask& task)
{
    return task.GetReminderOn() && task.GetReminderKind() == ReminderKind::At;
}

QString ReminderText(const ITMTask& task)
{
    // An empty text stands for no fixed reminder, whether it is off or of another kind.
    if (!HasFixedReminder(task))
        return QString();
    // The alarm takes the date of one field and the time of day of the other.
    return CSVDate::Format(DateUtil::ToQDate(DateUtil::DateOf(task.GetReminderDate())),
                           DateUtil::ToQTime(DateUtil::TimeOf(task.GetReminderTime())));
}

// Columns that don't apply give an empty text rather than being left out, so each record keeps the
// same number of fields as the header.
QString ValueOf(const ITMTask& task, int column)
{
    switch (column) {
    case CSVColumn::Id:
        return task.GetIdText();
    case CSVColumn::Name:
        return task.GetName();
    case CSVColumn::Priority:
        return TaskCodes::Token(task.GetPriority());
    case CSVColumn::DueDate:
        // The flag decides, not the stored date: a task without a due date gets an empty value
        // whatever GetDueDate holds.
        return task.GetHasDueDate() ? CSVDate::Format(task.GetDueDate()) : QString();
    case CSVColumn::EstimatedTime:
        return CSVNumber::Format(task.GetEstimatedTime());
    case CSVColumn::ActualTime:
        return CSVNumber::Format(task.GetActualTime());
    case CSVColumn::Done:
        return BoolText(task.GetDone());
    case CSVColumn::Category:
        return task.GetCategory() ? task.GetCategory()->GetName() : QString();
    case CSVColumn::ReminderDateTime:
        return ReminderText(task);
    case CSVColumn::ReminderFile:
        // Follows the same condition as the reminder's date, so a sound is never written without a
        // fixed reminder; the message box flag below is written regardless.
        return HasFixedReminder(task) ? task.GetReminderSound() : QString();
    case CSVColumn::Complete:
        return QString::number(task.GetComplete());
    case CSVColumn::DaysLeft:
        return task.DaysLeftText();
    case CSVColumn::Status:
        return TaskCodes::Token(task.GetStatus());
    case CSVColumn::ReminderMsgBox:
        return BoolText(task.GetReminderShowMessage());
    case CSVColumn::LinkFile:
        return task.GetURL();
    case CSVColumn::Note:
        return task.PlainNote();
    case CSVColumn::NoteRtf:
        return task.RtfNote();
    case CSVColumn::DateCreated:
        return CSVDate::Format(task.GetDateCreated());
    case CSVColumn::DateOpened:
        return CSVDate::Format(task.GetDateOpened());
    case CSVColumn::DateModified:
        return CSVDate::Format(task.GetDateModified());
    case CSVColumn::DateCompleted:
        return CSVDate::Format(task.GetDateCompleted());
    default:
        return QString();
    }
}

// Quoted, inner quotes doubled, followed by "," unless it ends the record.
void AppendField(QByteArray* record, const QString& value, bool last)
{
    // Quotes are doubled in the encoded bytes, before the enclosing pair is added, so that pair
    // stays single: a"b becomes "a""b". Commas and line breaks need no escape inside the quotes.
    QByteArray bytes = TextCodec::Encode(value);
    bytes.replace('"', QByteArrayLiteral("\"\""));
    record->append('"');
    record->append(bytes);
    record->append('"');
    // A record ends with CR alone; the parser takes CR or LF as the end of a record.
    record->append(last ? '\r' : ',');
}

}  // namespace

TCSVExport::TCSVExport(ITMTaskManager* manager, QIODevice* stream)
    : m_manager(manager)
    , m_stream(stream)
{
}

QByteArray TCSVExport::Header()
{
    QByteArray record;
    // The header takes the same path as the data, so names and values share one order and one
    // quoting. Column 20 is the last and gets the CR.
    for (int column = 0; column < CSVColumn::Count; ++column)
        AppendField(&record, CSVColumn::HeaderName(column), column == CSVColumn::Count - 1);
    return record;
}

QByteArray TCSVExport::Record(const ITMTask& task)
{
    QByteArray record;
    for (int column = 0; column < CSVColumn::Count; ++column)
        AppendField(&record, ValueOf(task, column), column == CSVColumn::Count - 1);
    return record;
}

bool TCSVExport::Write(const QByteArray& bytes)
{
    // A short write counts as failure just like the -1 of a device error.
    return m_stream->write(bytes) == bytes.size();
}

bool TCSVExport::ExportTasks(const std::vector<ITMTask*>* tasks)
{
    if (!m_manager || !m_stream)
        return false;
    if (!Write(Header()))
        return false;
    // A null list means every task of the manager, while an empty list means none and leaves just
    // the header. Null entries in a given list are skipped.
    if (tasks) {
        for (const ITMTask* task : *tasks) {
            if (task && !Write(Record(*task)))
                return false;
        }
        return true;
    }
    for (int i = 0; i < m_manager->Count(); ++i) {
        if (!Write(Record(*m_manager->GetTask(i))))
            return false;
    }
    return true;
}

namespace {

bool Refused(QString* error, const QString& why)
{
    // Callers that don't want the reason pass null; the result is false either way, so it can be
    // returned directly.
    if (error)
        *error = why;
    return false;
}

// Through ExportFile: a failed export never leaves half a file behind, and
// never lands on a database.
bool WriteFile(const QString& path, ITMTaskManager* manager, const std::vector<ITMTask*>* tasks, QString* error)
{
    // This refusal leaves the error text untouched; only failures of opening, writing or
    // committing fill it in.
    if (!manager || path.isEmpty())
        return false;
    ExportFile file(path);
    if (!file.Open())
        return Refused(error, file.ErrorString());
    TCSVExport exporter(manager, file.Device());
    // The order matters: when a record fails, the short-circuit skips Commit.
    if (!exporter.ExportTasks(tasks) || !file.Commit())
        return Refused(error, file.ErrorString());
    return true;
}

}  // namespace

bool ExportTaskListToFile(const std::vector<ITMTask*>& tasks, const QString& path)
{
    // The first task supplies the manager, so it must not be null, although later entries may be.
    // An empty list is refused here before a file is opened.
    if (tasks.empty() || !tasks.front())
        return false;
    return WriteFile(path, tasks.front()->GetManager(), &tasks, nullptr);
}

bool ExportAllTasksToFile(ITMTaskManager* manager, const QString& path, QString* error)
{
    // The null list selects all tasks; a manager without any still produces a file with the header
    // record.
    return WriteFile(path, manager, nullptr, error);
}
