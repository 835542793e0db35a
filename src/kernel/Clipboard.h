// The clipboard as the kernel sees it: bytes under a named format. The windows
// put them on the desktop clipboard; tests and the command-line tool keep them in memory.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

class IClipboard {
public:
    virtual ~IClipboard() = default;
    // Empties the clipboard and puts the bytes on it under the format.
    virtual void SetData(const QString& format, const QByteArray& bytes) = 0;
    virtual bool HasFormat(const QString& format) const = 0;
    virtual QByteArray Data(const QString& format) const = 0;
};

class TMemoryClipboard : public IClipboard {
public:
    void SetData(const QString& format, const QByteArray& bytes) override
    {
        m_data.clear();
        m_data.insert(format, bytes);
    }
    bool HasFormat(const QString& format) const override { return m_data.contains(format); }
    QByteArray Data(const QString& format) const override { return m_data.value(format); }

private:
    QMap<QString, QByteArray> m_data;
};
