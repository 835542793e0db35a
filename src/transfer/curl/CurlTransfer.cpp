/*
 * Drives a single libcurl transfer to its end while watching for a cancel, and supplies the pieces
 * around it: handles, socket tracking, upload reading, error texts and the protocol log. Run hooks
 * the transfer to the session's TSessionSockets, then alternates between letting libcurl work and
 * waiting briefly. A cancel shuts the tracked sockets down, and the failure that follows is
 * reported as a cancel. The log receives libcurl's debug output through DebugCallback and masks
 * sent lines before they are written.
 */
#include "transfer/curl/CurlTransfer.h"

#include "base/Clock.h"
#include "base/DateTime.h"
#include "base/KernelErrors.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace CurlTransfer {

namespace {

// A log that grew past this is started afresh at the next session.
constexpr qint64 MaxLogSize = 1024 * 1024;
// How long a transfer waits for the network before it looks at the cancel flag.
constexpr int PollIntervalMs = 50;
// A cancelled transfer gets this many short rounds to notice its cut connections.
constexpr int MaxRoundsAfterCancel = 100;
// With 100 rounds of at most 10 ms each, a cancelled transfer is waited on for about one second
// before Run gives it up.
constexpr int CancelPollMs = 10;

// The data has no terminating zero, hence the copy by size. One call may carry several lines,
// which Write splits. libcurl expects 0 as the return value.
int DebugCallback(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    auto* log = static_cast<TProtocolLog*>(user);
    const QByteArray text(data, static_cast<qsizetype>(size));
    switch (type) {
    case CURLINFO_TEXT:
        log->Info(text);
        break;
    case CURLINFO_HEADER_OUT:
        log->Sent(text);
        break;
    case CURLINFO_HEADER_IN:
        log->Received(text);
        break;
    default:
        break;  // message and file content stay out of the log
    }
    return 0;
}

// Matches a whole word in any case: "auth" and "AUTH PLAIN" count as AUTH, "AUTHX" does not.
bool StartsWithCommand(const QByteArray& line, const char* command)
{
    const QByteArray word(command);
    if (line.size() < word.size() || qstrnicmp(line.constData(), word.constData(), word.size()) != 0)
        return false;
    return line.size() == word.size() || line.at(word.size()) == ' ';
}

}  // namespace

void EnsureCurl()
{
    // A static local is initialised once, even with several threads calling. A failure is
    // remembered too, so later calls throw again without another try.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        throw EPublishError(QCoreApplication::translate("TPublishTransfer", "The network library could not be initialised."));
}

EasyHandle NewEasy()
{
    EnsureCurl();
    EasyHandle easy(curl_easy_init());
    if (!easy)
        throw std::bad_alloc();
    return easy;
}

MultiHandle NewMulti()
{
    EnsureCurl();
    MultiHandle multi(curl_multi_init());
    if (!multi)
        throw std::bad_alloc();
    return multi;
}

// libcurl keeps the address of this object for the connections too, and these outlast the easy
// handle. The object must not move or go while they are open.
void TSessionSockets::Attach(CURL* easy)
{
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &TSessionSockets::Open);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &TSessionSockets::Close);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
}

// Shuts down without closing: the descriptors still belong to libcurl, which closes them later
// through Close. Closing them here would free their numbers for other files, and libcurl would
// then close the wrong one.
void TSessionSockets::ShutDown()
{
    for (const curl_socket_t socket : m_open)
        ::shutdown(socket, SHUT_RDWR);
}

curl_socket_t TSessionSockets::Open(void* sockets, curlsocktype, curl_sockaddr* address)
{
    // The close-on-exec flag keeps child programs from inheriting the connection. A failed socket
    // is returned unrecorded, and libcurl treats it as a failed connection.
    const curl_socket_t socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (socket != CURL_SOCKET_BAD)
        static_cast<TSessionSockets*>(sockets)->m_open.insert(socket);
    return socket;
}

int TSessionSockets::Close(void* sockets, curl_socket_t socket)
{
    // Forgotten before it is closed, since the system may hand the same number to the next socket.
    static_cast<TSessionSockets*>(sockets)->m_open.erase(socket);
    return ::close(socket);
}

CURLcode Run(CURLM* multi, CURL* easy, TSessionSockets& sockets, const TTransferCallbacks& callbacks)
{
    sockets.Attach(easy);
    if (curl_multi_add_handle(multi, easy) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    int roundsSinceCancel = -1;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        bool done = false;
        int queued = 0;
        // The result is copied out at once, because the message is no longer valid after the
        // handle is removed.
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                result = message->data.result;
                done = true;
            }
        }
        if (done)
            break;
        if (running == 0) {
            // Nothing runs and no result came: never take that for success.
            result = CURLE_RECV_ERROR;
            break;
        }
        if (callbacks.Cancelled()) {
            // Cut the connections, so that libcurl ends the transfer as failed
            // at once: taking the handle out of a running transfer would make it
            // finish the exchange politely and wait on the server for that.
            sockets.ShutDown();
            // The counter starts at -1, so the first cancelled round makes it 0 and also switches
            // the wait below to the shorter interval.
            if (++roundsSinceCancel >= MaxRoundsAfterCancel) {
                result = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
        }
        // Returns early when a socket has something to do; the interval only limits how late a
        // cancel is noticed.
        curl_multi_poll(multi, nullptr, 0, roundsSinceCancel >= 0 ? CancelPollMs : PollIntervalMs, nullptr);
    }
    // Reached from every exit of the loop, as the easy handle must leave the multi handle before
    // its owner frees it. A transfer that succeeded despite a cancel keeps its success.
    curl_multi_remove_handle(multi, easy);
    // A transfer that failed because its connections were cut was cancelled.
    return roundsSinceCancel >= 0 && result != CURLE_OK ? CURLE_ABORTED_BY_CALLBACK : result;
}

// Hands out the next piece and moves the offset: 40000 bytes through a 16384-byte buffer go as
// 16384, 16384 and 7232, and a further call returns 0, the end of the data.
size_t ReadBytes(char* buffer, size_t size, size_t count, void* source)
{
    auto* bytes = static_cast<TByteSource*>(source);
    const qsizetype left = bytes->Data->size() - bytes->Offset;
    const qsizetype chunk = std::min<qsizetype>(left, static_cast<qsizetype>(size * count));
    std::memcpy(buffer, bytes->Data->constData() + bytes->Offset, static_cast<size_t>(chunk));
    bytes->Offset += chunk;
    return static_cast<size_t>(chunk);
}

QString ErrorText(CURLcode code, const char* detail)
{
    // Tested first, so that the detail of the cut connection does not hide the cancel.
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return QCoreApplication::translate("TPublishTransfer", "Cancelled.");
    QString text = detail ? QString::fromUtf8(detail).trimmed() : QString();
    if (text.isEmpty())
        text = QString::fromUtf8(curl_easy_strerror(code));
    return text;
}

// Plain ASCII only, so an international name must come in its encoded form. "mail-1." passes with
// its closing dot, "-mail" fails.
bool IsValidHostName(const QString& host)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_]([A-Za-z0-9_.-]*[A-Za-z0-9_])?\\.?$"));
    static const QRegularExpression ipv6(QStringLiteral("^\\[[0-9A-Fa-f:.]+\\]$"));
    return !host.isEmpty() && host.size() <= 253 && (name.match(host).hasMatch() || ipv6.match(host).hasMatch());
}

// 1500 ms gives 2 and 0 ms gives 1. The minimum matters because libcurl reads a low-speed time of
// 0 as no limit.
long Seconds(int milliseconds)
{
    return std::max(1L, static_cast<long>((milliseconds + 999) / 1000));
}

TProtocolLog::TProtocolLog(const QString& path, Protocol protocol)
    : m_protocol(protocol)
{
    if (path.isEmpty())
        return;
    m_file.setFileName(path);
    const QIODevice::OpenMode mode = m_file.exists() && m_file.size() > MaxLogSize
                                         ? QIODevice::WriteOnly | QIODevice::Truncate
                                         : QIODevice::WriteOnly | QIODevice::Append;
    if (!m_file.open(mode))
        return;  // no log is no reason to fail the mail
    // Needs the file to exist, so it follows the opening, but comes before the first line is
    // written.
    m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TProtocolLog::Attach(CURL* easy)
{
    if (!Enabled())
        return;
    curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &DebugCallback);
    curl_easy_setopt(easy, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
}

void TProtocolLog::Info(const QByteArray& text)
{
    Write('*', text, false);
}

void TProtocolLog::Sent(const QByteArray& text)
{
    Write('>', text, true);
}

void TProtocolLog::Received(const QByteArray& text)
{
    // A SASL exchange goes on while the server answers 334 with a challenge.
    if (m_inSaslExchange && !text.startsWith("334"))
        m_inSaslExchange = false;
    Write('<', text, false);
}

// Depends on the order of calls: AUTH starts the masking of whole lines, and Received ends it.
// "AUTH PLAIN abc" becomes "AUTH PLAIN ***", while "AUTH LOGIN" carries no secret and stays as it
// is.
QByteArray TProtocolLog::MaskSentLine(const QByteArray& line)
{
    if (m_inSaslExchange)
        return QByteArrayLiteral("***");
    if (m_protocol == Protocol::Smtp && StartsWithCommand(line, "AUTH")) {
        m_inSaslExchange = true;
        const QList<QByteArray> words = line.split(' ');
        return words.size() > 2 ? words[0] + ' ' + words[1] + " ***" : line;
    }
    if (StartsWithCommand(line, "PASS") || StartsWithCommand(line, "ACCT"))
        return line.left(4) + " ***";
    // Covers the header lines of an HTTP proxy: the field name stays readable, its value does not.
    const int colon = line.indexOf(':');
    if (colon > 0) {
        const QByteArray field = line.left(colon).trimmed().toLower();
        if (field == "authorization" || field == "proxy-authorization")
            return line.left(colon + 1) + " ***";
    }
    return line;
}

void TProtocolLog::Write(char direction, const QByteArray& text, bool sent)
{
    if (!Enabled())
        return;
    // Zone-less: a local QDateTime is empty in the hour summer time skips.
    const QByteArray stamp = DateUtil::SecondText(Clock::Now()).toLatin1();
    // Masking looks at the start of a line, so the text is split first. The empty piece after a
    // final line break is dropped.
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (sent)
            line = MaskSentLine(line);
        m_file.write(stamp + ' ' + direction + ' ' + line + '\n');
    }
    m_file.flush();
}

}  // namespace CurlTransfer
