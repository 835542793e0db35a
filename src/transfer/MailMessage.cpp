/*
 * Builds a complete mail in memory, envelope and MIME text, from one queued message and a sender.
 * ComposeMail drives the rest: it checks the addresses, writes the headers, then adds the body
 * part and, when there is an attachment, wraps both parts in boundary lines. Names, subjects and
 * address texts lose their line breaks before they enter a header. The functions share no
 * changeable state and report failure by raising EPublishError, so a caller gets a whole message
 * or none.
 */
#include "transfer/MailMessage.h"

#include "base/Clock.h"
#include "base/KernelErrors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>

namespace MailFormat {

namespace {

// Longest plain header value written as is; longer ones are folded as encoded words.
constexpr int MaxPlainHeader = 900;
// UTF-8 bytes per encoded word: 52 Base64 characters, a word of 64, so that
// a header name and its first word stay within 78 characters.
constexpr int EncodedWordBytes = 39;
// Longest body line a 7bit part may hold (RFC 5322 allows 998 octets).
constexpr int MaxSevenBitLine = 998;
constexpr int QuotedPrintableWidth = 76;

// Header values never carry a line break: a name or subject typed with one
// would otherwise start a header of its own.
QString SingleLine(const QString& text)
{
    QString line = text;
    // Each character is replaced on its own: CR LF becomes two spaces and the length stays the
    // same.
    for (QChar& c : line) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return line;
}

// Accepts space to tilde only, so a tab fails; an empty text counts as plain.
bool IsPlainAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

// Body text with every line break made CR LF.
QByteArray CrLfText(const QStringList& lines)
{
    QString text = lines.join(QLatin1Char('\n'));
    // The order matters: pairs shrink to LF before lone CRs are turned, or one CR LF would end up
    // as two breaks. The last step then expands every LF, including those inside a single entry of
    // the list.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text.toUtf8();
}

bool FitsSevenBit(const QByteArray& text)
{
    int lineLength = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || byte == 0)
            return false;
        if (c == '\n') {
            lineLength = 0;
            continue;
        }
        // The CR counts as part of its line, so a line with a break may hold 997 other characters
        // and a last line without one 998.
        if (++lineLength > MaxSevenBitLine)
            return false;
    }
    return true;
}

QByteArray NewBoundary()
{
    // "=_" cannot occur in quoted-printable or Base64 text, and the random 32 digits make a clash
    // with a 7bit body practically impossible.
    return "=_tarvo_" + QUuid::createUuid().toByteArray(QUuid::Id128);
}

// filename="…" for a plain name, filename*=utf-8''… (RFC 2231) for any other.
QByteArray FileNameParameter(const char* parameter, const QString& name)
{
    const QString clean = SingleLine(name);
    // A quote or backslash would need escaping inside the quoted form, so such names are
    // percent-encoded too: a"b.csv becomes a%22b.csv.
    if (IsPlainAscii(clean) && !clean.contains(QLatin1Char('"')) && !clean.contains(QLatin1Char('\\')))
        return QByteArray(parameter) + "=\"" + clean.toLatin1() + '"';
    return QByteArray(parameter) + "*=utf-8''" + clean.toUtf8().toPercentEncoding();
}

QByteArray BodyPart(const TEMailMsgInfo& info)
{
    const QByteArray text = CrLfText(info.Body);
    // The text itself picks the encoding: a single "é", two bytes above 0x7F in UTF-8, sends the
    // whole body as quoted-printable.
    const bool plain = FitsSevenBit(text);
    QByteArray part = "Content-Type: " + QByteArray(info.IsHtml ? "text/html" : "text/plain") + "; charset=utf-8\r\n";
    part += plain ? "Content-Transfer-Encoding: 7bit\r\n" : "Content-Transfer-Encoding: quoted-printable\r\n";
    part += "\r\n";
    part += plain ? text : QuotedPrintable(text);
    // The boundary that may follow must start on a line of its own.
    if (!part.endsWith("\r\n"))
        part += "\r\n";
    return part;
}

QByteArray AttachmentPart(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EPublishError(QCoreApplication::translate("TMailMessage", "Cannot read the attachment \"%1\": %2").arg(path, file.errorString()));
    const QByteArray content = file.readAll();
    // readAll returns what it got before an error, so without this check a truncated attachment
    // would be sent.
    if (file.error() != QFileDevice::NoError)
        throw EPublishError(QCoreApplication::translate("TMailMessage", "Cannot read the attachment \"%1\": %2").arg(path, file.errorString()));
    // Only the file name goes into the mail, not the local folder.
    const QString name = QFileInfo(path).fileName();
    const QByteArray type = name.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? "text/csv"
                                                                                       : "application/octet-stream";
    return "Content-Type: " + type + "; " + FileNameParameter("name", name) + "\r\n" +
           "Content-Transfer-Encoding: base64\r\n" + "Content-Disposition: attachment; " +
           FileNameParameter("filename", name) + "\r\n\r\n" + Base64Lines(content);
}

QByteArray MessageIdDomain(const QString& senderAddress)
{
    // Takes all that follows the first "@". An empty sender, a second "@" or a non-ASCII domain
    // fails the pattern and gets the fixed domain, which keeps the Message-ID plain ASCII.
    const QString domain = senderAddress.section(QLatin1Char('@'), 1);
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9.-]+$"));
    return valid.match(domain).hasMatch() ? domain.toLatin1() : QByteArray("tarvo.localhost");
}

}  // namespace

QStringList SplitAddressList(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    QStringList entries;
    for (const QString& entry : text.split(separators)) {
        const QString trimmed = entry.trimmed();
        if (!trimmed.isEmpty())
            entries.append(trimmed);
    }
    return entries;
}

QString EnvelopeAddress(const QString& entry)
{
    QString address = entry.trimmed();
    const int open = address.lastIndexOf(QLatin1Char('<'));
    if (open >= 0 && address.endsWith(QLatin1Char('>')))
        address = address.mid(open + 1, address.size() - open - 2).trimmed();
    // Whatever ends up between the angle brackets of MAIL FROM or RCPT TO must
    // not be able to close them or start another command.
    bool usable = !address.isEmpty();
    for (const QChar c : address) {
        if (c.unicode() <= 0x20 || c == QLatin1Char('<') || c == QLatin1Char('>') || c.unicode() == 0x7F)
            usable = false;
    }
    if (!usable)
        throw EPublishError(QCoreApplication::translate("TMailMessage", "\"%1\" is not a valid e-mail address.").arg(SingleLine(entry)));
    return address;
}

QByteArray EncodeHeaderText(const QString& text)
{
    const QString line = SingleLine(text);
    // Plain text that contains "=?" is encoded as well, since a mail reader could take it for an
    // encoded word and decode it.
    if (IsPlainAscii(line) && line.size() <= MaxPlainHeader && !line.contains(QLatin1String("=?")))
        return line.toLatin1();
    QByteArray encoded;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        // The break and space fold the header. Readers drop white space between neighbouring
        // encoded words, so the text joins up again without a gap.
        if (!encoded.isEmpty())
            encoded += "\r\n ";
        encoded += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    // Whole characters only: a word may not end inside a UTF-8 sequence.
    for (int i = 0; i < line.size(); ++i) {
        // A surrogate pair is converted as one character; its halves alone are not valid text and
        // would be lost.
        int length = line.at(i).isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        const QByteArray bytes = line.mid(i, length).toUtf8();
        // Of twenty "é" at two bytes each, 19 fill 38 bytes; the twentieth would make 40, so it
        // opens the next word. A character takes at most four bytes and thus fits an empty chunk.
        if (chunk.size() + bytes.size() > EncodedWordBytes)
            flush();
        chunk += bytes;
        i += length - 1;
    }
    flush();
    return encoded;
}

QByteArray Mailbox(const TMailSender& sender)
{
    const QByteArray address = SingleLine(sender.Address).trimmed().toUtf8();
    const QString name = SingleLine(sender.Name).trimmed();
    if (name.isEmpty())
        return address;
    QByteArray shown;
    if (IsPlainAscii(name) && name.size() <= MaxPlainHeader) {
        QByteArray quoted = name.toLatin1();
        // Backslashes are doubled first; the other way round, those added before the quotes would
        // be doubled too.
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        shown = '"' + quoted + '"';
    } else {
        shown = EncodeHeaderText(name);
    }
    return shown + " <" + address + '>';
}

QByteArray QuotedPrintable(const QByteArray& text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    const QList<QByteArray> lines = text.split('\n');
    for (int index = 0; index < lines.size(); ++index) {
        QByteArray line = lines[index];
        const bool hardBreak = index + 1 < lines.size();
        // The CR belongs to the hard break written below; a CR anywhere else in the line is
        // encoded as =0D.
        if (hardBreak && line.endsWith('\r'))
            line.chop(1);
        int width = 0;
        for (int i = 0; i < line.size(); ++i) {
            const auto byte = static_cast<unsigned char>(line[i]);
            const bool last = i + 1 == line.size();
            // A space or tab at the end of a line is encoded, because mail servers may strip
            // trailing white space. "é" is the bytes C3 A9 and becomes "=C3=A9".
            const bool literal = (byte >= 33 && byte <= 126 && byte != '=') || ((byte == ' ' || byte == '\t') && !last);
            QByteArray piece;
            if (literal)
                piece = QByteArray(1, static_cast<char>(byte));
            else
                piece = QByteArray{"="} + hex[byte >> 4] + hex[byte & 15];
            // A soft break keeps every encoded line within 76 characters, "=" included.
            const int room = last ? QuotedPrintableWidth : QuotedPrintableWidth - 1;
            // A three-character piece at width 73 makes 76. That fits at the end of the line;
            // elsewhere the "=" needs the last column, so the break comes first. Pieces stay
            // whole.
            if (width + piece.size() > room) {
                out += "=\r\n";
                width = 0;
            }
            out += piece;
            width += piece.size();
        }
        // The last element of the split had no LF after it, so it gets no break either.
        if (hardBreak)
            out += "\r\n";
    }
    return out;
}

QByteArray Base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    // 100 bytes give 136 Base64 characters, in lines of 76 and 60; empty data gives no line.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

QByteArray DateHeader(TDateTime when)
{
    // Mail dates use English names whatever the user's language, so these are not taken from the
    // locale.
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = DateUtil::ToQDate(when);
    const QTime time = DateUtil::ToQTime(when);
    // The offset is the one valid at that date, so summer time is respected.
    const int offset = QDateTime(date, time, QTimeZone::systemTimeZone()).offsetFromUtc() / 60;
    // The sign is written separately, as both hours and minutes would carry it: -210 minutes
    // becomes 3 and 30, shown as "-0330".
    const int absolute = offset < 0 ? -offset : offset;
    const QString text = QStringLiteral("%1, %2 %3 %4 %5 %6%7%8")
                             .arg(QLatin1String(days[date.dayOfWeek() - 1]))
                             .arg(date.day())
                             .arg(QLatin1String(months[date.month() - 1]))
                             .arg(date.year(), 4, 10, QLatin1Char('0'))
                             .arg(time.toString(QStringLiteral("hh:mm:ss")))
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(absolute / 60, 2, 10, QLatin1Char('0'))
                             .arg(absolute % 60, 2, 10, QLatin1Char('0'));
    return text.toLatin1();
}

TComposedMail ComposeMail(const TEMailMsgInfo& info, const TMailSender& sender)
{
    TComposedMail mail;
    const QString senderAddress = sender.Address.trimmed();
    if (!senderAddress.isEmpty())
        mail.From = EnvelopeAddress(senderAddress);
    // One unusable entry rejects the whole mail, before the attachment is opened.
    for (const QString& entry : SplitAddressList(info.Recipients))
        mail.Recipients.append(EnvelopeAddress(entry));
    if (mail.Recipients.isEmpty())
        throw EPublishError(QCoreApplication::translate("TMailMessage", "The mail \"%1\" has no recipient address.").arg(SingleLine(info.Subject)));

    const QByteArray mailbox = Mailbox({sender.Name, mail.From});
    QByteArray data;
    data += "Date: " + DateHeader(Clock::Now()) + "\r\n";
    data += "From: " + mailbox + "\r\n";
    data += "Sender: " + mailbox + "\r\n";
    data += "Reply-To: " + mailbox + "\r\n";
    data += "Subject: " + EncodeHeaderText(info.Subject) + "\r\n";
    // The recipients are blind copies; the To header shows them the address
    // text they were sent to.
    data += "To: " + SingleLine(info.Recipients).toUtf8() + "\r\n";
    data += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' +
            MessageIdDomain(mail.From) + ">\r\n";
    data += "MIME-Version: 1.0\r\n";
    if (info.AttachmentPath.isEmpty()) {
        // BodyPart starts with its own Content headers and the blank line, so here they complete
        // the headers of the mail itself.
        data += BodyPart(info);
    } else {
        const QByteArray boundary = NewBoundary();
        data += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
        data += "This is a multi-part message in MIME format.\r\n";
        data += "--" + boundary + "\r\n" + BodyPart(info);
        data += "--" + boundary + "\r\n" + AttachmentPart(info.AttachmentPath);
        data += "--" + boundary + "--\r\n";
    }
    mail.Data = data;
    return mail;
}

}  // namespace MailFormat
