// The queue of outgoing mail: mails are queued one by one and sent as a batch
// over one SMTP session, the last queued first; a failed batch is reported once
// and dropped. The session runs on the transfer thread; the queue itself, the
// window it reports to and its signal stay on the thread that owns it.
#pragma once

#include "exchange/PublishWorker.h"
#include "transfer/MailMessage.h"
#include "transfer/SmtpClient.h"

#include <QObject>

#include <memory>
#include <vector>

class IPublishUi;

class TMailQueue : public QObject {
    Q_OBJECT
public:
    TMailQueue(ISmtpClient& client, IPublishUi& ui, QObject* parent = nullptr);
    // Stops a batch under way; attachments of mails that never went out are
    // temporary files too, and are removed.
    ~TMailQueue() override;

    void QueueMail(bool isHtml, const QString& recipients, const QString& attachmentPath, const QStringList& body,
                   const QString& subject);
    // The mails waiting for the next batch (not those of a batch under way).
    int Count() const { return static_cast<int>(m_mails.size()); }
    const TEMailMsgInfo& Item(int index) const { return *m_mails.at(static_cast<size_t>(index)); }

    // Starts sending everything queued and returns at once; true when a batch
    // started, and Finished follows. Nothing starts for an empty queue, while a
    // batch is under way (a mail queued meanwhile goes out in a batch of its
    // own right after it), or without a mail server (the user is told and the
    // queue is dropped).
    bool SendQueuedMail(const TSmtpSettings& settings, const TMailSender& sender);
    // From SendQueuedMail's start until Finished.
    bool Busy() const { return m_sending; }
    // Stops the batch under way: the mails not yet sent are dropped, and no
    // error is shown for them.
    void Cancel();

signals:
    // The batches are over: true when every mail went out.
    void Finished(bool allSent);

private:
    using Batch = std::vector<std::unique_ptr<TEMailMsgInfo>>;

    void StartBatch();
    void MailSent(int index);
    void BatchFinished(TTransferWorker::Outcome outcome, const QString& error);
    void Status(const QString& text);
    static void Drop(Batch& batch);

    ISmtpClient& m_client;
    IPublishUi& m_ui;
    Batch m_mails;
    Batch m_batch;  // the batch under way, in sending order
    TSmtpSettings m_settings;
    TMailSender m_sender;
    bool m_sending = false;
    bool m_cancelled = false;
    // Last, so that its session has stopped before anything above goes.
    TTransferWorker m_worker;
};
