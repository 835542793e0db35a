// The primitive values of every binary record (database, clipboard payload,
// recurrence defaults): little-endian, no tags, no padding.
//
// Reads are bounds-checked: a primitive that meets too few bytes, a negative
// string length or one beyond the bytes left raises EReadError, and nothing is
// allocated beyond what the stream actually supplies. A write the stream does
// not take in full raises EWriteError.
#pragma once

#include <QString>
#include <QtEndian>
#include <QtGlobal>

#include <algorithm>
#include <cstring>

class QIODevice;

// Bytes written and not yet on the device. Grown with realloc, which moves a
// large block by remapping its pages instead of copying it: a save made in one
// piece never holds its bytes twice.
class TArchOutput {
public:
    TArchOutput() = default;
    ~TArchOutput() { Release(); }
    TArchOutput(const TArchOutput&) = delete;
    TArchOutput& operator=(const TArchOutput&) = delete;

    const char* Data() const { return m_data; }
    qint64 Size() const { return m_size; }
    void Reserve(qint64 capacity);
    void Append(const char* bytes, qint64 count)
    {
        if (count <= 0)
            return;
        if (m_size + count > m_capacity)
            Reserve(std::max(m_size + count, m_capacity * 2));
        std::memcpy(m_data + m_size, bytes, static_cast<size_t>(count));
        m_size += count;
    }
    void Clear() { m_size = 0; }
    void Release();

private:
    char* m_data = nullptr;
    qint64 m_size = 0;
    qint64 m_capacity = 0;
};

class TArch {
public:
    explicit TArch(QIODevice* stream);
    virtual ~TArch() = default;

    QIODevice* Stream() const { return m_stream; }

    // Whole databases are read ahead and written in large pieces: one device
    // call per primitive costs more than the rest of loading. While buffered,
    // the device's position runs ahead of what was read, and what was written
    // reaches the device only with Flush() (which raises EWriteError on failure).
    void SetBuffered(bool on);
    void Flush();
    // The bytes still to read, or -1 when the stream cannot tell.
    qint64 BytesLeft() const;

    qint32 ReadInt32()
    {
        char raw[4];
        ReadExact(raw, 4);
        return qFromLittleEndian<qint32>(raw);
    }
    bool ReadBool() { return ReadRawByte() != 0; }
    double ReadDouble();
    QString ReadString();

    void WriteInt32(qint32 value);
    void WriteBool(bool value);
    void WriteDouble(double value);
    void WriteString(const QString& text);

protected:
    quint8 ReadRawByte()
    {
        char c = 0;
        ReadExact(&c, 1);
        return static_cast<quint8>(c);
    }
    void WriteRawByte(quint8 value);
    // A primitive that lies in the read-ahead is taken here, without a call:
    // loading reads millions of them.
    void ReadExact(char* buffer, qint64 count)
    {
        if (m_buffered && count <= m_in.size() - m_inPos) {
            std::memcpy(buffer, m_in.constData() + m_inPos, static_cast<size_t>(count));
            m_inPos += count;
            return;
        }
        ReadBeyondReadAhead(buffer, count);
    }
    // Likewise a primitive written while buffered.
    void WriteExact(const char* buffer, qint64 count)
    {
        if (m_buffered && m_out.Size() + count < kFlushAt) {
            m_out.Append(buffer, count);
            return;
        }
        WriteBeyondBuffer(buffer, count);
    }
    QByteArray ReadBytes(qint64 count);

private:
    // What is written while buffered goes to the device in pieces of this size.
    static constexpr qint64 kFlushAt = 64 * 1024;

    void WriteBeyondBuffer(const char* buffer, qint64 count);
    void ReadBeyondReadAhead(char* buffer, qint64 count);
    void ReadDevice(char* buffer, qint64 count);
    void WriteDevice(const char* buffer, qint64 count);
    bool Refill();

    QIODevice* m_stream;  // not owned
    bool m_buffered = false;
    QByteArray m_in;  // read ahead, from m_inPos on not yet consumed
    qsizetype m_inPos = 0;
    TArchOutput m_out;  // written, not yet on the device
};

// Adds the state of the database format: direction, the version and the edition
// code read from the header.
class TTMArch : public TArch {
public:
    enum Mode : quint8 { Reading = 0, Writing = 1 };

    explicit TTMArch(QIODevice* stream);

    quint8 GetMode() const { return m_mode; }
    // Sets the direction and forgets the version read before.
    void SetMode(quint8 mode);

    qint32 Version() const { return m_version; }
    void SetVersion(qint32 version) { m_version = version; }
    quint8 EditionCode() const { return m_editionCode; }
    void SetEditionCode(quint8 code) { m_editionCode = code; }

    // The enumeration primitive: one byte holding an ordinal code.
    quint8 ReadByte();
    void WriteByte(quint8 value);

private:
    quint8 m_mode = Reading;
    qint32 m_version = -1;
    quint8 m_editionCode = 0;
};
