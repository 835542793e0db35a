#include "cli/Session.h"

#include "cli/CliError.h"
#include "cli/Command.h"
#include "kernel/Edition.h"
#include "kernel/KernelErrors.h"
#include "platform/DatabaseFile.h"

#include <QFileInfo>

namespace {

// Files of format 7 and later name the edition that wrote them; a command keeps
// it, so that changing a task from the command line does not turn a team
// database into a single-user one.
void AdoptEdition(const TTMFacade& kernel)
{
    if (kernel.LoadedVersion() >= 7 && kernel.LoadedEdition() <= Edition::Crew)
        SetEditionCode(kernel.LoadedEdition());
}

}  // namespace

TSession::TSession(TInvocation& invocation, Access access)
    : m_invocation(invocation)
    , m_path(invocation.DatabasePath())
    , m_kernel(&m_prompt)
{
    Open(access);
    Load();
}

void TSession::Open(Access access)
{
    if (m_path.isEmpty())
        throw UsageError(QStringLiteral("The database file name is empty."));
    if (QFileInfo(m_path).isDir())
        throw FileError(QStringLiteral("%1: Is a folder, not a database file.").arg(m_path));
    DatabaseFile::Status status = DatabaseFile::Status::Failed;
    QString error;
    const auto mode = access == Access::Write ? DatabaseFile::Access::ReadWrite : DatabaseFile::Access::ReadOnly;
    std::unique_ptr<DatabaseFile> file = DatabaseFile::Open(m_path, mode, false, &status, &error);
    if (!file)
        throw FileError(QStringLiteral("%1: %2").arg(m_path, error));
    m_kernel.SetStream(std::move(file));
}

void TSession::Load()
{
    m_kernel.SetPasswordCallback([this](bool* rejected) {
        const std::optional<QString> password = m_invocation.Password();
        m_passwordMissing = !password.has_value();
        *rejected = m_passwordMissing || !m_kernel.CheckDatabasePassword(*password);
    });
    if (!m_kernel.Load(false)) {
        const QString message = m_prompt.Messages.isEmpty() ? QStringLiteral("Error while reading file.")
                                                             : m_prompt.Messages.join(QLatin1Char('\n'));
        throw FileError(QStringLiteral("%1: %2").arg(m_path, message));
    }
    if (m_kernel.LoadRejected()) {
        throw ECliError(ExitCode::Password,
                        m_passwordMissing
                            ? QStringLiteral("%1 is protected by a password; give it with --password-file FILE or "
                                             "--password-stdin.")
                                  .arg(m_path)
                            : QStringLiteral("Invalid Password"));
    }
    AdoptEdition(m_kernel);
}

void TSession::Save()
{
    try {
        m_kernel.Save();
    } catch (const EKernelError& error) {
        throw FileError(QStringLiteral("%1: %2").arg(m_path, QString::fromStdString(error.what())));
    }
}
