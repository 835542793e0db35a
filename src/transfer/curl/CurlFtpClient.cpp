/*
 * Logs in to an FTP server through libcurl and stores files there, with a fresh easy handle for
 * each request. Connect checks the settings, keeps them, makes the multi handle and tries the
 * login; Upload works only after that, and Disconnect ends the session. The multi handle marks the
 * session as open and holds the connection, which lets uploads reuse the login. Both kinds of
 * request take their common options from Prepare and run through Perform, which turns a failure
 * into EPublishError.
 */
#include "transfer/curl/CurlFtpClient.h"

#include "base/KernelErrors.h"

#include <QCoreApplication>
#include <QUrl>

using namespace CurlTransfer;

namespace {

constexpr int DefaultFtpPort = 21;

// "host", "host:port", "[v6]" or "[v6]:port"; port 0 when the port is no number.
void SplitHostPort(const QString& text, QString* host, int* port)
{
    *host = text;
    *port = DefaultFtpPort;
    qsizetype colon = -1;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close > 0 && close + 1 < text.size() && text.at(close + 1) == QLatin1Char(':'))
            colon = close + 1;
    } else if (text.count(QLatin1Char(':')) == 1) {
        // "ftp.example.org:2121" splits at its only colon. Several colons without brackets are
        // read as an IPv6 address with no port; a bracketed address keeps its brackets in the
        // host.
        colon = text.indexOf(QLatin1Char(':'));
    }
    if (colon < 0)
        return;
    *host = text.left(colon);
    bool ok = false;
    *port = text.mid(colon + 1).toInt(&ok);
    // DirectoryUrl refuses port 0, so "host:" and "host:abc" end in an error and not on the
    // default port.
    if (!ok)
        *port = 0;
}

bool IsValidRemoteName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // A separator would lead out of the session's directory, and a control character such as CR
    // could break up the FTP command line.
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<IFtpClient> NewFtpClient()
{
    return std::make_unique<TCurlFtpClient>();
}

TCurlFtpClient::TCurlFtpClient() = default;

TCurlFtpClient::~TCurlFtpClient()
{
    // This may still report a status, so whatever the callbacks use must outlive an open client.
    Disconnect();
}

QByteArray TCurlFtpClient::DirectoryUrl(const TFtpSettings& settings)
{
    QString host;
    int port = DefaultFtpPort;
    SplitHostPort(settings.Host.trimmed(), &host, &port);
    if (!IsValidHostName(host) || port < 1 || port > 65535)
        throw EPublishError(QCoreApplication::translate("TFtpClient", "\"%1\" is not a valid FTP host name.").arg(settings.Host.trimmed()));
    // A leading "/" names the server's root rather than the login folder.
    const QString outdir = settings.Outdir.trimmed();
    // "/pub/site" becomes "%2F/pub/site/", a change to "/" before the other folders, while
    // "pub//site" becomes "pub/site/" below the login folder.
    QByteArray path = outdir.startsWith(QLatin1Char('/')) ? QByteArray("%2F") : QByteArray();
    for (const QString& part : outdir.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!path.isEmpty())
            path += '/';
        // Encoded part by part, so that "#", "?" or a space stays in the folder name while the
        // slashes between the parts keep their meaning.
        path += QUrl::toPercentEncoding(part);
    }
    QByteArray url = "ftp://" + host.toUtf8() + ':' + QByteArray::number(port) + '/' + path;
    // The final slash makes curl treat the last part as a folder, and lets Upload append a file
    // name directly.
    if (!url.endsWith('/'))
        url += '/';
    return url;
}

void TCurlFtpClient::Connect(const TFtpSettings& settings, const TTransferCallbacks& callbacks)
{
    // An earlier session ends first, even if the new settings are then refused.
    Disconnect();
    if (settings.Host.trimmed().isEmpty())
        throw EPublishError(QCoreApplication::translate("TFtpClient", "You need to fill FTP Options (Tools->Options->FTP), before putting data to ftp."));
    // The URLs are built in local variables, so settings that are refused leave the members
    // untouched and the client disconnected.
    const QByteArray directoryUrl = DirectoryUrl(settings);
    QByteArray proxyUrl;
    const QString proxyHost = settings.Proxy.Host.trimmed();
    if (!proxyHost.isEmpty()) {
        // Falling back to a direct connection would bypass what the user set up.
        if (settings.Proxy.Type > 1)
            throw EPublishError(QCoreApplication::translate("TFtpClient",
                                                            "The FTP proxy type \"%1\" is not supported. Choose "
                                                            "\"HTTP Proxy With FTP\" or turn the proxy off "
                                                            "(Tools->Options->FTP).")
                                    .arg(FtpProxyType::Name(settings.Proxy.Type)));
        if (!IsValidHostName(proxyHost) || settings.Proxy.Port < 1 || settings.Proxy.Port > 65535)
            throw EPublishError(QCoreApplication::translate("TFtpClient", "\"%1:%2\" is not a valid proxy address.").arg(proxyHost).arg(settings.Proxy.Port));
        proxyUrl = "http://" + proxyHost.toUtf8() + ':' + QByteArray::number(settings.Proxy.Port);
    }
    m_settings = settings;
    m_callbacks = callbacks;
    m_directoryUrl = directoryUrl;
    m_proxyUrl = proxyUrl;
    m_log = std::make_unique<TProtocolLog>(settings.LogFile, TProtocolLog::Protocol::Ftp);
    m_multi = NewMulti();
    Status(QCoreApplication::translate("TFtpClient", "Connecting to %1.").arg(settings.Host.trimmed()));
    try {
        // Logging in and changing to the directory, with nothing transferred:
        // a wrong password or directory shows before the first page.
        EasyHandle easy = NewEasy();
        char detail[CURL_ERROR_SIZE] = {};
        Prepare(easy.get(), detail);
        curl_easy_setopt(easy.get(), CURLOPT_URL, m_directoryUrl.constData());
        curl_easy_setopt(easy.get(), CURLOPT_NOBODY, 1L);
        Perform(easy.get(), detail);
    } catch (...) {
        // A failed login leaves no half-open session behind: Connect may be called again and
        // Upload refuses to run.
        Disconnect();
        throw;
    }
    Status(QCoreApplication::translate("TFtpClient", "Connected."));
}

void TCurlFtpClient::Upload(const QByteArray& content, const QString& remoteName)
{
    if (!m_multi)
        throw EPublishError(QCoreApplication::translate("TFtpClient", "Not connected."));
    if (!IsValidRemoteName(remoteName))
        throw EPublishError(QCoreApplication::translate("TFtpClient", "\"%1\" is not a valid file name on the server.").arg(remoteName));
    // The source only points at the caller's bytes; that holds because Perform returns once the
    // transfer is over.
    TByteSource page{&content};
    const QByteArray url = m_directoryUrl + QUrl::toPercentEncoding(remoteName);
    EasyHandle easy = NewEasy();
    char detail[CURL_ERROR_SIZE] = {};
    Prepare(easy.get(), detail);
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.constData());
    curl_easy_setopt(easy.get(), CURLOPT_UPLOAD, 1L);
    // In ASCII mode the server may convert line ends, so the stored file can differ in size from
    // the content.
    curl_easy_setopt(easy.get(), CURLOPT_TRANSFERTEXT, 1L);  // TYPE A
    curl_easy_setopt(easy.get(), CURLOPT_READFUNCTION, &ReadBytes);
    curl_easy_setopt(easy.get(), CURLOPT_READDATA, &page);
    curl_easy_setopt(easy.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(content.size()));
    Status(QCoreApplication::translate("TFtpClient", "Storing %1.").arg(remoteName));
    Perform(easy.get(), detail);
    Status(QCoreApplication::translate("TFtpClient", "Stored %1.").arg(remoteName));
}

void TCurlFtpClient::Disconnect() noexcept
{
    // Makes repeated calls harmless and silent; Connect, its error path and the destructor all
    // rely on this.
    if (!m_multi)
        return;
    m_multi.reset();
    m_log.reset();
    Status(QCoreApplication::translate("TFtpClient", "Disconnected."));
    // Cleared last, since the report above still needs them. As the method is noexcept, a status
    // callback that throws here would end the program.
    m_callbacks = {};
}

void TCurlFtpClient::Prepare(CURL* easy, char* detail) const
{
    // curl writes its own explanation into this buffer, which the caller must keep alive through
    // Perform.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
    // Keeps curl from using signals for its timeouts, which does not go well with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // TRY asks for TLS and goes on without it when the server has none. With TLS, the certificate
    // must be valid and, through the 2, also match the host name.
    curl_easy_setopt(easy, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // curl copies the strings it is given, so the temporary byte arrays here and below may vanish
    // after each call.
    if (!m_settings.CaFile.isEmpty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, m_settings.CaFile.toLocal8Bit().constData());
    // Without a user name curl logs in as anonymous.
    if (!m_settings.User.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_USERNAME, m_settings.User.toUtf8().constData());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, m_settings.Password.toUtf8().constData());
    }
    // curl_easy_setopt is variadic and converts nothing, so numbers must be passed as long. Some
    // of these options count milliseconds, the others whole seconds.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_settings.ConnectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, Seconds(m_settings.ResponseTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(m_settings.ResponseTimeoutMs));
    // Less than one byte a second for the response timeout aborts a stalled transfer. There is no
    // limit on the total time, so a slow but steady upload may finish.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, Seconds(m_settings.ResponseTimeoutMs));
    // Only the settings decide the route: no proxy from the environment, and
    // with a proxy every connection goes through its tunnel.
    curl_easy_setopt(easy, CURLOPT_PROXY, m_proxyUrl.constData());
    if (!m_proxyUrl.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
        // Without the tunnel curl would send the proxy an HTTP request for the ftp address instead
        // of speaking FTP through it.
        curl_easy_setopt(easy, CURLOPT_HTTPPROXYTUNNEL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
        if (!m_settings.Proxy.User.isEmpty()) {
            curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, m_settings.Proxy.User.toUtf8().constData());
            curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, m_settings.Proxy.Password.toUtf8().constData());
        }
    }
    // The log exists only between Connect and Disconnect, so Prepare must not be called outside a
    // session.
    m_log->Attach(easy);
}

void TCurlFtpClient::Perform(CURL* easy, const char* detail)
{
    const CURLcode result = Run(m_multi.get(), easy, m_sockets, m_callbacks);
    if (result != CURLE_OK)
        throw EPublishError(ErrorText(result, detail));
}

void TCurlFtpClient::Status(const QString& text) const
{
    // Calling an empty std::function throws, which inside Disconnect would end the program.
    if (m_callbacks.Status)
        m_callbacks.Status(text);
}
