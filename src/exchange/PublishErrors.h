// The failure of a mail or upload: its text is what the user is shown.
#pragma once

#include <QString>

#include <stdexcept>

class EPublishError : public std::runtime_error {
public:
    explicit EPublishError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString Message() const { return QString::fromUtf8(what()); }
};
