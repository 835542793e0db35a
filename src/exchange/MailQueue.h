// The queue of outgoing mail: mails are queued one by one and sent as a batch
// over one SMTP session, the last queued first; a failed batch is reported once
// and dropped.
#pragma once

#include "exchange/MailClient.h"
#include "exchange/MailMessage.h"

#include <memory>
#include <vector>

class IPublishUi;

class TMailQueue {
public:
    TMailQueue(ISmtpClient& client, IPublishUi& ui);
    // Attachments of mails that never went out are temporary files too.
    ~TMailQueue();
    TMailQueue(const TMailQueue&) = delete;
    TMailQueue& operator=(const TMailQueue&) = delete;

    void QueueMail(bool isHtml, const QString& recipients, const QString& attachmentPath, const QStringList& body,
                   const QString& subject);
    int Count() const { return static_cast<int>(m_mails.size()); }
    const TEMailMsgInfo& Item(int index) const { return *m_mails.at(static_cast<size_t>(index)); }

    // Sends everything queued; true when every mail went out. Does nothing
    // while a batch is already under way (a mail queued meanwhile goes out with
    // it), and nothing for an empty queue.
    bool SendQueuedMail(const TSmtpSettings& settings, const TMailSender& sender);

private:
    using Batch = std::vector<std::unique_ptr<TEMailMsgInfo>>;

    bool SendBatch(Batch& batch, const TSmtpSettings& settings, const TMailSender& sender);
    void Drop(Batch& batch);
    void Status(const QString& text);

    ISmtpClient& m_client;
    IPublishUi& m_ui;
    Batch m_mails;
    bool m_sending = false;
};
