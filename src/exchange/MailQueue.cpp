#include "exchange/MailQueue.h"

#include "exchange/PublishErrors.h"
#include "exchange/PublishUi.h"

#include <QFile>

namespace {

const char* const MissingHostText = "You need to fill SMTP Options (Tools->Options->SMTP), before sending email.";

QString SendErrorText(const QString& reason)
{
    return QStringLiteral("Error while trying to send email.\n(") + reason +
           QStringLiteral(")\nThe error can occur with failing internet connections or wrong SMTP "
                          "options(Tools->Options->SMTP).");
}

void RemoveAttachment(const TEMailMsgInfo& mail)
{
    if (!mail.AttachmentPath.isEmpty())
        QFile::remove(mail.AttachmentPath);
}

}  // namespace

TMailQueue::TMailQueue(ISmtpClient& client, IPublishUi& ui)
    : m_client(client)
    , m_ui(ui)
{
}

TMailQueue::~TMailQueue()
{
    Drop(m_mails);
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
    if (m_mails.empty() || m_sending || m_client.Connected())
        return false;
    if (settings.Host.trimmed().isEmpty()) {
        m_ui.Warning(QString::fromLatin1(MissingHostText));
        Drop(m_mails);
        return false;
    }
    m_sending = true;
    bool allSent = true;
    // The window keeps running while the batch goes out, and may queue more
    // mail (a reminder): that goes out as a batch of its own right after.
    while (allSent && !m_mails.empty()) {
        Batch batch = std::move(m_mails);
        m_mails.clear();
        allSent = SendBatch(batch, settings, sender);
    }
    m_sending = false;
    return allSent;
}

bool TMailQueue::SendBatch(Batch& batch, const TSmtpSettings& settings, const TMailSender& sender)
{
    m_ui.ShowStatus(QStringLiteral("Sending message..."));
    bool sent = true;
    try {
        TTransferCallbacks callbacks;
        callbacks.Status = [this](const QString& text) { Status(text); };
        callbacks.Idle = [this] { m_ui.ProcessEvents(); };
        m_client.Connect(settings, callbacks);
        while (!batch.empty()) {
            const TEMailMsgInfo& mail = *batch.back();
            m_client.Send(MailFormat::ComposeMail(mail, sender));
            RemoveAttachment(mail);
            batch.pop_back();
        }
        m_client.Disconnect();
    } catch (const std::exception& error) {
        sent = false;
        Drop(batch);
        if (m_client.Connected())
            m_client.Disconnect();
        const EPublishError* own = dynamic_cast<const EPublishError*>(&error);
        m_ui.Error(QStringLiteral("Error"), SendErrorText(own ? own->Message() : QString::fromUtf8(error.what())));
    }
    m_ui.ShowStatus(QString());
    return sent;
}

void TMailQueue::Drop(Batch& batch)
{
    for (const auto& mail : batch)
        RemoveAttachment(*mail);
    batch.clear();
}

void TMailQueue::Status(const QString& text)
{
    m_ui.ShowStatus(QStringLiteral("SMTP: ") + text);
    m_ui.ProcessEvents();
}
