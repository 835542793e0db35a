// Publishing of to-do lists and task mails: the per-resource to-do list mailed
// or put on the FTP server, the selected tasks mailed to the people assigned
// to them, and the reminder mail; with the mail and upload queues they share.
// Every operation returns once its transfers have started; they run on the
// transfer threads of the queues, and Idle says when all of them are over.
#pragma once

#include "exchange/FtpUploadQueue.h"
#include "exchange/MailQueue.h"
#include "transfer/FtpClient.h"
#include "transfer/SmtpClient.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class IPublishUi;
class ITMAssignmentManager;
class ITMResource;
class ITMTask;
class TTMApplicationPropManager;
class ITMKernel;

// Writes tasks as a CSV file at the path; false when it could not.
using TCsvWriter = std::function<bool(const std::vector<ITMTask*>& tasks, const QString& path)>;

// How the clients reach the network, beyond what the settings say.
struct TPublishOptions {
    QString SmtpLogFile;  // protocol logs; none when empty
    QString FtpLogFile;
    QString CaFile;  // certificates to trust instead of the system's
    int ConnectTimeoutMs = 20000;
    int ResponseTimeoutMs = 60000;
    QString TempFolder;  // where pages and attachments wait; the user's temporary folder when empty
};

// Replaces the placeholders of a subject template: the task ones from the task,
// or from the list's only task, and "%TaskCount%" from the list. Left to right
// in one pass, so a replacement is never searched again. Estimated and Actual
// Time are written in effortMode (a DurationMode), as the to-do page writes them.
void FillPlaceholders(QString& text, const ITMTask* task, const std::vector<ITMTask*>* tasks,
                      const ITMAssignmentManager* assignments, int effortMode);

class TPublisher : public QObject {
    Q_OBJECT
public:
    // Without clients of its own the publisher uses the libcurl ones.
    TPublisher(ITMKernel& kernel, TTMApplicationPropManager& settings, IPublishUi& ui,
               std::unique_ptr<ISmtpClient> smtp = nullptr, std::unique_ptr<IFtpClient> ftp = nullptr,
               QObject* parent = nullptr);
    // Stops the transfers under way and waits for their threads.
    ~TPublisher() override;

    void SetOptions(const TPublishOptions& options) { m_options = options; }
    const TPublishOptions& Options() const { return m_options; }
    void SetCsvWriter(TCsvWriter writer) { m_csvWriter = std::move(writer); }

    // Crew edition: each resource's open tasks as an HTML mail (with the CSV
    // attachment when chosen).
    void SendToDoListByMail(const std::vector<ITMResource*>& resources);
    // Crew edition: each resource's open tasks as a page on the FTP server, and
    // a mail with the link when chosen, once the pages are up.
    void PutToDoListOnFtp(const std::vector<ITMResource*>& resources);
    // Crew edition: the selected tasks, to each resource assigned to some of them.
    void SendTasksToAssignedResources(const std::vector<ITMTask*>& selected);

    // Every edition: a reminder fired for the task; mails it when it names addresses.
    void QueueReminderMail(const ITMTask& task);
    // The reminder pass is over: the queued reminder mails go out.
    void RemindersChecked() { SendQueuedMail(); }

    void FillPlaceholders(QString& text, const ITMTask* task, const std::vector<ITMTask*>* tasks) const;
    void QueueMail(bool isHtml, const QString& recipients, const QString& attachmentPath, const QStringList& body,
                   const QString& subject);
    // Each starts its queue's transfer; true when one started (see the queues).
    bool SendQueuedMail();
    void QueueUpload(const QString& localPath, const QString& remoteName);
    bool UploadQueued();

    // A mail or upload is under way, or mail waits for an upload to end.
    bool Busy() const { return m_mails.Busy() || m_uploads.Busy(); }
    // Stops every transfer under way (the window's Cancel); no link mail
    // follows a cancelled upload.
    void Cancel();

    const TMailQueue& Mails() const { return m_mails; }
    const TFtpUploadQueue& Uploads() const { return m_uploads; }

    // The resource's tasks by due date, then priority, then name; the done ones
    // left out when asked.
    std::vector<ITMTask*> CollectTasks(const ITMResource& resource, bool onlyOpen) const;
    // The page of the resource's open tasks, as mailed and put on the server;
    // none, and the user told so, when all its tasks are done.
    QStringList ToDoListPage(const ITMResource& resource) const;
    // A page's lines as its file holds them: UTF-8 with its byte-order mark
    // (the page names no character set), every line ended by CR LF.
    static QByteArray PageBytes(const QStringList& lines);
    // The resource's page name on the server, ".html" included.
    static QString RemoteName(const ITMResource& resource);
    // The web address of a page under the HTTP address of the settings.
    static QString PageLink(const QString& httpAddress, const QString& remoteName);

    TSmtpSettings SmtpSettings() const;
    TFtpSettings FtpSettings() const;
    TMailSender Sender() const;

signals:
    // Every transfer started so far is over.
    void Idle();

private:
    // A mail that tells a resource where its new page is.
    struct TNotice {
        QString page;  // the local file, until it is uploaded
        QString recipients;
        QString subject;
        QStringList body;
    };

    // The uploads are over: the link mails of the pages that went up go out.
    void MailNotices();
    void TransferFinished();
    // The page as lines; empty for no tasks.
    QStringList RenderPage(const std::vector<ITMTask*>& tasks, const QString& title) const;
    QStringList RenderToDoListPage(const ITMResource& resource, const std::vector<ITMTask*>& tasks) const;
    // The tasks in a new temporary CSV file; empty when it could not be written.
    QString WriteAttachment(const std::vector<ITMTask*>& tasks, const QString& resourceName);
    // The page in a new temporary HTML file; empty when it could not be written.
    QString WritePage(const QStringList& lines, const QString& resourceName);
    QString NewTempFile(const QString& extension) const;
    bool Allowed() const;
    void NoDataFor(const ITMResource& resource) const;

    ITMKernel& m_kernel;
    TTMApplicationPropManager& m_settings;
    IPublishUi& m_ui;
    // The clients outlive the queues, whose sessions use them.
    std::unique_ptr<ISmtpClient> m_smtp;
    std::unique_ptr<IFtpClient> m_ftp;
    TMailQueue m_mails;
    TFtpUploadQueue m_uploads;
    TPublishOptions m_options;
    TCsvWriter m_csvWriter;
    std::vector<TNotice> m_notices;
    bool m_noticesPending = false;  // SendNotify was set for the upload under way
};
