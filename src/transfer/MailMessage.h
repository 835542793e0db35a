// One queued mail and the message that goes on the wire for it: the envelope
// (sender and blind-copy recipients) and the MIME text with its headers, the
// body part and the optional attachment.
#pragma once

#include "base/DateTime.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TEMailMsgInfo {
    QString Subject;
    QStringList Body;    // lines, sent joined with CR LF
    QString Recipients;  // addresses separated by "," or ";", each a blind copy
    bool IsHtml = false;
    QString AttachmentPath;  // a temporary file, removed once sent; empty for none
};

// Who mails: the From, Sender and Reply-To of every message.
struct TMailSender {
    QString Name;
    QString Address;
};

// What the mail client hands to the server.
struct TComposedMail {
    QString From;            // the envelope sender; empty for the null sender
    QStringList Recipients;  // the envelope recipients
    QByteArray Data;         // the message, lines ended by CR LF
};

namespace MailFormat {

// The entries of an address text, trimmed, empty ones left out.
QStringList SplitAddressList(const QString& text);
// The address of one entry ("Ann <ann@example.org>" or "ann@example.org");
// raises EPublishError for an entry that is no usable address.
QString EnvelopeAddress(const QString& entry);

// A header value: as is when it is plain short ASCII, else RFC 2047 encoded
// words in UTF-8, folded.
QByteArray EncodeHeaderText(const QString& text);
// "Name <address>" with the name quoted or encoded as needed.
QByteArray Mailbox(const TMailSender& sender);
// Quoted-printable text; the CR LF line breaks of the input stay hard breaks.
QByteArray QuotedPrintable(const QByteArray& text);
// Base64 in lines of 76 characters, each ended by CR LF.
QByteArray Base64Lines(const QByteArray& data);
// "Wed, 15 May 2024 10:30:00 +0000" for a local date-time.
QByteArray DateHeader(TDateTime when);

// The message for one queued mail, dated now. Raises EPublishError when there
// is no recipient, an address is unusable or the attachment cannot be read.
TComposedMail ComposeMail(const TEMailMsgInfo& info, const TMailSender& sender);

}  // namespace MailFormat
