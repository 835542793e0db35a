/*
 * Sends composed mails over SMTP through libcurl, with a new easy handle for each mail and one
 * multi handle for the session. Connect only checks and stores the settings; the network is first
 * used by Send, so an unreachable host or a refused login is raised there. m_multi doubles as the
 * connected flag: Send refuses to work without it and Disconnect clears it. Failed transfers reach
 * the caller as EPublishError, progress as Status texts.
 */
#include "transfer/curl/CurlSmtpClient.h"

#include "base/KernelErrors.h"

#include <QCoreApplication>

using namespace CurlTransfer;

namespace {

constexpr qint32 ImplicitTlsPort = 465;

}  // namespace

std::unique_ptr<ISmtpClient> NewSmtpClient()
{
    return std::make_unique<TCurlSmtpClient>();
}

TCurlSmtpClient::TCurlSmtpClient() = default;

TCurlSmtpClient::~TCurlSmtpClient()
{
    Disconnect();
}

// Trims the host again, because Connect checks a trimmed copy but stores the settings as they
// came.
QString TCurlSmtpClient::ServerUrl(const TSmtpSettings& settings)
{
    const QString scheme = settings.Port == ImplicitTlsPort ? QStringLiteral("smtps") : QStringLiteral("smtp");
    return QStringLiteral("%1://%2:%3").arg(scheme, settings.Host.trimmed()).arg(settings.Port);
}

void TCurlSmtpClient::Connect(const TSmtpSettings& settings, const TTransferCallbacks& callbacks)
{
    Disconnect();
    const QString host = settings.Host.trimmed();
    if (!IsValidHostName(host))
        throw EPublishError(QCoreApplication::translate("TMailClient", "\"%1\" is not a valid SMTP host name.").arg(host));
    if (settings.Port < 1 || settings.Port > 65535)
        throw EPublishError(QCoreApplication::translate("TMailClient", "%1 is not a valid SMTP port.").arg(settings.Port));
    // Stored only after both checks, so a refused host or port leaves the client disconnected; the
    // previous session is closed by then.
    m_settings = settings;
    m_callbacks = callbacks;
    m_log = std::make_unique<TProtocolLog>(settings.LogFile, TProtocolLog::Protocol::Smtp);
    // The session's connection lives in the multi handle: every mail of the
    // batch goes over it, and it closes (QUIT) when the handle goes.
    m_multi = NewMulti();
    Status(QCoreApplication::translate("TMailClient", "Connecting to %1:%2.").arg(host).arg(settings.Port));
}

void TCurlSmtpClient::Send(const TComposedMail& mail)
{
    if (!m_multi)
        throw EPublishError(QCoreApplication::translate("TMailClient", "Not connected."));
    EasyHandle easy = NewEasy();
    CURL* handle = easy.get();
    char detail[CURL_ERROR_SIZE] = {};
    const QByteArray url = ServerUrl(m_settings).toUtf8();
    const QByteArray from = mail.From.isEmpty() ? QByteArray() : '<' + mail.From.toUtf8() + '>';
    StringList recipients;
    for (const QString& address : mail.Recipients) {
        // Appending to a list that has entries returns the same head. The old pointer is therefore
        // released before the reset, which would otherwise free the very list it is about to hold.
        // When the append fails, the list so far is still owned and gets freed.
        curl_slist* grown = curl_slist_append(recipients.get(), ('<' + address.toUtf8() + '>').constData());
        if (!grown)
            throw std::bad_alloc();
        (void)recipients.release();
        recipients.reset(grown);
    }
    const QByteArray user = m_settings.User.toUtf8();
    const QByteArray password = m_settings.Password.toUtf8();
    const QByteArray caFile = m_settings.CaFile.toLocal8Bit();
    // libcurl keeps plain pointers to this source, the recipient list and the error buffer, so all
    // three must stay alive until Run returns.
    TByteSource message{&mail.Data};

    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals for its time-outs, which do not mix with a program that has
    // several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // The settings decide the route; a proxy from the environment does not.
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    // A blank user name means no login, even when authentication is switched on.
    if (m_settings.Authenticate && !user.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_settings.ConnectTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, Seconds(m_settings.ResponseTimeoutMs));
    // Ends a stalled transfer, not a long one: with a response time-out of 30000 ms, it fails
    // after 30 seconds below one byte per second.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, Seconds(m_settings.ResponseTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &ReadBytes);
    curl_easy_setopt(handle, CURLOPT_READDATA, &message);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mail.Data.size()));
    m_log->Attach(handle);

    Status(QCoreApplication::translate("TMailClient", "Sending message."));
    const CURLcode result = Run(m_multi.get(), handle, m_sockets, m_callbacks);
    // The error buffer starts empty, so ErrorText can tell whether libcurl wrote a detail. The
    // session stays connected after a failure, and the caller may go on with the next mail.
    if (result != CURLE_OK)
        throw EPublishError(ErrorText(result, detail));
    Status(QCoreApplication::translate("TMailClient", "Message sent."));
}

// A second call does nothing, so the destructor and Connect can both call this freely. The
// callbacks are cleared last, because the final status still goes through them; whatever they
// refer to must live until then, also when the client is destroyed while connected.
void TCurlSmtpClient::Disconnect() noexcept
{
    if (!m_multi)
        return;
    m_multi.reset();
    m_log.reset();
    Status(QCoreApplication::translate("TMailClient", "Disconnected."));
    m_callbacks = {};
}

void TCurlSmtpClient::Status(const QString& text) const
{
    if (m_callbacks.Status)
        m_callbacks.Status(text);
}
