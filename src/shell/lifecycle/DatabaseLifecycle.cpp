/*
 * Chooses, creates, opens, saves and switches the database file behind the kernel, and tells the
 * user of failures through the prompt. A database counts as open while the kernel holds its
 * stream, and m_openPath is the name that goes with it. StartUp merely attaches the file, so
 * LoadOpened must follow to read it. A later switch saves, closes, clears and then loads, in that
 * order. The new path is recorded after the load has succeeded, which leaves the previous one in
 * the settings to return to.
 */
#include "shell/lifecycle/DatabaseLifecycle.h"

#include "base/Edition.h"
#include "base/KernelErrors.h"
#include "document/TMFacade.h"
#include "kernel/Prompt.h"
#include "persistence/TMApplicationPropManager.h"
#include "platform/AppPaths.h"
#include "platform/DatabaseFile.h"
#include "shell/lifecycle/LifecycleDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sys/stat.h>

namespace {

// Must equal the context in the QT_TRANSLATE_NOOP marks below, or the translations are not found
// and the source texts appear.
const char* const kContext = "TDatabaseLifecycle";
const char* const kInvalidFileName = QT_TRANSLATE_NOOP("TDatabaseLifecycle", "Invalid file name.");
const char* const kReadError = QT_TRANSLATE_NOOP("TDatabaseLifecycle", "Error while reading file.");
const char* const kCreateError = QT_TRANSLATE_NOOP("TDatabaseLifecycle", "Error while creating database.");
const char* const kFileExists = QT_TRANSLATE_NOOP("TDatabaseLifecycle", "File already exists.");
const char* const kLocked = QT_TRANSLATE_NOOP("TDatabaseLifecycle", "Database file has been locked");
const char* const kInUse = QT_TRANSLATE_NOOP("TDatabaseLifecycle", "The database is in use by another program.");
const char* const kInvalidPassword = QT_TRANSLATE_NOOP("TDatabaseLifecycle", "Invalid Password");
const char* const kSaveError = QT_TRANSLATE_NOOP(
    "TDatabaseLifecycle", "The database could not be saved (%1).\nThe file keeps its previous contents; your "
                          "changes are still open in the program.");
const char* const kCopyError = QT_TRANSLATE_NOOP(
    "TDatabaseLifecycle", "The database could not be written to %1 (%2).\nThe open database is unchanged.");
const char* const kSettingsError =
    QT_TRANSLATE_NOOP("TDatabaseLifecycle", "The settings could not be saved (%1).");
const char* const kSaveTitle = QT_TRANSLATE_NOOP("TDatabaseLifecycle", "Creating a new database file");
const char* const kSaveFilter = QT_TRANSLATE_NOOP("TDatabaseLifecycle", "%1 Database(*.tvdb)");

const QString kExtension = QStringLiteral("tvdb");
const QString kNewDatabaseName = QStringLiteral("new_database");

QString Tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

// A message with the file and the system's reason below it.
QString WithReason(const char* text, const QString& path, const QString& reason)
{
    return Tr(text) + QStringLiteral("\n\n%1: %2").arg(QDir::toNativeSeparators(path), reason);
}

QString Absolute(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

// Whether path names a database this process holds open (itself, or through
// another name or link).
bool IsHeldOpen(const QString& path)
{
    // stat follows symbolic links, so a link and its target give the same device and inode. A path
    // that cannot be examined counts as not held.
    struct stat st;
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return DatabaseFile::IsOpenDatabase(st.st_dev, st.st_ino);
}

}  // namespace

TDatabaseLifecycle::TDatabaseLifecycle(TTMFacade& kernel, TTMApplicationPropManager& settings, const AppPaths& paths,
                                       IPrompt& prompt, ILifecycleDialogs& dialogs)
    : m_kernel(kernel)
    , m_settings(settings)
    , m_paths(paths)
    , m_prompt(prompt)
    , m_dialogs(dialogs)
{
    m_kernel.SetPasswordCallback([this](bool* rejected) { AskPassword(rejected); });
}

TDatabaseLifecycle::~TDatabaseLifecycle()
{
    // The callback captures this object and the kernel may live on, so it is taken out again.
    m_kernel.SetPasswordCallback(nullptr);
}

bool TDatabaseLifecycle::EnsureFileExists(const QString& path)
{
    if (QFileInfo::exists(path))
        return true;
    // NewOnly: a file that appeared meanwhile is kept, not emptied.
    QFile file(path);
    // With NewOnly, opening fails if the file has appeared since the test above; the second test
    // turns that case into success.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || QFileInfo::exists(path);
}

QString TDatabaseLifecycle::CurrentPath() const
{
    // m_openPath can still name a file whose loading failed, so it counts just while the kernel
    // has a database.
    return m_kernel.HasDatabase() ? m_openPath : QString();
}

bool TDatabaseLifecycle::StartUp(const QString& commandLineFile)
{
    // The sources in order of rank: the fixed file of the single-user edition, an existing file
    // from the command line, then the path in the settings. Migration and the dialog have their
    // turn when none of these gives a path.
    if (IsSingleUserEdition()) {
        const QString file = m_paths.SoloDatabaseFile();
        // Recorded before the file is known to exist. If creating it fails, the file test further
        // down finds nothing to open and the result is true.
        Record(file);
        if (!QFileInfo::exists(file))
            CreateEmptyDatabase(file);
    } else if (!commandLineFile.isEmpty() && QFileInfo(commandLineFile).isFile()) {
        // Sets the path without writing the settings to disk, unlike Record.
        m_settings.SetLastOpened(Absolute(commandLineFile));
    } else if (m_settings.LastOpened().isEmpty()) {
        MigrateSingleUserDatabase();
        if (m_settings.LastOpened().isEmpty())
            ChooseFirstDatabase();
    }

    // The branches meet here: the file to open is read back from the settings. If it no longer
    // exists, no message appears and no database is attached.
    const QString recorded = m_settings.LastOpened();
    if (!recorded.isEmpty() && QFileInfo(recorded).isFile()) {
        if (std::unique_ptr<DatabaseFile> file = OpenFile(recorded)) {
            // Attached but not yet read; a password, if needed, is asked for during the load.
            m_kernel.SetStream(std::move(file));
            m_openPath = Absolute(recorded);
        }
    }
    // The single-user edition has nothing to do without its one database.
    return IsSingleUserEdition() && !m_kernel.HasDatabase();
}

bool TDatabaseLifecycle::LoadOpened()
{
    // The load can fail outright or end with a refused password. Either way the stream is dropped
    // and whatever was read is cleared, so HasDatabase below tells how it went.
    if (m_kernel.HasDatabase() && (!m_kernel.Load(true) || m_kernel.LoadRejected())) {
        m_kernel.SetStream(nullptr);
        m_kernel.ClearAll();
    }
    // Also called when nothing is open, so the listener learns of that state too.
    Changed();
    return m_kernel.HasDatabase() || !IsSingleUserEdition();
}

void TDatabaseLifecycle::MigrateSingleUserDatabase()
{
    const QString old = m_paths.SoloDatabaseFile();
    if (!QFileInfo(old).isFile())
        return;
    // A copy made by an earlier start may hold work done since: it is taken as
    // it is, never copied over.
    const QString copy = m_paths.OldVersionFile();
    // An existing copy ends the test before QFile::copy is tried. If the copying fails nothing is
    // recorded, and StartUp goes on to ask for a new database.
    if (QFileInfo::exists(copy) || QFile::copy(old, copy))
        Record(copy);
}

void TDatabaseLifecycle::ChooseFirstDatabase()
{
    QString proposal = QFileInfo(m_paths.NewDatabaseProposal()).absolutePath() + u'/' + kNewDatabaseName;
    // Asks again until a file has been created or the user cancels; cancelling leaves the settings
    // without a path.
    while (const std::optional<QString> chosen = m_dialogs.NewDatabasePath(proposal)) {
        // The next round proposes what was just chosen, less its last suffix: "/data/my.work.tvdb"
        // becomes "/data/my.work".
        proposal = QFileInfo(*chosen).absolutePath() + u'/' + QFileInfo(*chosen).completeBaseName();
        if (QFileInfo::exists(*chosen)) {
            m_prompt.Inform(Tr(kFileExists));
            continue;
        }
        if (CreateEmptyDatabase(*chosen)) {
            Record(*chosen);
            return;
        }
    }
}

bool TDatabaseLifecycle::CreateEmptyDatabase(const QString& path)
{
    // The folder proposed for the first database may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    DatabaseFile::Status status = DatabaseFile::Status::Failed;
    QString error;
    std::unique_ptr<DatabaseFile> file = DatabaseFile::Create(path, &status, &error);
    if (!file) {
        m_prompt.Inform(WithReason(kCreateError, path, error));
        return false;
    }
    // A temporary kernel writes the empty contents, so the open database and its data are not
    // touched. It goes out of scope on return, and the path can then be opened afresh.
    TTMFacade empty;
    empty.SetStream(std::move(file));
    try {
        empty.Save();
    } catch (const EKernelError& e) {
        m_prompt.Inform(WithReason(kCreateError, path, QString::fromStdString(e.what())));
        return false;
    }
    return true;
}

std::unique_ptr<DatabaseFile> TDatabaseLifecycle::OpenFile(const QString& path)
{
    DatabaseFile::Status status = DatabaseFile::Status::Failed;
    QString error;
    std::unique_ptr<DatabaseFile> file = DatabaseFile::Open(path, DatabaseFile::Access::ReadWrite, false, &status, &error);
    // The user is told here, so a caller that gets null adds no message of its own.
    if (!file)
        m_prompt.Inform(WithReason(status == DatabaseFile::Status::Locked ? kInUse : kReadError, path, error));
    return file;
}

TDatabaseLifecycle::Loaded TDatabaseLifecycle::OpenAndLoad(const QString& path, bool upgrade)
{
    std::unique_ptr<DatabaseFile> file = OpenFile(path);
    if (!file)
        return Loaded::Failed;
    // The stream must be in place before Load, which reads from it.
    m_kernel.SetStream(std::move(file));
    m_openPath = Absolute(path);
    // The kernel says itself when the contents cannot be read.
    const bool read = m_kernel.Load(upgrade);
    if (read && !m_kernel.LoadRejected())
        return Loaded::Yes;
    // Leaves the kernel without stream or data, ready for another OpenAndLoad.
    m_kernel.SetStream(nullptr);
    m_kernel.ClearAll();
    // Contents that were read but whose password was refused give Rejected; contents that could
    // not be read give Failed.
    return read ? Loaded::Rejected : Loaded::Failed;
}

void TDatabaseLifecycle::CloseCurrent()
{
    if (!m_kernel.HasDatabase())
        return;
    // Runs while the stream is still attached, so the hook can still work with the open database.
    if (m_beforeClose)
        m_beforeClose();
    // Drops the stream alone; the loaded data stay until the caller's ClearAll.
    m_kernel.SetStream(nullptr);
}

void TDatabaseLifecycle::OpenDatabase(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        m_prompt.Inform(Tr(kInvalidFileName));
        return;
    }
    // Changes that cannot be written are not closed away.
    if (!Save())
        return;
    CloseCurrent();
    // Clearing and loading happen inside one update. The guard ends it when the function is left,
    // also by an exception, and Changed below still runs before that.
    m_kernel.BeginUpdate();
    const auto end = qScopeGuard([this] { m_kernel.EndUpdate(); });
    m_kernel.ClearAll();
    if (OpenAndLoad(path, false) == Loaded::Yes) {
        // Until this line LastOpened names the previous database, which the other branch relies
        // on.
        Record(path);
    } else {
        // Back to the database the user had.
        const QString last = m_settings.LastOpened();
        if (QFileInfo(last).isFile())
            OpenAndLoad(last, false);
    }
    Changed();
}

void TDatabaseLifecycle::NewDatabase()
{
    if (IsSingleUserEdition())
        return;
    // Proposes the folder of the open database, or the general proposal's folder when none is
    // open.
    const QString folder = m_kernel.HasDatabase() ? QFileInfo(m_openPath).absolutePath()
                                                  : QFileInfo(m_paths.NewDatabaseProposal()).absolutePath();
    const std::optional<QString> chosen = m_dialogs.NewDatabasePath(folder + u'/' + kNewDatabaseName);
    if (!chosen)
        return;
    if (QFileInfo::exists(*chosen)) {
        m_prompt.Inform(Tr(kFileExists));
        return;
    }
    // The open database stays open until the new one exists.
    if (!Save() || !CreateEmptyDatabase(*chosen))
        return;
    CloseCurrent();
    m_kernel.BeginUpdate();
    const auto end = qScopeGuard([this] { m_kernel.EndUpdate(); });
    m_kernel.ClearAll();
    // A database that does not load is not recorded, so the settings keep the earlier path.
    if (OpenAndLoad(*chosen, true) == Loaded::Yes)
        Record(*chosen);
    Changed();
}

bool TDatabaseLifecycle::Save()
{
    // Nothing open counts as saved; otherwise OpenDatabase and NewDatabase could not go on from an
    // empty program.
    if (!m_kernel.HasDatabase())
        return true;
    // Edits still open in a window are taken into the kernel first, or the file would lack them.
    if (m_commitPendingEdits)
        m_commitPendingEdits();
    try {
        m_kernel.Save();
    } catch (const EKernelError& e) {
        m_prompt.Inform(Tr(kSaveError).arg(QString::fromStdString(e.what())));
        // False keeps the callers from closing a database whose changes are not on disk.
        return false;
    }
    return true;
}

void TDatabaseLifecycle::SaveAs()
{
    SaveTo(Target::SwitchTo);
}

void TDatabaseLifecycle::SaveCopyAs()
{
    SaveTo(Target::Copy);
}

void TDatabaseLifecycle::SaveTo(Target target)
{
    // A busy kernel is left alone, because the stream is exchanged further down.
    if (IsSingleUserEdition() || !m_kernel.HasDatabase() || m_kernel.IsBusy())
        return;
    const std::optional<QString> chosen =
        m_dialogs.SaveDatabasePath(Tr(kSaveTitle), Tr(kSaveFilter).arg(EditionTitle()), QFileInfo(m_openPath).absolutePath());
    if (!chosen || chosen->isEmpty())
        return;
    QString path = Absolute(*chosen);
    // "/data/work" becomes "/data/work.tvdb", while "/data/work.bak" stays as typed. This comes
    // before the checks below so that they test the final name.
    if (QFileInfo(path).suffix().isEmpty())
        path += u'.' + kExtension;
    // The name comparison catches the open file itself, the second test the same file reached
    // through a link or another name.
    if (path == m_openPath || IsHeldOpen(path)) {
        m_prompt.Inform(Tr(kLocked));
        return;
    }
    // An existing file the user chose in the dialog is replaced only by a
    // complete save: it is opened (and so locked against other programs) and
    // saved over like any database. A new one takes its name at the save.
    DatabaseFile::Status status = DatabaseFile::Status::Failed;
    QString error;
    std::unique_ptr<DatabaseFile> file =
        QFileInfo::exists(path) ? DatabaseFile::Open(path, DatabaseFile::Access::ReadWrite, false, &status, &error)
                                : DatabaseFile::Create(path, &status, &error);
    if (!file) {
        m_prompt.Inform(status == DatabaseFile::Status::Locked ? WithReason(kInUse, path, error)
                                                                : Tr(kCopyError).arg(path, error));
        return;
    }
    if (m_commitPendingEdits)
        m_commitPendingEdits();
    // The kernel saves to whatever stream it holds, so the current one is set aside and the target
    // put in its place. From here on, each way out must either give this stream back or let it go
    // on purpose.
    std::unique_ptr<IDatabaseStream> own = m_kernel.TakeStream();
    m_kernel.SetStream(std::move(file));
    try {
        m_kernel.Save();
    } catch (const EKernelError& e) {
        // Back on the old file after a failed save. m_openPath has not been changed yet, so the
        // two still agree.
        m_kernel.SetStream(std::move(own));
        m_prompt.Inform(Tr(kCopyError).arg(path, QString::fromStdString(e.what())));
        return;
    }
    if (target == Target::Copy) {
        // For a copy the original stream returns and the new file is let go. The path, the
        // settings and the listener are left as they were.
        m_kernel.SetStream(std::move(own));
        return;
    }
    // The old file is released after the new one holds a complete save.
    own.reset();
    m_openPath = path;
    Record(path);
    Changed();
}

void TDatabaseLifecycle::AutoSaveTick(bool mainWindowActive)
{
    // The tick is skipped while the main window is not the active one.
    if (!mainWindowActive || !m_kernel.HasDatabase())
        return;
    try {
        // Unlike Save, this does not commit pending edits, so text still being typed is not in the
        // file until a later save.
        m_kernel.Save();
        m_autoSaveFailing = false;
    } catch (const EKernelError& e) {
        // If three ticks in a row fail, just the first shows a message. A tick that succeeds
        // clears the flag, and the next failure is reported again.
        if (!m_autoSaveFailing)
            m_prompt.Inform(Tr(kSaveError).arg(QString::fromStdString(e.what())));
        m_autoSaveFailing = true;
    }
}

void TDatabaseLifecycle::AskPassword(bool* rejected)
{
    *rejected = true;
    // Asks until the password fits or the user cancels; cancelling leaves the refusal set above.
    while (const std::optional<QString> typed = m_dialogs.DatabasePassword()) {
        // Passwords are lower case wherever they are typed.
        if (m_kernel.CheckDatabasePassword(typed->toLower())) {
            *rejected = false;
            return;
        }
        m_prompt.Inform(Tr(kInvalidPassword));
    }
}

void TDatabaseLifecycle::Close()
{
    // Nothing is saved here, so changes worth keeping must have been written before.
    m_kernel.SetStream(nullptr);
    m_openPath.clear();
}

void TDatabaseLifecycle::Record(const QString& path)
{
    // Stored as an absolute path, so a relative one from the command line still holds when a later
    // start has another working folder.
    m_settings.SetLastOpened(Absolute(path));
    SaveSettings();
}

void TDatabaseLifecycle::SaveSettings()
{
    try {
        // The settings folder may have gone since the start.
        QDir().mkpath(QFileInfo(m_settings.SettingsFile()).absolutePath());
        m_settings.SaveSettings();
    } catch (const std::exception& e) {
        // Reported but not passed on: the database work that led here continues even if the path
        // was not written to disk.
        m_prompt.Inform(Tr(kSettingsError).arg(QString::fromStdString(e.what())));
    }
}

void TDatabaseLifecycle::Changed()
{
    // The callback is optional; without one the change goes unannounced.
    if (m_databaseChanged)
        m_databaseChanged();
}
