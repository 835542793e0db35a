/*
 * Turns tasks into HTML pages, CSV attachments and plain-text mails and hands them to a mail queue
 * and an upload queue that work in the background. The sending methods go resource by resource:
 * collect and sort its tasks, render them, queue the result, then start the queue once for all.
 * Notices about uploaded pages wait in m_notices until the upload run ends; MailNotices then mails
 * those whose page has left the upload queue. Temporary files pass to the queues, which delete
 * them. Connection settings are copied when a run is requested.
 */
#include "exchange/Publisher.h"

#include "base/DateTexts.h"
#include "base/FormatDuration.h"
#include "exchange/CSVExport.h"
#include "exchange/PublishUi.h"
#include "exchange/TaskToHTML.h"
#include "kernel/ITMCategory.h"
#include "kernel/ITMResource.h"
#include "kernel/TMKernel.h"
#include "kernel/TMTask.h"
#include "persistence/EffortTexts.h"
#include "persistence/TMApplicationPropManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
#include <set>

namespace {

// What a placeholder's text may depend on besides the task.
struct TPlaceholderContext {
    const ITMAssignmentManager* assignments;
    int effortMode;  // the form of Estimated and Actual Time (the RoundEA option)
};

using TaskText = QString (*)(const ITMTask&, const TPlaceholderContext&);

struct TPlaceholder {
    const char* name;
    TaskText text;
};

QString DoneText(const ITMTask& task)
{
    return task.GetDone() ? QCoreApplication::translate("TPublisher", "Complete") : QCoreApplication::translate("TPublisher", "Uncomplete");
}

// Each name ends in "%", so none is the start of another and the order of the entries does not
// matter: "%TaskDueDateTime%" does not match "%TaskDueDate%".
const TPlaceholder TaskPlaceholders[] = {
    {"%TaskName%", [](const ITMTask& t, const TPlaceholderContext&) { return t.GetName(); }},
    {"%TaskPriority%", [](const ITMTask& t, const TPlaceholderContext&) { return t.PriorityStr(); }},
    {"%CategoryName%",
     [](const ITMTask& t, const TPlaceholderContext&) { return t.GetCategory() ? t.GetCategory()->GetName() : QString(); }},
    {"%TaskStatus%", [](const ITMTask& t, const TPlaceholderContext&) { return t.StatusStr(); }},
    {"%TaskComplete%", [](const ITMTask& t, const TPlaceholderContext&) { return t.CompleteText(); }},
    {"%TaskEstimatedTime%",
     [](const ITMTask& t, const TPlaceholderContext& c) { return FormatDuration(c.effortMode, t.GetEstimatedTime()); }},
    {"%TaskActualTime%",
     [](const ITMTask& t, const TPlaceholderContext& c) { return FormatDuration(c.effortMode, t.GetActualTime()); }},
    {"%TaskDueDate%",
     [](const ITMTask& t, const TPlaceholderContext&) {
         return t.GetHasDueDate() ? DateTexts::ShortDate(t.GetDueDate()) : QString();
     }},
    {"%TaskDueDateTime%", [](const ITMTask& t, const TPlaceholderContext&) { return t.DueDateText(); }},
    {"%TaskReminderTime%", [](const ITMTask& t, const TPlaceholderContext&) { return t.ReminderTimeText(); }},
    {"%TaskAssignments%",
     [](const ITMTask& t, const TPlaceholderContext& c) {
         return c.assignments ? c.assignments->AssignedNames(&t) : t.AssignedNamesText();
     }},
    {"%TaskDateCreated%", [](const ITMTask& t, const TPlaceholderContext&) { return t.DateCreatedText(); }},
    {"%TaskDateOpened%", [](const ITMTask& t, const TPlaceholderContext&) { return t.DateOpenedText(); }},
    {"%TaskDateCompleted%", [](const ITMTask& t, const TPlaceholderContext&) { return t.DateCompletedText(); }},
    {"%TaskDateModified%", [](const ITMTask& t, const TPlaceholderContext&) { return t.DateModifiedText(); }},
    {"%TaskDaysLeft%", [](const ITMTask& t, const TPlaceholderContext&) { return t.DaysLeftText(); }},
    {"%TaskTimeLeft%", [](const ITMTask& t, const TPlaceholderContext&) { return t.TimeLeftText(); }},
    {"%TaskDone%", [](const ITMTask& t, const TPlaceholderContext&) { return DoneText(t); }},
};

const char* const TaskCountPlaceholder = "%TaskCount%";

QString ToDoListTitle(const QString& name)
{
    return QCoreApplication::translate("TPublisher", "To Do List for '%1'").arg(name);
}

// The resource name inside the page's markup: a name is typed by whoever edits
// the resource, and the page may be published on a web server.
QString MarkupName(const QString& name)
{
    return name.isEmpty() ? name : TTaskToHTML::HtmlEscape(name);
}

bool WriteLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = TPublisher::PageBytes(lines);
    // QFile buffers what it is given, so a full disk may show up only in flush; a short write
    // counts as a failure too.
    return file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace

// Scans the text once from left to right and builds a new one, so inserted text is not searched
// again: a task named "%TaskCount%" keeps that name. Placeholders that cannot be filled stay as
// typed.
void FillPlaceholders(QString& text, const ITMTask* task, const std::vector<ITMTask*>* tasks,
                      const ITMAssignmentManager* assignments, int effortMode)
{
    const TPlaceholderContext context{assignments, effortMode};
    // A list of one stands in for a missing task. With more, the task placeholders stay and the
    // count is filled: three tasks turn "%TaskCount% of %TaskName%" into "3 of %TaskName%".
    if (!task && tasks && tasks->size() == 1)
        task = tasks->front();
    if (!task && !tasks)
        return;
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (text.at(i) == QLatin1Char('%')) {
            if (task) {
                for (const TPlaceholder& placeholder : TaskPlaceholders) {
                    const QLatin1String name(placeholder.name);
                    if (QStringView(text).mid(i).startsWith(name)) {
                        result += placeholder.text(*task, context);
                        i += name.size();
                        replaced = true;
                        break;
                    }
                }
            }
            const QLatin1String count(TaskCountPlaceholder);
            if (!replaced && tasks && QStringView(text).mid(i).startsWith(count)) {
                result += QString::number(tasks->size());
                i += count.size();
                replaced = true;
            }
        }
        // A "%" that starts no known name is copied alone and the search goes on right behind it,
        // so "50%%TaskName%" still gets its name.
        if (!replaced)
            result += text.at(i++);
    }
    text = result;
}

TPublisher::TPublisher(ITMKernel& kernel, TTMApplicationPropManager& settings, IPublishUi& ui,
                       std::unique_ptr<ISmtpClient> smtp, std::unique_ptr<IFtpClient> ftp, QObject* parent)
    : QObject(parent)
    , m_kernel(kernel)
    , m_settings(settings)
    , m_ui(ui)
    , m_smtp(smtp ? std::move(smtp) : NewSmtpClient())
    , m_ftp(ftp ? std::move(ftp) : NewFtpClient())
    , m_mails(*m_smtp, ui)
    , m_uploads(*m_ftp, ui)
    , m_csvWriter(&ExportTaskListToFile)
{
    // The link mails first, so that Idle comes only after the mail they start.
    connect(&m_uploads, &TFtpUploadQueue::Finished, this, &TPublisher::MailNotices);
    connect(&m_uploads, &TFtpUploadQueue::Finished, this, &TPublisher::TransferFinished);
    connect(&m_mails, &TMailQueue::Finished, this, &TPublisher::TransferFinished);
}

// The queues stop their sessions as they go; the clients, which disconnect as
// they go, are destroyed after them.
TPublisher::~TPublisher() = default;

void TPublisher::SendToDoListByMail(const std::vector<ITMResource*>& resources)
{
    if (!Allowed() || resources.empty())
        return;
    for (ITMResource* resource : resources) {
        const std::vector<ITMTask*> tasks = CollectTasks(*resource, true);
        if (tasks.empty()) {
            NoDataFor(*resource);
            continue;
        }
        const QStringList page = RenderToDoListPage(*resource, tasks);
        // An empty path means no attachment, either because the option is off or because writing
        // failed; the mail goes in both cases.
        const QString attachment = m_settings.AttachCSV() ? WriteAttachment(tasks, resource->GetName()) : QString();
        QueueMail(true, resource->GetEMail(), attachment, page, ToDoListTitle(resource->GetName()));
    }
    SendQueuedMail();
}

void TPublisher::PutToDoListOnFtp(const std::vector<ITMResource*>& resources)
{
    if (!Allowed() || resources.empty())
        return;
    const bool notify = m_settings.FtpSendNotify();
    for (ITMResource* resource : resources) {
        const QStringList lines = ToDoListPage(*resource);
        if (lines.isEmpty())
            continue;
        const QString page = WritePage(lines, resource->GetName());
        if (page.isEmpty())
            continue;
        const QString remoteName = RemoteName(*resource);
        QueueUpload(page, remoteName);
        if (notify) {
            // The local page path is the key by which MailNotices later finds out whether this
            // page was stored.
            m_notices.push_back({page, resource->GetEMail(),
                                 QCoreApplication::translate("TPublisher", "To Do List for '%1' has been updated").arg(resource->GetName()),
                                 {QCoreApplication::translate("TPublisher", "Click to link below for view your new to do list:"),
                                  PageLink(m_settings.FtpHttpAddress(), remoteName)}});
        }
    }
    // Combined with the old value: a call without notices must not cancel those of an earlier call
    // whose upload is still running.
    m_noticesPending = m_noticesPending || notify;
    // The result is ignored because false can also mean that an upload is already under way; Busy
    // tells the two cases apart. The new pages then follow in a session of their own once that
    // upload succeeds.
    UploadQueued();
    // With nothing to upload the mail goes at once; else when the upload ends.
    if (!m_uploads.Busy())
        MailNotices();
}

void TPublisher::SendTasksToAssignedResources(const std::vector<ITMTask*>& selected)
{
    if (!Allowed() || selected.empty())
        return;
    const std::vector<ITMResource*> resources = m_kernel.AssignmentManager()->ResourcesOfTasks(selected);
    QString subject = selected.size() == 1 ? m_settings.EMailSubjectTask() : m_settings.EMailSubjectTaskList();
    // No task is passed, so a selection of one fills the task placeholders too. The subject is
    // made once for all mails: "%TaskCount%" is the size of the selection, not the resource's
    // share.
    FillPlaceholders(subject, nullptr, &selected);
    const std::set<const ITMTask*> chosen(selected.begin(), selected.end());
    for (ITMResource* resource : resources) {
        std::vector<ITMTask*> tasks = CollectTasks(*resource, false);
        std::erase_if(tasks, [&](const ITMTask* task) { return !chosen.count(task); });
        if (tasks.empty())
            continue;
        const QStringList page = RenderPage(tasks, QCoreApplication::translate("TPublisher", "Tasks Info"));
        const QString attachment = m_settings.AttachCSV() ? WriteAttachment(tasks, resource->GetName()) : QString();
        QueueMail(true, resource->GetEMail(), attachment, page, subject);
    }
    SendQueuedMail();
}

// Queues without sending: the caller starts the mail with SendQueuedMail. A task without a
// reminder address is passed over quietly.
void TPublisher::QueueReminderMail(const ITMTask& task)
{
    if (task.GetReminderEMail().trimmed().isEmpty())
        return;
    QueueMail(false, task.GetReminderEMail(), QString(), task.NotePlainText(),
              QCoreApplication::translate("TPublisher", "Task '%1' coming soon").arg(task.GetName()));
}

// Adds the kernel's assignments and the user's form of durations. The leading "::" is needed,
// since inside the class this member hides the free function of the same name.
void TPublisher::FillPlaceholders(QString& text, const ITMTask* task, const std::vector<ITMTask*>* tasks) const
{
    ::FillPlaceholders(text, task, tasks, m_kernel.AssignmentManager(), EffortTexts::Mode(m_settings));
}

void TPublisher::QueueMail(bool isHtml, const QString& recipients, const QString& attachmentPath,
                           const QStringList& body, const QString& subject)
{
    m_mails.QueueMail(isHtml, recipients, attachmentPath, body, subject);
}

bool TPublisher::SendQueuedMail()
{
    // Both values are built afresh at each call, but a run under way keeps the copies it started
    // with.
    return m_mails.SendQueuedMail(SmtpSettings(), Sender());
}

void TPublisher::QueueUpload(const QString& localPath, const QString& remoteName)
{
    m_uploads.QueueUpload(localPath, remoteName);
}

bool TPublisher::UploadQueued()
{
    return m_uploads.UploadQueued(FtpSettings());
}

void TPublisher::Cancel()
{
    // The notices go first: the cancelled upload still ends with Finished, which calls
    // MailNotices, and that must find nothing to mail.
    m_notices.clear();
    m_noticesPending = false;
    m_uploads.Cancel();
    m_mails.Cancel();
}

void TPublisher::MailNotices()
{
    if (!m_noticesPending)
        return;
    m_noticesPending = false;
    const std::vector<TNotice> notices = std::move(m_notices);
    // The content of a moved-from vector is unspecified; it must be empty, or the next run could
    // announce these pages again.
    m_notices.clear();
    // Nobody is told that a page was updated while it still waits for upload.
    for (const TNotice& notice : notices) {
        // A page leaves the upload queue once it is stored, so one still listed failed or was not
        // reached. Of three pages with the second failing, the first alone is announced.
        if (!m_uploads.Queue().Contains(notice.page))
            QueueMail(false, notice.recipients, QString(), notice.body, notice.subject);
    }
    SendQueuedMail();
}

void TPublisher::TransferFinished()
{
    // A queue clears its busy flag before it emits Finished, so the one that just ended no longer
    // reports itself busy; the other may still be at work.
    if (!Busy())
        emit Idle();
}

std::vector<ITMTask*> TPublisher::CollectTasks(const ITMResource& resource, bool onlyOpen) const
{
    std::vector<ITMTask*> tasks = m_kernel.AssignmentManager()->TasksOfResource(&resource, onlyOpen);
    // Earliest due first, then the lower priority value, then the name regardless of case: of two
    // tasks due at the same moment with priorities 1 and 2, the one with 1 comes first. The stable
    // sort leaves full ties in the order the assignment manager gave.
    std::stable_sort(tasks.begin(), tasks.end(), [](const ITMTask* a, const ITMTask* b) {
        if (a->GetDueDate() != b->GetDueDate())
            return a->GetDueDate() < b->GetDueDate();
        if (a->GetPriority() != b->GetPriority())
            return a->GetPriority() < b->GetPriority();
        return QString::compare(a->GetName(), b->GetName(), Qt::CaseInsensitive) < 0;
    });
    return tasks;
}

QStringList TPublisher::ToDoListPage(const ITMResource& resource) const
{
    const std::vector<ITMTask*> tasks = CollectTasks(resource, true);
    if (tasks.empty()) {
        NoDataFor(resource);
        return {};
    }
    return RenderToDoListPage(resource, tasks);
}

QByteArray TPublisher::PageBytes(const QStringList& lines)
{
    // The UTF-8 byte order mark lets a reader recognise the encoding. Each line, the last too,
    // ends in CR LF: one line "a" gives 3 + 1 + 2 = 6 bytes.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

QString TPublisher::RemoteName(const ITMResource& resource)
{
    QString name = resource.GetFtpFileName();
    if (name.isEmpty()) {
        // Made from the resource's name, which is free text: "Sales (EU)" becomes
        // "Sales__EU_.html".
        name = resource.GetName();
        for (QChar& c : name) {
            if (QStringLiteral(" .,<>\\/)(").contains(c))
                c = QLatin1Char('_');
        }
    } else {
        // A file name, not a path: a separator or control character would place
        // the page elsewhere on the server or break the command that stores it.
        for (QChar& c : name) {
            // Blanks and dots stay here, unlike in a name made from the resource: "my list/1.0"
            // becomes "my list_1.0.html".
            if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
                c = QLatin1Char('_');
        }
    }
    return name + QStringLiteral(".html");
}

QString TPublisher::PageLink(const QString& httpAddress, const QString& remoteName)
{
    QString link = httpAddress;
    // One slash separates address and name, added when missing. Without an address the link is the
    // bare file name. A page "my list#1.html" ends up as "my%20list%231.html".
    if (!link.isEmpty() && !link.endsWith(QLatin1Char('/')))
        link += QLatin1Char('/');
    // Escaped, so that a name with a blank or a "#" stays one working link.
    return link + QString::fromLatin1(QUrl::toPercentEncoding(remoteName, "!$&'()*+,;=:@"));
}

TSmtpSettings TPublisher::SmtpSettings() const
{
    TSmtpSettings smtp;
    smtp.Host = m_settings.SmtpHost();
    smtp.Port = m_settings.SmtpPort();
    smtp.Authenticate = m_settings.SmtpType() == 1;
    smtp.User = m_settings.SmtpUser();
    smtp.Password = m_settings.SmtpPassword();
    smtp.CaFile = m_options.CaFile;
    smtp.ConnectTimeoutMs = m_options.ConnectTimeoutMs;
    smtp.ResponseTimeoutMs = m_options.ResponseTimeoutMs;
    smtp.LogFile = m_options.SmtpLogFile;
    return smtp;
}

TFtpSettings TPublisher::FtpSettings() const
{
    TFtpSettings ftp;
    ftp.Host = m_settings.FtpHost();
    ftp.User = m_settings.FtpUser();
    ftp.Password = m_settings.FtpPassword();
    ftp.Outdir = m_settings.FtpOutdir();
    // Without the proxy option the Proxy part keeps its defaults, even if the settings still hold
    // a proxy host.
    if (m_settings.FtpProxyUsing()) {
        ftp.Proxy.Host = m_settings.FtpProxyHost();
        ftp.Proxy.Port = m_settings.FtpProxyPort();
        ftp.Proxy.User = m_settings.FtpProxyUser();
        ftp.Proxy.Password = m_settings.FtpProxyPassword();
        ftp.Proxy.Type = m_settings.FtpProxyType();
    }
    ftp.CaFile = m_options.CaFile;
    ftp.ConnectTimeoutMs = m_options.ConnectTimeoutMs;
    ftp.ResponseTimeoutMs = m_options.ResponseTimeoutMs;
    ftp.LogFile = m_options.FtpLogFile;
    return ftp;
}

TMailSender TPublisher::Sender() const
{
    return {m_settings.SmtpSenderName(), m_settings.SmtpSenderEMail()};
}

// The title is passed on as given, so a caller must escape user text in it first, as
// RenderToDoListPage does with MarkupName.
QStringList TPublisher::RenderPage(const std::vector<ITMTask*>& tasks, const QString& title) const
{
    QStringList lines;
    TTaskToHTML(m_settings.TaskColumnList(), m_kernel.AssignmentManager(), EffortTexts::Mode(m_settings))
        .RenderPage(lines, tasks, title);
    return lines;
}

QStringList TPublisher::RenderToDoListPage(const ITMResource& resource, const std::vector<ITMTask*>& tasks) const
{
    return RenderPage(tasks, ToDoListTitle(MarkupName(resource.GetName())));
}

QString TPublisher::WriteAttachment(const std::vector<ITMTask*>& tasks, const QString& resourceName)
{
    const QString path = NewTempFile(QStringLiteral(".csv"));
    if (!path.isEmpty() && m_csvWriter && m_csvWriter(tasks, path))
        return path;
    // Nobody owns the file until its path is returned, so a failed or half-written one must be
    // removed here.
    if (!path.isEmpty())
        QFile::remove(path);
    m_ui.Warning(QCoreApplication::translate("TPublisher", "The CSV attachment for '%1' could not be written; the mail goes without it.")
                     .arg(resourceName));
    return QString();
}

QString TPublisher::WritePage(const QStringList& lines, const QString& resourceName)
{
    const QString path = NewTempFile(QStringLiteral(".html"));
    if (!path.isEmpty() && WriteLines(path, lines))
        return path;
    if (!path.isEmpty())
        QFile::remove(path);
    m_ui.Error(QCoreApplication::translate("TPublisher", "Error"),
               QCoreApplication::translate("TPublisher", "The to-do list page of '%1' could not be written to the temporary folder.").arg(resourceName));
    // The empty path makes PutToDoListOnFtp skip this resource: without a page there is nothing to
    // upload, whereas a mail can go without its attachment.
    return QString();
}

QString TPublisher::NewTempFile(const QString& extension) const
{
    const QString folder = m_options.TempFolder.isEmpty() ? QDir::tempPath() : m_options.TempFolder;
    // Qt replaces the X's with characters that make the name unique, and opening creates the file,
    // which reserves that name.
    QTemporaryFile file(folder + QStringLiteral("/tarvo-XXXXXX") + extension);
    // Without this the file would vanish when the object goes at the end of the method; the caller
    // fills it by path and must remove it or pass it to a queue.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    return file.fileName();
}

bool TPublisher::Allowed() const
{
    return m_settings.IsTeamEdition();
}

void TPublisher::NoDataFor(const ITMResource& resource) const
{
    m_ui.Information(
        QCoreApplication::translate("TPublisher", "No data to send for resource '%1',all task have been completed.").arg(resource.GetName()));
}
