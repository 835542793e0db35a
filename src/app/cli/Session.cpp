#include "cli/Session.h"

#include "base/Edition.h"
#include "base/KernelErrors.h"
#include "cli/CliError.h"
#include "cli/Command.h"
#include "kernel/FormatVersion.h"
#include "platform/DatabaseFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>

namespace {

bool g_endWithProcess = false;

// The database file read through a device that knows the file's size: the
// archive checks every text's length against the bytes left, and the file's
// own device asks the file system for its size each time, which costs more
// than the rest of loading a large database. Locking and saving stay the
// file's.
class TSizedReader : public QIODevice {
public:
    explicit TSizedReader(QIODevice* file)
        : m_file(file)
        , m_size(file->size())
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    bool seek(qint64 pos) override { return m_file->seek(pos) && QIODevice::seek(pos); }

protected:
    qint64 readData(char* data, qint64 maxSize) override { return m_file->read(data, maxSize); }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice* m_file;  // not owned
    qint64 m_size;
};

class TCliDatabaseStream : public IDatabaseStream {
public:
    explicit TCliDatabaseStream(std::unique_ptr<DatabaseFile> file)
        : m_file(std::move(file))
    {
    }

    QIODevice* Device() override
    {
        if (!m_reader)
            m_reader = std::make_unique<TSizedReader>(m_file->Device());
        return m_reader.get();
    }
    QIODevice* BeginWrite() override { return m_file->BeginWrite(); }
    void CommitWrite() override
    {
        m_file->CommitWrite();
        // The new file took the old one's place, with a size of its own.
        m_reader.reset();
    }
    void AbortWrite() override { m_file->AbortWrite(); }

private:
    std::unique_ptr<DatabaseFile> m_file;
    std::unique_ptr<TSizedReader> m_reader;
};

// Files of format 7 and later name the edition that wrote them; a command keeps
// it, so that changing a task from the command line does not turn a team
// database into a single-user one.
void AdoptEdition(const TTMFacade& kernel)
{
    if (kernel.LoadedVersion() >= FormatVersion::FirstSectioned && kernel.LoadedEdition() <= Edition::Crew)
        SetEditionCode(kernel.LoadedEdition());
}

}  // namespace

TSession::TSession(TInvocation& invocation, Access access)
    : m_invocation(invocation)
    , m_path(invocation.DatabasePath())
    , m_kernel(std::make_unique<TTMFacade>(&m_prompt))
{
    Open(access);
    Load();
}

TSession::~TSession()
{
    if (g_endWithProcess)
        (void)m_kernel.release();  // deliberately left to the end of the process
}

void TSession::EndWithProcess(bool on)
{
    g_endWithProcess = on;
}

void TSession::Open(Access access)
{
    if (m_path.isEmpty())
        throw UsageError(QCoreApplication::translate("TSession", "The database file name is empty."));
    if (QFileInfo(m_path).isDir())
        throw FileError(QCoreApplication::translate("TSession", "%1: Is a folder, not a database file.").arg(m_path));
    DatabaseFile::Status status = DatabaseFile::Status::Failed;
    QString error;
    const auto mode = access == Access::Read ? DatabaseFile::Access::ReadOnly : DatabaseFile::Access::ReadWrite;
    std::unique_ptr<DatabaseFile> file = access == Access::Create
                                             ? DatabaseFile::Create(m_path, &status, &error)
                                             : DatabaseFile::Open(m_path, mode, false, &status, &error);
    if (!file)
        throw FileError(QStringLiteral("%1: %2").arg(m_path, error));
    m_kernel->SetStream(std::make_unique<TCliDatabaseStream>(std::move(file)));
}

void TSession::Load()
{
    m_kernel->SetPasswordCallback([this](bool* rejected) {
        const std::optional<QString> password = m_invocation.Password();
        m_passwordMissing = !password.has_value();
        *rejected = m_passwordMissing || !m_kernel->CheckDatabasePassword(*password);
    });
    if (!m_kernel->Load(false)) {
        const QString message = m_prompt.Messages.isEmpty() ? QCoreApplication::translate("TSession", "Error while reading file.")
                                                             : m_prompt.Messages.join(QLatin1Char('\n'));
        throw FileError(QStringLiteral("%1: %2").arg(m_path, message));
    }
    if (m_kernel->LoadRejected()) {
        throw ECliError(ExitCode::Password,
                        m_passwordMissing
                            ? QCoreApplication::translate("TSession", "%1 is protected by a password; give it "
                                                                      "with --password-file FILE or --password-stdin.")
                                  .arg(m_path)
                            : QCoreApplication::translate("TSession", "Invalid Password"));
    }
    AdoptEdition(*m_kernel);
}

void TSession::Save()
{
    try {
        m_kernel->Save();
    } catch (const EKernelError& error) {
        throw FileError(QStringLiteral("%1: %2").arg(m_path, QString::fromStdString(error.what())));
    }
}
