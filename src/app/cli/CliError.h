// How a command of the tool fails: an exit code that scripts can test and the
// message for standard error.
#pragma once

#include <QString>

#include <stdexcept>

namespace ExitCode {
constexpr int Ok = 0;
constexpr int Usage = 1;     // wrong arguments or input; a usage line follows the message
constexpr int File = 2;      // the database cannot be opened, read or written, or is locked; or any other failure
constexpr int Password = 3;  // wrong or missing password
}  // namespace ExitCode

class ECliError : public std::runtime_error {
public:
    ECliError(int code, const QString& message, bool showUsage = false)
        : std::runtime_error(message.toStdString())
        , m_code(code)
        , m_message(message)
        , m_showUsage(showUsage)
    {
    }

    int Code() const { return m_code; }
    const QString& Message() const { return m_message; }
    bool ShowUsage() const { return m_showUsage; }

private:
    int m_code;
    QString m_message;
    bool m_showUsage;
};

// Arguments the command cannot work with: the message and the command's usage.
inline ECliError UsageError(const QString& message)
{
    return ECliError(ExitCode::Usage, message, true);
}

// Input that is well formed but refused (a task that does not exist, a name
// left empty): the message alone.
inline ECliError InputError(const QString& message)
{
    return ECliError(ExitCode::Usage, message, false);
}

inline ECliError FileError(const QString& message)
{
    return ECliError(ExitCode::File, message, false);
}
