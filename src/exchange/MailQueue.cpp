/*
 * Collects outgoing mails on the owner's thread and sends them in batches through a transfer
 * worker. Starting a batch moves the waiting mails from m_mails to m_batch, so mails queued
 * meanwhile wait apart; each is composed up front and the session gets the finished messages. The
 * worker's signals come back as MailSent and BatchFinished, which starts the next batch or ends
 * the run with Finished. m_sending covers the whole run, not one batch. The queue owns the
 * attachment files and deletes them once sent or dropped.
 */
#include "exchange/MailQueue.h"

#include "exchange/PublishUi.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

namespace {

const char* const MissingHostText =
    QT_TRANSLATE_NOOP("TMailQueue", "You need to fill SMTP Options (Tools->Options->SMTP), before sending email.");

QString SendErrorText(const QString& reason)
{
    return QCoreApplication::translate("TMailQueue", "Error while trying to send email.\n(") + reason +
           QCoreApplication::translate("TMailQueue", ")\nThe error can occur with failing internet connections or "
                                                     "wrong SMTP options(Tools->Options->SMTP).");
}

void RemoveAttachment(const TEMailMsgInfo& mail)
{
    if (!mail.AttachmentPath.isEmpty())
        QFile::remove(mail.AttachmentPath);
}

// One mail of a batch as the transfer thread gets it: the message, or why it
// could not be composed (the batch ends there, as if sending it had failed).
struct TOutgoingMail {
    TComposedMail Mail;
    QString Error;
};

}  // namespace

TMailQueue::TMailQueue(ISmtpClient& client, IPublishUi& ui, QObject* parent)
    : QObject(parent)
    , m_client(client)
    , m_ui(ui)
{
    connect(&m_worker, &TTransferWorker::Status, this, &TMailQueue::Status);
    connect(&m_worker, &TTransferWorker::ItemDone, this, &TMailQueue::MailSent);
    connect(&m_worker, &TTransferWorker::Finished, this, &TMailQueue::BatchFinished);
}

TMailQueue::~TMailQueue()
{
    // The session works on messages composed beforehand; it reads no file.
    Drop(m_mails);
    Drop(m_batch);
}

void TMailQueue::QueueMail(bool isHtml, const QString& recipients, const QString& attachmentPath,
                           const QStringList& body, const QString& subject)
{
    auto mail = std::make_unique<TEMailMsgInfo>();
    mail->Subject = subject;
    mail->Body = body;
    mail->Recipients = recipients;
    mail->IsHtml = isHtml;
    mail->AttachmentPath = attachmentPath;
    m_mails.push_back(std::move(mail));
}

bool TMailQueue::SendQueuedMail(const TSmtpSettings& settings, const TMailSender& sender)
{
    // A refusal during a run loses nothing: the mails stay in m_mails, and after a successful
    // batch BatchFinished sends them with the settings stored when the run began.
    if (m_mails.empty() || m_sending)
        return false;
    if (settings.Host.trimmed().isEmpty()) {
        m_ui.Warning(QCoreApplication::translate("TMailQueue", MissingHostText));
        Drop(m_mails);
        return false;
    }
    m_settings = settings;
    m_sender = sender;
    m_sending = true;
    m_cancelled = false;
    StartBatch();
    return true;
}

void TMailQueue::Cancel()
{
    if (!m_sending)
        return;
    // Kept apart from the worker's outcome: a session that was already through still reports Done,
    // and this flag then stops the next batch and makes Finished report false.
    m_cancelled = true;
    m_worker.Cancel();
}

void TMailQueue::StartBatch()
{
    m_batch = std::move(m_mails);
    m_mails.clear();
    // Queued A, B, C become C, B, A; the composed mails below keep this order, so index 0 in
    // MailSent means C.
    std::reverse(m_batch.begin(), m_batch.end());
    m_ui.ShowStatus(QCoreApplication::translate("TMailQueue", "Sending message..."));
    // Composed here, so that the transfer thread reads no file, clock or setting.
    std::vector<TOutgoingMail> mails(m_batch.size());
    for (size_t i = 0; i < m_batch.size(); ++i) {
        // A mail that cannot be composed must not stop the ones before it: its error travels with
        // it and ends the session when its turn comes.
        try {
            mails[i].Mail = MailFormat::ComposeMail(*m_batch[i], m_sender);
        } catch (const std::exception& error) {
            mails[i].Error = QString::fromUtf8(error.what());
        }
    }
    // One connection for the whole batch.
    m_worker.Start([client = &m_client, settings = m_settings, mails = std::move(mails)](
                       const TTransferCallbacks& callbacks) {
        RunClientSession(*client, settings, mails, callbacks,
                         [](ISmtpClient& smtp, const TOutgoingMail& mail) { smtp.Send(mail.Mail); });
    });
}

void TMailQueue::MailSent(int index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_batch.size())
        RemoveAttachment(*m_batch[static_cast<size_t>(index)]);
}

void TMailQueue::BatchFinished(TTransferWorker::Outcome outcome, const QString& error)
{
    // The mails sent are gone; the others are dropped with the batch.
    Drop(m_batch);
    if (outcome == TTransferWorker::Outcome::Failed)
        m_ui.Error(QCoreApplication::translate("TMailQueue", "Error"), SendErrorText(error));
    m_ui.ShowStatus(QString());
    const bool allSent = outcome == TTransferWorker::Outcome::Done;
    if (allSent && !m_cancelled && !m_mails.empty()) {
        StartBatch();
        return;
    }
    // Cleared before the signal, so that a slot may call SendQueuedMail at once.
    m_sending = false;
    emit Finished(allSent && !m_cancelled);
}

void TMailQueue::Drop(Batch& batch)
{
    // MailSent may have removed some of these files already; removing a missing file merely fails.
    for (const auto& mail : batch)
        RemoveAttachment(*mail);
    batch.clear();
}

void TMailQueue::Status(const QString& text)
{
    m_ui.ShowStatus(QStringLiteral("SMTP: ") + text);
}
