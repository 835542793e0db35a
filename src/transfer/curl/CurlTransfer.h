// What the libcurl mail and FTP clients share: one transfer run to its end on
// the transfer thread, handles that free themselves, bytes handed to libcurl,
// the check of a server name, and the protocol log that never holds a secret.
#pragma once

#include "transfer/TransferCallbacks.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <curl/curl.h>

#include <memory>
#include <set>

namespace CurlTransfer {

// libcurl's process-wide set-up, done once before the first handle; raises
// EPublishError when it fails.
void EnsureCurl();

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
// Owns the connections that the transfers of one session share.
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;
using StringList = std::unique_ptr<curl_slist, ListDeleter>;

EasyHandle NewEasy();
MultiHandle NewMulti();

// The sockets that the transfers of a session open, so that a cancelled
// transfer can cut them. It must outlive the session's multi handle, which
// closes the connections it keeps. Used on the transfer thread only.
class TSessionSockets {
public:
    // Makes the transfer open and close its sockets through this set.
    void Attach(CURL* easy);
    // Shuts every open socket down; libcurl sees the connections fail.
    void ShutDown();

private:
    static curl_socket_t Open(void* sockets, curlsocktype purpose, curl_sockaddr* address);
    static int Close(void* sockets, curl_socket_t socket);

    std::set<curl_socket_t> m_open;
};

// Runs one transfer to its end through the session's multi handle. The
// transfer's own time-outs bound it; a cancelled session ends it within about
// 50 ms with CURLE_ABORTED_BY_CALLBACK.
CURLcode Run(CURLM* multi, CURL* easy, TSessionSockets& sockets, const TTransferCallbacks& callbacks);

// Bytes read by libcurl as the body of an upload.
struct TByteSource {
    const QByteArray* Data = nullptr;
    qsizetype Offset = 0;
};
// The read callback over a TByteSource (CURLOPT_READDATA).
size_t ReadBytes(char* buffer, size_t size, size_t count, void* source);

// The text the user sees for a failed transfer: libcurl's detail when it gave
// one, else the text of the code ("Cancelled." for a cancelled session).
QString ErrorText(CURLcode code, const char* detail);

// A server name as the settings may hold it: a DNS name, an IPv4 address or a
// bracketed IPv6 address. Anything else (blanks, "@", "/") could redirect the
// connection or the login, and is refused.
bool IsValidHostName(const QString& host);

// The seconds of a millisecond time-out, rounded up, at least one.
long Seconds(int milliseconds);

// The commands and replies of a session, written to a file that only the user
// can read. Passwords, SASL exchanges and proxy credentials are masked, and no
// message or file content is ever written.
class TProtocolLog {
public:
    enum class Protocol { Smtp, Ftp };

    // An empty path writes nothing.
    TProtocolLog(const QString& path, Protocol protocol);
    bool Enabled() const { return m_file.isOpen(); }

    // Installs the log as the transfer's debug output (nothing when disabled).
    void Attach(CURL* easy);

    void Info(const QByteArray& text);
    void Sent(const QByteArray& text);
    void Received(const QByteArray& text);

    // One line the client sends, as the log shows it.
    QByteArray MaskSentLine(const QByteArray& line);

private:
    void Write(char direction, const QByteArray& text, bool sent);

    QFile m_file;
    Protocol m_protocol;
    bool m_inSaslExchange = false;
};

}  // namespace CurlTransfer
