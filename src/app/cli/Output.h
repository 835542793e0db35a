// Standard output of the tool: UTF-8 text collected in large blocks, so that a
// listing of a hundred thousand tasks costs a few writes, not one per line.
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
    TOutput& operator<<(char c)
    {
        m_buffer.append(c);
        return Settle();
    }
    TOutput& Append(const QByteArray& bytes)
    {
        m_buffer.append(bytes);
        return Settle();
    }
    // Bytes that are already UTF-8.
    TOutput& Append(const char* bytes, qsizetype size)
    {
        m_buffer.append(bytes, size);
        return Settle();
    }

    void Flush()
    {
        if (!m_buffer.isEmpty())
            std::fwrite(m_buffer.constData(), 1, static_cast<size_t>(m_buffer.size()), m_stream);
        m_buffer.clear();
        std::fflush(m_stream);
    }

private:
    TOutput& Settle()
    {
        if (m_buffer.size() >= 1 << 16)
            Flush();
        return *this;
    }

    std::FILE* m_stream;
    QByteArray m_buffer;
};
