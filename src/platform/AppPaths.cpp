/*
 * Turns one choice made in the constructor into paths. The constructor fixes the layout and,
 * outside XDG, the base folder; the folder methods branch on that layout, and the file methods
 * join a name to a folder. Folder and file paths are worked out anew on each call, so a changed
 * XDG variable shows up in the next result, while TARVO_HOME and the portable marker are read once
 * per object. Help, sound and tips paths also depend on what exists on disk. CreateFolders is the
 * one method that changes the disk.
 */
#include "platform/AppPaths.h"

#include "base/Edition.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kAppFolder = QStringLiteral("tarvo-desk");

// An XDG base folder from its variable; unset, empty or relative values are
// ignored, as the XDG rules ask, in favour of the folder under $HOME.
QString XdgDir(const char* variable, const QString& underHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + u'/' + underHome);
}

QString Join(const QString& folder, const QString& name)
{
    return folder + u'/' + name;
}

}  // namespace

// An empty programName falls back to the file name without its last suffix: /opt/tarvo.bin gives
// "tarvo", /opt/a.b.c gives "a.b".
AppPaths::AppPaths(const QString& executablePath, const QString& programName)
    : m_executable(QFileInfo(executablePath).absoluteFilePath())
    , m_programName(programName.isEmpty() ? QFileInfo(executablePath).completeBaseName() : programName)
{
    const QString home = qEnvironmentVariable("TARVO_HOME");
    const QString programDir = QFileInfo(m_executable).absolutePath();
    if (!home.isEmpty()) {
        m_layout = Layout::TarvoHome;
        m_base = QDir::cleanPath(QDir(home).absolutePath());
    } else if (QFileInfo(Join(programDir, QStringLiteral("portable"))).isFile()) {
        // A folder named "portable" does not select this layout, because isFile() is false for it.
        m_layout = Layout::Portable;
        m_base = programDir;
    }
}

AppPaths AppPaths::ForApplication(const QString& programName)
{
    return AppPaths(RunningExecutable(), programName);
}

QString AppPaths::RunningExecutable()
{
    // applicationFilePath() needs the application object; before that exists, the path comes from
    // following the kernel's link to the running program.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString AppPaths::XdgConfigHome()
{
    return XdgDir("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString AppPaths::XdgDataHome()
{
    return XdgDir("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString AppPaths::ConfigDir() const
{
    if (m_layout != Layout::Xdg)
        return m_base;
    return Join(XdgConfigHome(), kAppFolder);
}

QString AppPaths::DataDir() const
{
    if (m_layout != Layout::Xdg)
        return Join(m_base, QStringLiteral("Data"));
    // Data is one level below the program's own folder, so that folder can also hold Help and
    // Sound; HelpOrSound and TipsFile reach it as the parent of DataDir().
    return Join(Join(XdgDataHome(), kAppFolder), QStringLiteral("Data"));
}

QString AppPaths::DskDir() const
{
    return Join(ConfigDir(), QStringLiteral("Dsk"));
}

// <prefix>/share/tarvo-desk/<folder> for a program in <prefix>/bin.
QString AppPaths::InstalledShare(const QString& folder) const
{
    const QString programDir = QFileInfo(m_executable).absolutePath();
    // The ".." is resolved in the text alone: /usr/bin/../share/tarvo-desk/Help becomes
    // /usr/share/tarvo-desk/Help.
    return QDir::cleanPath(programDir + QStringLiteral("/../share/") + kAppFolder + u'/' + folder);
}

QString AppPaths::HelpOrSound(const QString& folder) const
{
    if (m_layout != Layout::Xdg)
        return Join(m_base, folder);
    const QString installed = InstalledShare(folder);
    if (QFileInfo(installed).isDir())
        return installed;
    // path() drops the last part, so ~/.local/share/tarvo-desk/Data leads to
    // ~/.local/share/tarvo-desk/Help. This folder is not checked and may not exist.
    return Join(QFileInfo(DataDir()).path(), folder);
}

QString AppPaths::HelpDir() const
{
    return HelpOrSound(QStringLiteral("Help"));
}

QString AppPaths::SoundDir() const
{
    return HelpOrSound(QStringLiteral("Sound"));
}

QString AppPaths::LogDir() const
{
    if (m_layout != Layout::Xdg)
        return m_base;
    return Join(XdgDir("XDG_STATE_HOME", QStringLiteral(".local/state")), kAppFolder);
}

QString AppPaths::InDsk(const QString& fileName) const
{
    return Join(DskDir(), fileName);
}

QString AppPaths::InData(const QString& fileName) const
{
    return Join(DataDir(), fileName);
}

QString AppPaths::SettingsFile() const
{
    return InDsk(m_programName + QStringLiteral(".dsk"));
}

QString AppPaths::IniFile() const
{
    return InDsk(m_programName + QStringLiteral(".ini"));
}

QString AppPaths::BarManagerFile() const
{
    return InDsk(QStringLiteral("BarM") + m_programName + QStringLiteral(".dsk"));
}

QString AppPaths::StoreFile() const
{
    return InDsk(QStringLiteral("Store") + m_programName + QStringLiteral(".dsk"));
}

QString AppPaths::DockFile() const
{
    return InDsk(m_programName + QStringLiteral("_dock.dsk"));
}

QString AppPaths::LayoutVersionFile() const
{
    return InDsk(QStringLiteral("ver.dsk"));
}

QString AppPaths::PrintStyleFile() const
{
    return InDsk(QStringLiteral("print_style.dsk"));
}

QString AppPaths::PrintFile() const
{
    return InDsk(QStringLiteral("Print.dsk"));
}

QString AppPaths::RecurrenceFile() const
{
    return InDsk(QStringLiteral("Recurrence.dsk"));
}

QString AppPaths::FormPlacementFile(const QString& formClassName) const
{
    // The name is the program's own class name; a separator in it would leave the folder.
    QString safe = formClassName;
    // "Ui/Main" becomes Ui_Main.dsk, the same file that a form named "Ui_Main" gets.
    safe.replace(u'/', u'_');
    return InDsk(safe + QStringLiteral(".dsk"));
}

QString AppPaths::SoloDatabaseFile() const
{
    return InData(QStringLiteral("tm_date.dat"));
}

QString AppPaths::OldVersionFile() const
{
    return InData(QStringLiteral("oldversion.tvdb"));
}

QString AppPaths::DemoDatabaseFile() const
{
    return InData(QStringLiteral("demo.tvdb"));
}

QString AppPaths::HelpFile() const
{
    // Named after the edition, not m_programName, so another program name still finds the same
    // help.
    return Join(HelpDir(), EditionTitle() + QStringLiteral(".chm"));
}

QString AppPaths::TipsFile() const
{
    // The installed tips when there are any; else a file of our own that start-up
    // may create (the installed folder is not ours to write).
    const QString tips = Join(HelpDir(), QStringLiteral("tips.txt"));
    // Outside XDG the base folder is used whether or not the file exists. Under XDG an installed
    // Help folder without tips.txt leads to the user's Help folder beside Data.
    if (m_layout != Layout::Xdg || QFileInfo::exists(tips))
        return tips;
    return Join(Join(QFileInfo(DataDir()).path(), QStringLiteral("Help")), QStringLiteral("tips.txt"));
}

QString AppPaths::FtpLogFile() const
{
    return Join(LogDir(), QStringLiteral("ftp.log"));
}

QString AppPaths::SmtpLogFile() const
{
    return Join(LogDir(), QStringLiteral("smtp.log"));
}

QString AppPaths::SecretKeyFile() const
{
    return Join(ConfigDir(), QStringLiteral("secret.key"));
}

QString AppPaths::NewDatabaseProposal() const
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt returns an empty string when it cannot determine the location.
    if (documents.isEmpty())
        documents = QDir::homePath();
    return Join(documents, QStringLiteral("new_database.tvdb"));
}

bool AppPaths::CreateFolders() const
{
    QDir dir;
    // mkpath() also succeeds for a folder that is already there, so repeated calls are harmless.
    // If Data fails, Dsk is not tried; if Dsk fails, Data stays behind.
    return dir.mkpath(DataDir()) && dir.mkpath(DskDir());
}
