#include "exchange/CSVImport.h"

#include "exchange/CSVColumns.h"
#include "exchange/CSVDate.h"
#include "exchange/CSVNumber.h"
#include "kernel/Clock.h"
#include "kernel/ITMCategory.h"
#include "kernel/KernelErrors.h"
#include "kernel/Prompt.h"
#include "kernel/TMKernel.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskManager.h"
#include "kernel/TextLines.h"

#include <QFile>

namespace {

const QString kTrue = QStringLiteral("True");

// The position of a text among the six texts of a code, or the fallback.
quint8 CodeOf(const QString& text, QString (*textOf)(quint8), quint8 fallback)
{
    for (quint8 code = 0; code <= 5; ++code) {
        if (textOf(code) == text)
            return code;
    }
    return fallback;
}

qint32 IntegerOrZero(const QString& text)
{
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

TCSVImport::TCSVImport(ITMTaskManager* manager, QIODevice* stream)
    : m_manager(manager)
    , m_stream(stream)
    , m_parser(std::make_unique<TCSVParser>(stream, this))
{
}

TCSVImport::~TCSVImport() = default;

bool TCSVImport::Import()
{
    if (!m_manager || !m_stream)
        return false;
    m_headerSeen = false;
    m_columns.clear();
    m_idField = -1;
    m_recordPending = false;
    m_fields.clear();
    m_recordNumber = 0;
    m_errorText.clear();

    TKernelBatch batch(m_manager->GetKernel());
    try {
        m_parser->Parse();
        if (m_parser->Truncated()) {
            m_recordPending = false;
            m_errorText = QStringLiteral("The file ends in the middle of record %1.").arg(m_recordNumber);
            return false;
        }
        ApplyRecord();
        return true;
    } catch (const EKernelError& error) {
        m_recordPending = false;
        if (m_errorText.isEmpty())
            m_errorText = QString::fromUtf8(error.what());
        return false;
    }
}

void TCSVImport::OnNewRecord()
{
    ++m_recordNumber;
    if (!m_headerSeen) {
        m_headerSeen = true;
        m_columns.clear();
        m_idField = -1;
        return;
    }
    ApplyRecord();
    m_recordPending = true;
    m_fields.clear();
}

void TCSVImport::OnField(const QString& text)
{
    if (!m_headerSeen)
        return;
    if (!m_recordPending) {
        // Still the header: a name this program does not know keeps its place
        // so that the columns after it line up.
        const CSVColumn::Code column = CSVColumn::FromHeaderName(text);
        if (column == CSVColumn::Id && m_idField < 0)
            m_idField = static_cast<int>(m_columns.size());
        m_columns.push_back(column);
        return;
    }
    if (m_fields.size() >= static_cast<qsizetype>(m_columns.size())) {
        m_errorText = QStringLiteral("Record %1 has more fields than the header.").arg(m_recordNumber);
        throw EReadError(m_errorText.toStdString());
    }
    m_fields.append(text);
}

void TCSVImport::ApplyRecord()
{
    if (!m_recordPending)
        return;
    m_recordPending = false;

    // The id decides the task before any field is applied, wherever the id
    // column stands: a record never writes into a task it then abandons.
    ITMTask* task = nullptr;
    if (m_idField >= 0 && m_idField < m_fields.size())
        task = m_manager->FindById(m_fields.at(m_idField));
    const bool isNew = task == nullptr;
    if (isNew)
        task = m_manager->NewTask();

    bool reminderRead = false;
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const int column = m_columns[static_cast<size_t>(i)];
        if (column == CSVColumn::Id && (i != m_idField || !isNew))
            continue;
        ApplyField(*task, column, m_fields.at(i), isNew);
        reminderRead = reminderRead || (column == CSVColumn::ReminderDateTime && !m_fields.at(i).isEmpty());
    }
    if (reminderRead) {
        // Arm the alarm of the reminder just read. That is bookkeeping, not an
        // edit: the modification date stays the one the record gave.
        const TDateTime modified = task->GetDateModified();
        task->RecomputeAlarm();
        task->SetDateModified(modified);
    }
    if (isNew)
        m_manager->NotifyAdded(task);
    else
        m_manager->NotifyChanged(task);
}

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
        task.SetPriority(CodeOf(text, &PriorityText, TaskPriority::Normal));
        break;
    case CSVColumn::DueDate:
        task.SetHasDueDate(!text.isEmpty());
        task.SetDueDate(CSVDate::ParseOrNow(text));
        break;
    case CSVColumn::EstimatedTime:
        task.SetEstimatedTime(CSVNumber::ParseOrZero(text));
        break;
    case CSVColumn::ActualTime:
        task.SetActualTime(CSVNumber::ParseOrZero(text));
        break;
    case CSVColumn::Done:
        task.SetDone(text == kTrue);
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
        task.SetComplete(IntegerOrZero(text));
        break;
    case CSVColumn::Status:
        task.SetStatus(CodeOf(text, &StatusText, TaskStatus::Created));
        break;
    case CSVColumn::ReminderMsgBox:
        task.SetReminderShowMessage(text == kTrue);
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
    if (text.isEmpty()) {
        task.SetReminderOn(false);
        return;
    }
    QDate date;
    QTime time;
    if (!CSVDate::Parse(text, &date, &time)) {
        const TDateTime now = Clock::Now();
        date = DateUtil::ToQDate(now);
        time = DateUtil::ToQTime(now);
    }
    // The file only carries reminders at a fixed date and time.
    task.SetReminderKind(ReminderKind::At);
    task.SetReminderDate(DateUtil::FromQDate(date));
    task.SetReminderTime(DateUtil::EncodeTime(time.hour(), time.minute(), time.second(), time.msec()));
    task.SetReminderOn(true);
}

bool ImportTasksFromFile(ITMKernel* kernel, const QString& path)
{
    if (!kernel || !kernel->TaskManager() || path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool imported = false;
    {
        TKernelBatch batch(kernel);
        TCSVImport importer(kernel->TaskManager(), &file);
        imported = importer.Import();
    }
    if (imported && kernel->Prompt())
        kernel->Prompt()->Inform(QStringLiteral("Operation is successfully accomplished"));
    return imported;
}
