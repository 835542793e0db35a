// What the mail and FTP clients share: one libcurl transfer run on the caller's
// thread with the window kept responsive, handles that free themselves, the
// check of a server name, and the protocol log that never holds a secret.
#pragma once

#include "exchange/PublishUi.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <curl/curl.h>

#include <memory>

namespace PublishTransfer {

// libcurl's process-wide set-up, done once before the first handle.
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

// Runs one transfer to its end through the session's multi handle, calling
// idle at least every 50 ms while it waits. The transfer's own time-outs bound it.
CURLcode Run(CURLM* multi, CURL* easy, const std::function<void()>& idle);

// The text the user sees for a failed transfer: libcurl's detail when it gave
// one, else the text of the code.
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

}  // namespace PublishTransfer
