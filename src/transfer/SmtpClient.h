// The SMTP client behind the mail queue: a small interface, so the queue can be
// tested with a stand-in, and the real client made by NewSmtpClient (STARTTLS
// whenever the server offers it, certificates checked, bounded waits). A
// session runs on the transfer thread from Connect to Disconnect; the queue
// touches the client only there.
#pragma once

#include "transfer/MailMessage.h"
#include "transfer/TransferCallbacks.h"

#include <QString>

#include <memory>

struct TSmtpSettings {
    QString Host;
    qint32 Port = 25;
    bool Authenticate = false;  // log in with User and Password
    QString User;
    QString Password;
    // Certificates to trust instead of the system's (a company or test CA).
    QString CaFile;
    int ConnectTimeoutMs = 20000;
    // Longest wait for a server reply or for progress of the data.
    int ResponseTimeoutMs = 60000;
    // The protocol log ("smtp.log"); none when empty.
    QString LogFile;
};

class ISmtpClient {
public:
    virtual ~ISmtpClient() = default;
    // From Connect until Disconnect: one batch of mails is under way.
    virtual bool Connected() const = 0;
    // Starts a session; raises EPublishError when the settings cannot work.
    virtual void Connect(const TSmtpSettings& settings, const TTransferCallbacks& callbacks) = 0;
    // Sends one message over the session's connection; raises EPublishError.
    virtual void Send(const TComposedMail& mail) = 0;
    // Ends the session and closes its connection.
    virtual void Disconnect() noexcept = 0;
};

// The client that talks to a real server.
std::unique_ptr<ISmtpClient> NewSmtpClient();
