// The primitive values of every binary record (database, clipboard payload,
// recurrence defaults): little-endian, no tags, no padding.
//
// Reads are bounds-checked: a primitive that meets too few bytes, a negative
// string length or one beyond the bytes left raises EReadError, and nothing is
// allocated beyond what the stream actually supplies. A write the stream does
// not take in full raises EWriteError.
#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;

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

    qint32 ReadInt32();
    bool ReadBool();
    double ReadDouble();
    QString ReadString();

    void WriteInt32(qint32 value);
    void WriteBool(bool value);
    void WriteDouble(double value);
    void WriteString(const QString& text);

protected:
    quint8 ReadRawByte();
    void WriteRawByte(quint8 value);
    void ReadExact(char* buffer, qint64 count);
    void WriteExact(const char* buffer, qint64 count);
    QByteArray ReadBytes(qint64 count);

private:
    void ReadDevice(char* buffer, qint64 count);
    void WriteDevice(const char* buffer, qint64 count);
    bool Refill();

    QIODevice* m_stream;  // not owned
    bool m_buffered = false;
    QByteArray m_in;  // read ahead, from m_inPos on not yet consumed
    qsizetype m_inPos = 0;
    QByteArray m_out;  // written, not yet on the device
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
