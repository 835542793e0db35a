/*
 * Composes mails with ComposeMail and reads the raw bytes back with a small parser and decoders of
 * its own, so that what is checked is what a receiver would see. Parse splits a message into
 * headers and body, and works the same on one part of a multipart mail; the two decoders then undo
 * the encodings of header texts and bodies. Expected dates rest on the clock and the UTC zone that
 * the test program's main() sets before any test runs. A mail that cannot be composed is expected
 * to end in EPublishError.
 */
#include "transfer/MailMessage.h"

#include "base/KernelErrors.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace MailFormat;

namespace {

// Headers stay a list, not a map, so that a test can check their order and a repeated name would
// show up.
struct TParsed {
    QList<QPair<QByteArray, QByteArray>> headers;  // in order
    QByteArray body;
    // Ignores case in the name and returns the first match. A missing header and an empty one
    // compare equal.
    QByteArray Header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return QByteArray();
    }
};

// Headers (unfolded) and body of a message or MIME part.
TParsed Parse(const QByteArray& data)
{
    // The data must hold the blank line that ends the headers: the body is taken from four bytes
    // after its start, which skips both line breaks.
    TParsed parsed;
    const qsizetype end = data.indexOf("\r\n\r\n");
    const QByteArray head = data.left(end);
    parsed.body = data.mid(end + 4);
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray clean = line.endsWith('\r') ? line.chopped(1) : line;
        // A line that starts with a blank continues the header above it. The blank is kept, so
        // "Subject: a", then " b", reads as "a b".
        if (clean.startsWith(' ') && !parsed.headers.isEmpty()) {
            parsed.headers.last().second += clean;
            continue;
        }
        const qsizetype colon = clean.indexOf(':');
        // Skips the colon and the one blank that follows it.
        parsed.headers.append({clean.left(colon), clean.mid(colon + 2)});
    }
    return parsed;
}

// Undoes quoted-printable: "=" and two hex digits are one byte, so "=3D" gives "=", and "=" at the
// end of a line is a soft break that vanishes. The result is still bytes; a character such as ß is
// complete only once both of its bytes are out, so callers convert from UTF-8 afterwards.
QByteArray DecodeQuotedPrintable(const QByteArray& text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
        } else if (text.mid(i + 1, 2) == "\r\n") {
            i += 2;
        } else {
            out += static_cast<char>(text.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        }
    }
    return out;
}

QString DecodeEncodedWords(const QByteArray& value)
{
    // Matches only base64 words in UTF-8. Text outside such words is dropped from the result, so a
    // comparison with the whole subject also shows that nothing was left unencoded.
    static const QRegularExpression word(QStringLiteral(R"(=\?UTF-8\?B\?([A-Za-z0-9+/=]*)\?=)"));
    // The bytes of the words are joined before the conversion to text; the blanks and line breaks
    // between words do not count as text.
    QByteArray bytes;
    auto it = word.globalMatch(QString::fromLatin1(value));
    while (it.hasNext())
        bytes += QByteArray::fromBase64(it.next().captured(1).toLatin1());
    return QString::fromUtf8(bytes);
}

// The result is a plain text mail without a file; tests that need HTML or an attachment set those
// fields afterwards.
TEMailMsgInfo Mail(const QString& subject, const QStringList& body, const QString& recipients)
{
    TEMailMsgInfo info;
    info.Subject = subject;
    info.Body = body;
    info.Recipients = recipients;
    return info;
}

const TMailSender Sender{QStringLiteral("Tarvo Desk"), QStringLiteral("desk@example.org")};

}  // namespace

// The recipients text serves two ends: the To header repeats it as typed, stray commas included,
// while mail.Recipients holds the bare addresses for delivery, with the name "Bob" and the empty
// entries gone.
TEST(MailMessage, APlainMailCarriesTheSenderThriceTheAddressTextAsToAndA7bitBody)
{
    const TComposedMail mail = ComposeMail(
        Mail(QStringLiteral("Weekly"), {QStringLiteral("line one"), QStringLiteral("line two")},
             QStringLiteral("ann@example.org; Bob <bob@example.org>,,")),
        Sender);
    EXPECT_EQ(mail.From, QStringLiteral("desk@example.org"));
    EXPECT_EQ(mail.Recipients, QStringList({"ann@example.org", "bob@example.org"}));
    const TParsed parsed = Parse(mail.Data);
    QList<QByteArray> names;
    for (const auto& header : parsed.headers)
        names.append(header.first);
    // Comparing the whole list fixes the order too, and fails on any extra header.
    EXPECT_EQ(names, QList<QByteArray>({"Date", "From", "Sender", "Reply-To", "Subject", "To", "Message-ID",
                                        "MIME-Version", "Content-Type", "Content-Transfer-Encoding"}));
    EXPECT_EQ(parsed.Header("Date"), "Wed, 15 May 2024 10:30:00 +0000");
    for (const char* name : {"From", "Sender", "Reply-To"})
        EXPECT_EQ(parsed.Header(name), "\"Tarvo Desk\" <desk@example.org>") << name;
    EXPECT_EQ(parsed.Header("Subject"), "Weekly");
    EXPECT_EQ(parsed.Header("To"), "ann@example.org; Bob <bob@example.org>,,");
    // Only the end is compared: it must be the domain of the sender's address.
    EXPECT_TRUE(parsed.Header("Message-ID").endsWith("@example.org>"));
    EXPECT_EQ(parsed.Header("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(parsed.Header("Content-Transfer-Encoding"), "7bit");
    EXPECT_EQ(parsed.body, "line one\r\nline two\r\n");
    EXPECT_FALSE(mail.Data.contains("Bcc"));
}

TEST(MailMessage, TextBeyondAsciiIsDeclaredUtf8AndEncodedSoItArrivesIntact)
{
    TEMailMsgInfo info = Mail(QStringLiteral("Grüße – Überprüfung der Aufgaben für Jürgen und Zoë, bitte bis Freitag ✓"),
                              {QStringLiteral("<p>Straße</p>"), QStringLiteral("naïve café")},
                              QStringLiteral("ann@example.org"));
    info.IsHtml = true;
    const TComposedMail mail = ComposeMail(info, {QStringLiteral("Jörg Öster"), QStringLiteral("j@example.org")});
    // Splitting at the line feed leaves the carriage return on the line, so 78 here means at most
    // 77 characters of text.
    for (const QByteArray& line : mail.Data.split('\n')) {
        EXPECT_LE(line.size(), 78) << line.constData();
        for (const char c : line)
            ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "a raw 8-bit byte in " << line.constData();
    }
    const TParsed parsed = Parse(mail.Data);
    EXPECT_EQ(DecodeEncodedWords(parsed.Header("Subject")), info.Subject);
    // Only the display name is encoded. The address has to stay readable as it is, or the mail
    // could not be answered.
    EXPECT_TRUE(parsed.Header("From").endsWith(" <j@example.org>"));
    EXPECT_EQ(DecodeEncodedWords(parsed.Header("From")), QStringLiteral("Jörg Öster"));
    EXPECT_EQ(parsed.Header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(parsed.Header("Content-Transfer-Encoding"), "quoted-printable");
    // The two body entries become two lines, each ended by CR LF, the last one included.
    EXPECT_EQ(QString::fromUtf8(DecodeQuotedPrintable(parsed.body)), QStringLiteral("<p>Straße</p>\r\nnaïve café\r\n"));
}

// This body is pure ASCII, yet 7bit will not do: mail lines may have at most 998 characters, and
// this one has over 2000. Lone "\n" and "\r" are not valid in a mail either, so each must come out
// as a full CR LF.
TEST(MailMessage, LongLinesAndLoneLineBreaksStillMakeAValidBody)
{
    const QString longLine(2000, QLatin1Char('x'));
    const TComposedMail mail = ComposeMail(
        Mail(QStringLiteral("Long"), {longLine + QStringLiteral(" end "), QStringLiteral("a\nb\rc")},
             QStringLiteral("ann@example.org")),
        Sender);
    const TParsed parsed = Parse(mail.Data);
    EXPECT_EQ(parsed.Header("Content-Transfer-Encoding"), "quoted-printable");
    // Quoted-printable allows 76 characters a line; the carriage return left by the split makes it
    // 77.
    for (const QByteArray& line : parsed.body.split('\n'))
        EXPECT_LE(line.size(), 77);
    // "a\nb\rc" arrives as three lines, and the blank after "end" survives because it is encoded.
    EXPECT_EQ(DecodeQuotedPrintable(parsed.body), (longLine + QStringLiteral(" end \r\na\r\nb\r\nc\r\n")).toLatin1());
    EXPECT_FALSE(parsed.body.contains(" \r\n")) << "trailing blanks must be encoded";
}

TEST(MailMessage, LineBreaksInHeaderValuesCannotAddHeaders)
{
    const TComposedMail mail =
        ComposeMail(Mail(QStringLiteral("Hi\r\nBcc: spy@example.org"), {QStringLiteral("x")},
                         QStringLiteral("ann@example.org;\r\nX-Evil:1")),
                    {QStringLiteral("Desk\nX-Other: 2"), QStringLiteral("desk@example.org")});
    const TParsed parsed = Parse(mail.Data);
    EXPECT_EQ(parsed.Header("Bcc"), QByteArray());
    EXPECT_EQ(parsed.Header("X-Evil"), QByteArray());
    EXPECT_EQ(parsed.Header("X-Other"), QByteArray());
    // The carriage return and the line feed each become a blank, hence two blanks. The text stays,
    // but inside the value it was given for.
    EXPECT_EQ(parsed.Header("Subject"), "Hi  Bcc: spy@example.org");
    EXPECT_EQ(parsed.Header("To"), "ann@example.org;  X-Evil:1");
}

// Each case must throw EPublishError with the given text in its message. A list of separators
// alone counts as no recipient. The address with a line break matters because addresses end up in
// SMTP command lines, where a break would end the command.
TEST(MailMessage, UnusableAddressesAndMissingRecipientsAreRefusedWithTheirText)
{
    struct Case {
        const char* recipients;
        const char* sender;
        const char* message;
    };
    const Case cases[] = {
        {"", "desk@example.org", "has no recipient address"},
        {" ; , ", "desk@example.org", "has no recipient address"},
        {"ann smith@example.org", "desk@example.org", "\"ann smith@example.org\" is not a valid e-mail address."},
        {"a@example.org>\r\nRCPT TO:<b@example.org", "desk@example.org", "is not a valid e-mail address."},
        {"Ann <>", "desk@example.org", "\"Ann <>\" is not a valid e-mail address."},
        {"ann@example.org", "desk @example.org", "\"desk @example.org\" is not a valid e-mail address."},
    };
    for (const Case& c : cases) {
        try {
            ComposeMail(Mail(QStringLiteral("S"), {}, QString::fromUtf8(c.recipients)),
                        {QString(), QString::fromUtf8(c.sender)});
            // Reached only when ComposeMail returned without throwing.
            ADD_FAILURE() << "accepted " << c.recipients;
        } catch (const EPublishError& error) {
            EXPECT_TRUE(error.Message().contains(QString::fromUtf8(c.message))) << error.what();
        }
    }
    // No sender address is the null sender, which servers accept for notices.
    EXPECT_EQ(ComposeMail(Mail(QStringLiteral("S"), {}, QStringLiteral("a@example.org")), {}).From, QString());
}

TEST(MailMessage, AnAttachmentIsASecondPartCarryingTheFileInBase64)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tasks-1.csv"));
    QByteArray content;
    // Lone carriage returns and non-ASCII text would both be changed by any treatment as text, so
    // equality later shows that the file travels byte for byte.
    for (int i = 0; i < 300; ++i)
        content += "\"Task " + QByteArray::number(i) + "\",\"Ünïcode\"\r";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closed before composing, so that the buffered content is on disk when ComposeMail reads the
    // file.
    file.close();
    TEMailMsgInfo info = Mail(QStringLiteral("List"), {QStringLiteral("<html>")}, QStringLiteral("ann@example.org"));
    info.IsHtml = true;
    info.AttachmentPath = path;

    const TParsed message = Parse(ComposeMail(info, Sender).Data);
    const QByteArray type = message.Header("Content-Type");
    ASSERT_TRUE(type.startsWith("multipart/mixed; boundary=\"")) << type.constData();
    // Takes what lies between the quotes, which works only while the boundary is the last
    // parameter of the header.
    const QByteArray boundary = type.mid(type.indexOf('"') + 1).chopped(1);
    QList<QByteArray> pieces;
    const QByteArray separator = "--" + boundary;
    // Cuts the body at each separator. Three separators give four pieces; when none is left, the
    // rest becomes the last piece.
    for (qsizetype from = 0;;) {
        const qsizetype at = message.body.indexOf(separator, from);
        pieces.append(message.body.mid(from, at < 0 ? -1 : at - from));
        if (at < 0)
            break;
        from = at + separator.size();
    }
    ASSERT_EQ(pieces.size(), 4);  // preamble, two parts, closing "--"
    EXPECT_TRUE(pieces[3].startsWith("--"));
    // Skips the line break that ends the separator line, so that the part starts at its first
    // header.
    const TParsed text = Parse(pieces[1].mid(2));
    EXPECT_EQ(text.Header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(text.body, "<html>\r\n");
    const TParsed attachment = Parse(pieces[2].mid(2));
    EXPECT_EQ(attachment.Header("Content-Type"), "text/csv; name=\"tasks-1.csv\"");
    EXPECT_EQ(attachment.Header("Content-Disposition"), "attachment; filename=\"tasks-1.csv\"");
    EXPECT_EQ(attachment.Header("Content-Transfer-Encoding"), "base64");
    // Decoding passes over the line breaks within the base64 text.
    EXPECT_EQ(QByteArray::fromBase64(attachment.body), content);
    for (const QByteArray& line : attachment.body.split('\n'))
        EXPECT_LE(line.size(), 77);

    // A file that is not there must stop the mail, not let it go out without its attachment.
    info.AttachmentPath = folder.filePath(QStringLiteral("gone.csv"));
    EXPECT_THROW(ComposeMail(info, Sender), EPublishError);
}

TEST(MailMessage, HeaderTextStaysPlainWhenItCanAndSplitsEncodedWordsOnWholeCharacters)
{
    EXPECT_EQ(EncodeHeaderText(QStringLiteral("To Do List for 'Ann'")), "To Do List for 'Ann'");
    // "Grüße" is 7 bytes in UTF-8, which makes 12 base64 characters with the padding.
    EXPECT_EQ(EncodeHeaderText(QStringLiteral("Grüße")), "=?UTF-8?B?R3LDvMOfZQ==?=");
    EXPECT_EQ(EncodeHeaderText(QStringLiteral("Line\r\nBreak")), "Line  Break");
    // Plain ASCII, but "=?" would look like the start of an encoded word to a reader, so the text
    // must be encoded.
    EXPECT_EQ(EncodeHeaderText(QStringLiteral("looks =?like?= a word")).left(10), "=?UTF-8?B?");
    // 40 letters and six emoji of 4 bytes are 64 bytes, too many for one word. A word may have 75
    // characters; its frame takes 12, which leaves room for 60 of base64, or 45 bytes. After the
    // letters only one whole emoji fits, so the first word must end by byte 44.
    const QString emoji = QString(40, QLatin1Char('a')) + QString::fromUtf8("😀😀😀😀😀😀");
    const QByteArray encoded = EncodeHeaderText(emoji);
    for (const QByteArray& word : encoded.split('\n'))
        EXPECT_LE(word.trimmed().size(), 75);
    EXPECT_EQ(DecodeEncodedWords(encoded), emoji);
    // Inside the quoted name, a quote and a backslash each need a backslash before them.
    EXPECT_EQ(Mailbox({QStringLiteral("O\"Brien \\ Co"), QStringLiteral("o@example.org")}),
              "\"O\\\"Brien \\\\ Co\" <o@example.org>");
    // Without a name the address stands alone, without angle brackets.
    EXPECT_EQ(Mailbox({QString(), QStringLiteral("o@example.org")}), "o@example.org");
}

TEST(MailMessage, TheDateHeaderNamesTheDayAndTheOffsetInEnglish)
{
    using testing_support::Dt;
    // The offset is +0000 because the tests run in UTC.
    EXPECT_EQ(DateHeader(Dt(2024, 5, 15, 10, 30)), "Wed, 15 May 2024 10:30:00 +0000");
    EXPECT_EQ(DateHeader(Dt(2023, 12, 31, 23, 59, 58)), "Sun, 31 Dec 2023 23:59:58 +0000");
}
