// The SMTP client over libcurl. Private to the transfer library: the rest of
// the program sees ISmtpClient and NewSmtpClient only.
#pragma once

#include "transfer/SmtpClient.h"
#include "transfer/curl/CurlTransfer.h"

#include <QString>

#include <memory>

class TCurlSmtpClient : public ISmtpClient {
public:
    TCurlSmtpClient();
    ~TCurlSmtpClient() override;

    bool Connected() const override { return m_multi != nullptr; }
    void Connect(const TSmtpSettings& settings, const TTransferCallbacks& callbacks) override;
    void Send(const TComposedMail& mail) override;
    void Disconnect() noexcept override;

    // "smtp://host:port", or "smtps://" on the port of implicit TLS (465).
    static QString ServerUrl(const TSmtpSettings& settings);

private:
    void Status(const QString& text) const;

    TSmtpSettings m_settings;
    TTransferCallbacks m_callbacks;
    // Before the multi handle, which closes its connections through it.
    CurlTransfer::TSessionSockets m_sockets;
    CurlTransfer::MultiHandle m_multi;
    std::unique_ptr<CurlTransfer::TProtocolLog> m_log;
};
