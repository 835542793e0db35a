// Writes to an open file descriptor through a buffer of its own. Unlike QFile
// it fails a write that the system takes only in part, and keeps the system's
// reason ("No space left on device") as its error string, so that whoever
// writes can say why.
#pragma once

#include <QByteArray>
#include <QIODevice>

class DescriptorWriter : public QIODevice {
public:
    // Opens the device for writing to fd, which stays the caller's.
    void Attach(int fd);
    // Hands what is buffered to the system.
    bool Flush();
    // Drops what is buffered.
    void close() override;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool WriteOut(const char* data, qint64 size);

    int m_fd = -1;
    QByteArray m_buffer;
};
