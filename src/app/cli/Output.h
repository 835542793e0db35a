// Standard output of the tool: UTF-8 text collected in large blocks, so that a
// listing of a hundred thousand tasks costs a few writes, not one per line.
// Every write is checked: the first failure is kept (and what follows is
// dropped) so that the command can end with an error instead of reporting
// success over output that never arrived.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

class TOutput {
public:
    explicit TOutput(std::FILE* stream = stdout)
        : m_stream(stream)
    {
    }
    ~TOutput() { Flush(); }
    TOutput(const TOutput&) = delete;
    TOutput& operator=(const TOutput&) = delete;

    TOutput& operator<<(const QString& text) { return Append(text.toUtf8()); }
    TOutput& operator<<(const char* text) { return Append(QByteArray(text)); }
    TOutput& operator<<(char c) { return Append(&c, 1); }
    TOutput& Append(const QByteArray& bytes) { return Append(bytes.constData(), bytes.size()); }
    // Bytes that are already UTF-8.
    TOutput& Append(const char* bytes, qsizetype size)
    {
        if (m_error == 0 && m_stream) {
            m_buffer.append(bytes, size);
            if (m_buffer.size() >= kBlock)
                Flush();
        }
        return *this;
    }

    // Hands what is collected to the stream and the stream to the system.
    void Flush();
    // Flushes and closes the stream (which then takes no more output); false
    // when any write of this output failed. Some file systems only report a
    // full disk when the file is closed.
    bool Close();
    // The system error number of the first write that failed; 0 for none.
    int Error() const { return m_error; }

    // What to tell on standard error when the output cannot be written: the
    // one result of a command that changed the database (the id of a new task)
    // must not be lost with it.
    void SetNoteIfLost(const QString& note) { m_noteIfLost = note; }
    const QString& NoteIfLost() const { return m_noteIfLost; }

    // The width of the terminal the output goes to, in cells; 0 when it does not
    // go to a terminal or the width is unknown.
    int TerminalWidth() const;

private:
    static constexpr qsizetype kBlock = qsizetype(1) << 16;

    void Failed(int error);

    std::FILE* m_stream;  // null once closed
    QByteArray m_buffer;
    int m_error = 0;
    QString m_noteIfLost;
};
