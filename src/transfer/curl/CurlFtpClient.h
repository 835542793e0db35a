// The FTP client over libcurl. Private to the transfer library: the rest of
// the program sees IFtpClient and NewFtpClient only.
#pragma once

#include "transfer/FtpClient.h"
#include "transfer/curl/CurlTransfer.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TCurlFtpClient : public IFtpClient {
public:
    TCurlFtpClient();
    ~TCurlFtpClient() override;

    bool Connected() const override { return m_multi != nullptr; }
    void Connect(const TFtpSettings& settings, const TTransferCallbacks& callbacks) override;
    void Upload(const QByteArray& content, const QString& remoteName) override;
    void Disconnect() noexcept override;

    // "ftp://host:port/dir/sub/" with every part escaped; raises EPublishError
    // for a host that is no host.
    static QByteArray DirectoryUrl(const TFtpSettings& settings);

private:
    // The options every transfer of the session shares, so that they share
    // its connection too.
    void Prepare(CURL* easy, char* detail) const;
    void Perform(CURL* easy, const char* detail);
    void Status(const QString& text) const;

    TFtpSettings m_settings;
    TTransferCallbacks m_callbacks;
    QByteArray m_directoryUrl;
    QByteArray m_proxyUrl;
    // Before the multi handle, which closes its connections through it.
    CurlTransfer::TSessionSockets m_sockets;
    CurlTransfer::MultiHandle m_multi;
    std::unique_ptr<CurlTransfer::TProtocolLog> m_log;
};
