/*
 * Moves numbers and texts between memory and a QIODevice in a fixed little-endian form, a text
 * being a 32-bit byte count followed by its encoded bytes. With buffering on, reads are served
 * from the read-ahead m_in and writes gather in m_out until it reaches kFlushAt or Flush is
 * called, so a writer must end with Flush. Short reads and failed writes surface as EReadError and
 * EWriteError.
 */
#include "base/Arch.h"

#include "base/KernelErrors.h"
#include "base/TextCodec.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Strings from a stream whose size is unknown are read in pieces of this size,
// so that a huge length in damaged data cannot make us allocate it up front.
constexpr qint64 kChunk = 64 * 1024;
constexpr qsizetype kAsciiPiece = 256;

// Plain ASCII reads and writes the same in either of the file's encodings, and
// most texts are: those skip the encoding rules (TextCodec).
bool IsAscii(QByteArrayView bytes)
{
    // All bytes are ORed together, so one high bit anywhere survives to the end: 0x41 | 0xE9 =
    // 0xE9, which has 0x80 set. memcpy allows the words to start at an unaligned address. Empty
    // input counts as ASCII.
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    quint64 any = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        any |= word;
    }
    for (; i < n; ++i)
        any |= static_cast<quint8>(p[i]);
    return (any & 0x8080808080808080ULL) == 0;
}

bool IsAscii(const QString& text)
{
    // The same idea on UTF-16 units: a unit of 0x80 or more has a bit at or above 0x80, which
    // keeps the OR from staying below it.
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    char16_t any = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        any |= p[i];
    return any < 0x80;
}

QString Decode(QByteArrayView bytes)
{
    return IsAscii(bytes) ? QString::fromLatin1(bytes) : TextCodec::Decode(bytes);
}

}

void TArchOutput::Reserve(qint64 capacity)
{
    if (capacity <= m_capacity)
        return;
    // The result goes to a variable of its own because a failed realloc leaves the old block
    // valid; m_data still owns it when bad_alloc is thrown.
    void* grown = std::realloc(m_data, static_cast<size_t>(capacity));
    if (!grown)
        throw std::bad_alloc();
    m_data = static_cast<char*>(grown);
    m_capacity = capacity;
}

// The object can be used again afterwards: Reserve then starts from a null pointer, for which
// realloc allocates afresh.
void TArchOutput::Release()
{
    std::free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
}

TArch::TArch(QIODevice* stream)
    : m_stream(stream)
{
}

// Only sets the flag. Bytes waiting in m_out stay there until Flush, and BytesLeft no longer
// counts unread bytes in m_in, so switch while neither buffer holds anything.
void TArch::SetBuffered(bool on)
{
    m_buffered = on;
}

void TArch::Flush()
{
    if (m_out.Size() == 0)
        return;
    // Emptied before the write, so that a failed one is not written again.
    const qint64 size = m_out.Size();
    // The size is saved first because clearing resets it. The bytes are still read after this, so
    // Clear must leave the block in place.
    m_out.Clear();
    WriteDevice(m_out.Data(), size);
}

// Gives -1 for a sequential device, whose end is unknown. The device's position is already past
// the read-ahead, so its unread part is added back: with size 100000, position 65536 and 1536
// bytes used, 64000 + 34464 = 98464 are left.
qint64 TArch::BytesLeft() const
{
    if (m_stream->isSequential())
        return -1;
    const qint64 readAhead = m_buffered ? m_in.size() - m_inPos : 0;
    return readAhead + m_stream->size() - m_stream->pos();
}

// Overwrites m_in, so it may be called only once all of it is consumed. A sequential device with
// nothing ready gets up to 30 seconds; false means that no bytes came.
bool TArch::Refill()
{
    m_in.resize(kChunk);
    m_inPos = 0;
    qint64 got = m_stream->read(m_in.data(), kChunk);
    if (got == 0 && m_stream->isSequential() && m_stream->waitForReadyRead(30000))
        got = m_stream->read(m_in.data(), kChunk);
    m_in.resize(got > 0 ? got : 0);
    return got > 0;
}

void TArch::ReadBeyondReadAhead(char* buffer, qint64 count)
{
    if (!m_buffered) {
        ReadDevice(buffer, count);
        return;
    }
    // Read-ahead is used up before the device is touched, which keeps the bytes in order. With 10
    // bytes left and 100 wanted, 10 are copied, m_in is refilled and 90 follow.
    while (count > 0) {
        const qint64 available = m_in.size() - m_inPos;
        if (available > 0) {
            const qint64 n = std::min(available, count);
            std::memcpy(buffer, m_in.constData() + m_inPos, static_cast<size_t>(n));
            m_inPos += n;
            buffer += n;
            count -= n;
        } else if (count >= kChunk) {
            ReadDevice(buffer, count);  // a large piece goes straight through
            return;
        } else if (!Refill()) {
            throw EReadError(QCoreApplication::translate("TTMArch", "unexpected end of data").toStdString());
        }
    }
}

// A device may deliver less than was asked, so this loops until count is reached. Zero bytes from
// a sequential device may only mean "not yet": it waits up to 30 seconds for more before giving
// up.
void TArch::ReadDevice(char* buffer, qint64 count)
{
    qint64 done = 0;
    while (done < count) {
        const qint64 got = m_stream->read(buffer + done, count - done);
        if (got <= 0) {
            if (got == 0 && m_stream->isSequential() && m_stream->waitForReadyRead(30000))
                continue;
            throw EReadError(QCoreApplication::translate("TTMArch", "unexpected end of data").toStdString());
        }
        done += got;
    }
}

void TArch::WriteBeyondBuffer(const char* buffer, qint64 count)
{
    if (!m_buffered) {
        WriteDevice(buffer, count);
        return;
    }
    // The piece is appended whole and the size tested afterwards, so m_out can grow past kFlushAt
    // by up to one piece.
    m_out.Append(buffer, count);
    if (m_out.Size() >= kFlushAt)
        Flush();
}

void TArch::WriteDevice(const char* buffer, qint64 count)
{
    qint64 done = 0;
    while (done < count) {
        const qint64 put = m_stream->write(buffer + done, count - done);
        // The device's own reason: a file says what the system said
        // ("No space left on device"), and the caller names the file.
        if (put <= 0)
            throw EWriteError(m_stream->errorString().toStdString());
        done += put;
    }
}

QByteArray TArch::ReadBytes(qint64 count)
{
    QByteArray bytes;
    // With a known size, a length beyond the end is refused before any memory is taken for it.
    if (!m_stream->isSequential()) {
        const qint64 readAhead = m_buffered ? m_in.size() - m_inPos : 0;
        if (count > readAhead + m_stream->size() - m_stream->pos())
            throw EReadError(QCoreApplication::translate("TTMArch", "length beyond the end of data").toStdString());
        bytes.resize(count);
        ReadExact(bytes.data(), count);
        return bytes;
    }
    // Memory grows only as data arrives: 150000 bytes come as 65536, 65536 and 18928.
    while (bytes.size() < count) {
        const qint64 piece = std::min(kChunk, count - bytes.size());
        const qsizetype at = bytes.size();
        bytes.resize(at + piece);
        ReadExact(bytes.data() + at, piece);
    }
    return bytes;
}

void TArch::WriteRawByte(quint8 value)
{
    const char c = static_cast<char>(value);
    WriteExact(&c, 1);
}

double TArch::ReadDouble()
{
    char raw[8];
    ReadExact(raw, 8);
    const quint64 bits = qFromLittleEndian<quint64>(raw);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString TArch::ReadString()
{
    const qint32 length = ReadInt32();
    if (length < 0)
        throw EReadError(QCoreApplication::translate("TTMArch", "negative string length").toStdString());
    if (length == 0)
        return QString();
    // Straight from the read-ahead when the whole text is there: no copy.
    if (m_buffered && length <= m_in.size() - m_inPos) {
        // The view points into m_in, so it must be decoded before another read can refill the
        // buffer.
        const QByteArrayView bytes(m_in.constData() + m_inPos, length);
        m_inPos += length;
        return Decode(bytes);
    }
    return Decode(ReadBytes(length));
}

void TArch::WriteInt32(qint32 value)
{
    char raw[4];
    qToLittleEndian<qint32>(value, raw);
    WriteExact(raw, 4);
}

void TArch::WriteBool(bool value)
{
    WriteRawByte(value ? 1 : 0);
}

void TArch::WriteDouble(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char raw[8];
    qToLittleEndian<quint64>(bits, raw);
    WriteExact(raw, 8);
}

void TArch::WriteString(const QString& text)
{
    // In ASCII each character is one byte, so the text's size is already the byte count. Other
    // texts must be encoded first, since the count comes before the bytes.
    if (IsAscii(text)) {
        WriteInt32(static_cast<qint32>(text.size()));
        // Narrowed piece by piece on the stack: no text of its own per string.
        const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
        char piece[kAsciiPiece];
        for (qsizetype at = 0; at < text.size(); at += kAsciiPiece) {
            const qsizetype n = std::min<qsizetype>(kAsciiPiece, text.size() - at);
            for (qsizetype i = 0; i < n; ++i)
                piece[i] = static_cast<char>(p[at + i]);
            WriteExact(piece, n);
        }
        return;
    }
    const QByteArray bytes = TextCodec::Encode(text);
    WriteInt32(static_cast<qint32>(bytes.size()));
    WriteExact(bytes.constData(), bytes.size());
}

TTMArch::TTMArch(QIODevice* stream)
    : TArch(stream)
{
}

// Changing the mode also discards the version, so a version has to be set after the mode, not
// before.
void TTMArch::SetMode(quint8 mode)
{
    m_mode = mode;
    m_version = -1;
}

quint8 TTMArch::ReadByte()
{
    return ReadRawByte();
}

void TTMArch::WriteByte(quint8 value)
{
    WriteRawByte(value);
}
