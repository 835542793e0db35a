// The FTP client behind the upload queue: a small interface, so the queue can
// be tested with a stand-in, and the real client made by NewFtpClient
// (explicit TLS whenever the server offers it, certificates checked, ASCII
// transfers, the proxy of the settings, bounded waits). A session runs on the
// transfer thread from Connect to Disconnect; the queue touches the client
// only there.
#pragma once

#include "transfer/TransferCallbacks.h"

#include <QString>

#include <memory>

// The stored proxy type numbers (the Options dialog's list) and what each selects
// while a proxy is used:
//   0, 1 (and below) "HTTP Proxy With FTP": an HTTP proxy; the control and every
//        data connection go through its CONNECT tunnel, with basic or digest
//        authentication when a proxy user is set.
//   2 "Open", 3 "Site", 4 "Transparent", 5 "User/Pass", 6 "User/Site", and any
//        other number: refused with a message naming the type. These are FTP
//        gateway logins (USER, SITE or OPEN commands to a gateway) that the
//        client cannot speak, and connecting directly instead would bypass the
//        route the user set up.
// Without a proxy (an empty proxy host) the connection is direct, whatever the type.
namespace FtpProxyType {
constexpr qint32 HttpProxyWithFtp = 0;  // 1 shows the same entry and means the same
constexpr qint32 Open = 2;
constexpr qint32 Site = 3;
constexpr qint32 Transparent = 4;
constexpr qint32 UserPass = 5;
constexpr qint32 UserSite = 6;

// The dialog's name of a stored number.
QString Name(qint32 type);
}  // namespace FtpProxyType

struct TFtpProxySettings {
    QString Host;  // empty: no proxy
    qint32 Port = 0;
    QString User;
    QString Password;
    qint32 Type = FtpProxyType::HttpProxyWithFtp;
};

struct TFtpSettings {
    QString Host;  // a name or address, optionally followed by ":port"
    QString User;
    QString Password;
    QString Outdir;  // relative to the login folder, or absolute when it starts with "/"
    TFtpProxySettings Proxy;
    QString CaFile;  // certificates to trust instead of the system's
    int ConnectTimeoutMs = 20000;
    int ResponseTimeoutMs = 60000;
    QString LogFile;  // the protocol log ("ftp.log"); none when empty
};

class IFtpClient {
public:
    virtual ~IFtpClient() = default;
    virtual bool Connected() const = 0;
    // Logs in and changes to the directory; raises EPublishError.
    virtual void Connect(const TFtpSettings& settings, const TTransferCallbacks& callbacks) = 0;
    // Stores the bytes under the name in the directory, replacing any file of
    // that name; raises EPublishError.
    virtual void Upload(const QByteArray& content, const QString& remoteName) = 0;
    virtual void Disconnect() noexcept = 0;
};

// The client that talks to a real server.
std::unique_ptr<IFtpClient> NewFtpClient();
