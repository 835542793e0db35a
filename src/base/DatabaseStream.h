// What the kernel holds of an open database: a device to read it from, and a
// way to replace its whole contents. The file implementation writes a new file
// beside the old one and renames it over, so that a failed save never leaves a
// damaged database; the in-memory one serves tests and the clipboard.
#pragma once

#include <QBuffer>
#include <QByteArray>

class QIODevice;

class IDatabaseStream {
public:
    virtual ~IDatabaseStream() = default;
    // The current contents, for reading.
    virtual QIODevice* Device() = 0;
    // A device that takes the complete new contents.
    virtual QIODevice* BeginWrite() = 0;
    // Makes what was written the database; raises EWriteError when that fails,
    // and then the previous contents stay as they were.
    virtual void CommitWrite() = 0;
    // Forgets what was written.
    virtual void AbortWrite() = 0;
};

class TMemoryDatabaseStream : public IDatabaseStream {
public:
    explicit TMemoryDatabaseStream(const QByteArray& contents = QByteArray());

    const QByteArray& Contents() const { return m_contents; }

    QIODevice* Device() override;
    QIODevice* BeginWrite() override;
    void CommitWrite() override;
    void AbortWrite() override;

private:
    QByteArray m_contents;
    QByteArray m_pending;
    QBuffer m_reader;
    QBuffer m_writer;
};
