/*
 * Carries the program's options between memory and the ini settings file and tells listeners what
 * changed. A load opens a TSettings and a SecretBox, passes what it reads to the setters, and
 * these go through Change, which stores a value and raises its group's event only when it differs.
 * The current database is set before the history is read, because the history falls back on it. A
 * save seals the passwords first, then writes the fields into a fresh TSettings and ends with
 * UpdateFile. Paths must be set before either call, since an empty settings path makes both return
 * at once.
 */
#include "persistence/TMApplicationPropManager.h"

#include "base/CommaText.h"
#include "base/Edition.h"
#include "persistence/Settings.h"
#include "platform/AppPaths.h"
#include "platform/SecretBox.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Section names of the ini file. Keys such as Host, User and Password occur in several sections,
// so only the section tells the mail, FTP and proxy values apart.
const QString kOptions = QStringLiteral("Options");
const QString kSmtp = QStringLiteral("Options_SMTP");
const QString kFtp = QStringLiteral("Options_FTP");
const QString kProxy = QStringLiteral("Options_FTPProxy");
const QString kDatabase = QStringLiteral("DatabaseFile");
const QString kColumns = QStringLiteral("TaskColumnListVisible");
const QString kEMail = QStringLiteral("EMail");

// The calls that tell listeners of each group of options.
constexpr auto kGeneralChanged = &IApplicationPropListener::GeneralChanged;
// These point to virtual methods, so a call through them still reaches the override in the
// listener's own class.
constexpr auto kTaskListChanged = &IApplicationPropListener::TaskListChanged;
constexpr auto kSmtpChanged = &IApplicationPropListener::SmtpChanged;
constexpr auto kFtpChanged = &IApplicationPropListener::FtpChanged;
constexpr auto kLastOpenedChanged = &IApplicationPropListener::LastOpenedChanged;
const QString kPassword = QStringLiteral("Password");

// Used when the key is absent from the file. The %...% marks are not replaced here; the text is
// held and saved exactly as it stands.
const QString kDefaultSubjectTask = QStringLiteral("%TaskName%, %TaskDueDate%");
const QString kDefaultSubjectTaskList = QStringLiteral("Tasks info(%TaskCount%)");

// The dialog offers 1..60 minutes; a hand-edited or damaged value outside that
// would make the autosave timer fire without pause or never.
constexpr qint32 kMinAutoSaveMin = 1;
constexpr qint32 kMaxAutoSaveMin = 60;

// True for an existing path that is not a folder. QFileInfo follows symbolic links, so a link
// whose target is gone counts as missing, and so does an empty path.
bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// Gives the opened password, which is what the fields hold in memory; SaveSettings seals it again.
// An absent key hands an empty text to Unprotect.
QString ReadSecret(const TSettings& ini, SecretBox& box, const QString& section)
{
    return box.Unprotect(ini.ReadString(section, kPassword, QString()));
}

// The stored text for a secret: what the file already holds when that still
// opens to the same secret (so an unchanged password does not rewrite the file),
// else a newly sealed one.
QString SealedSecret(const TSettings& ini, SecretBox& box, const QString& section, const QString& secret)
{
    const QString stored = ini.ReadString(section, kPassword, QString());
    // The order of the tests matters: Unprotect is tried only on a text the box recognises as
    // protected. A stored text it does not recognise is sealed anew, even when it equals the
    // secret.
    if (!secret.isEmpty() && box.IsProtected(stored) && box.Unprotect(stored) == secret)
        return stored;
    return box.Protect(secret);
}

}  // namespace

// Construction reads nothing. The owner sets the paths and then calls LoadSettings; until then the
// fields hold the initial values given in the class.
TTMApplicationPropManager::TTMApplicationPropManager() = default;
TTMApplicationPropManager::~TTMApplicationPropManager() = default;

// Only stores the paths: nothing is loaded and no event is raised. Options already in memory stay,
// so a save after a change of path writes them to the new file.
void TTMApplicationPropManager::SetPaths(const AppPaths& paths)
{
    m_settingsFile = paths.SettingsFile();
    m_dataFolder = paths.DataDir();
    m_secretKeyFile = paths.SecretKeyFile();
}

// Worked out anew for each load and save. Both must get the same key file, or passwords sealed by
// a save cannot be opened by the next load.
QString TTMApplicationPropManager::EffectiveKeyFile() const
{
    return m_secretKeyFile.isEmpty() ? AppPaths::ForApplication().SecretKeyFile() : m_secretKeyFile;
}

// Being defined here, the template can be used only by the setters in this file. T is deduced from
// both the field and the value, so the two must have exactly the same type.
template <typename T>
void TTMApplicationPropManager::Change(T& field, const T& value, TPropEvent event)
{
    // A null and an empty QString compare equal, so going from one to the other raises nothing.
    if (field == value)
        return;
    // Stored before the event, because a listener receives only the manager and reads the new
    // value back through its getters.
    field = value;
    Raise(event);
}

void TTMApplicationPropManager::Raise(TPropEvent event)
{
    // A null event marks an option without a group; the value has been stored all the same.
    if (event)
        m_listeners.ForEach([&](IApplicationPropListener* l) { (l->*event)(this); });
}

// Events go out while the load is still running, so a listener may see new values next to old
// ones. With a new manager and an empty file, GeneralChanged comes four times: AutoRun,
// AutoSaveMin (3 to 2), NativeStyle and LookAndFeel (0 to 2). Exceptions are not caught here;
// options set before one keep their new values.
void TTMApplicationPropManager::LoadSettings()
{
    if (m_settingsFile.isEmpty())
        return;
    // Const, so only reading methods can be called and the destructor finds no changes to write.
    const TSettings ini(m_settingsFile);
    SecretBox box(EffectiveKeyFile());
    LoadOptions(ini, box);

    // Must come before LoadFileHistory. This setter also puts the path at the front of the history
    // in memory, which LoadFileHistory then replaces; in the other order it would alter the list
    // just read.
    SetLastOpened(ini.ReadString(kDatabase, QStringLiteral("LastOpened"), QString()));
    // Applies whenever the saved path is empty, not only on a first start. The folder test matters
    // because QDir takes an empty path as the working directory.
    if (m_lastOpened.isEmpty() && !m_dataFolder.isEmpty()) {
        const QString demo = QDir(m_dataFolder).filePath(QStringLiteral("demo.tvdb"));
        if (FileExists(demo))
            SetLastOpened(demo);
    }
    LoadFileHistory(ini);
    // The mask goes straight to the column list and not through Change, so this manager raises no
    // event for it. Section and key share one name.
    m_taskColumns.ApplyVisibleMask(ini.ReadString(kColumns, kColumns, QString()));

    SetEMailSubjectTask(ini.ReadString(kEMail, QStringLiteral("EMailSubjectTask"), kDefaultSubjectTask));
    SetEMailSubjectTaskList(ini.ReadString(kEMail, QStringLiteral("EMailSubjectTaskList"), kDefaultSubjectTaskList));
    SetAttachCSV(ini.ReadBool(kEMail, QStringLiteral("AttachCSV"), true));
}

// Section, key and type of each option must match its line in SaveSettings; a new option needs a
// line in both. The defaults here apply to absent keys and may differ from the initial values in
// the class.
void TTMApplicationPropManager::LoadOptions(const TSettings& ini, SecretBox& box)
{
    SetMinimizeOnStartUp(ini.ReadBool(kOptions, QStringLiteral("MinimizeOnStartUp"), false));
    SetAutoRun(ini.ReadBool(kOptions, QStringLiteral("AutoRun"), true));
    // qBound takes minimum, value, maximum: a stored 0 becomes 1, 500 becomes 60, and an absent
    // key gives 2. The limits are applied here because the setter stores whatever it is given.
    SetAutoSaveMin(qBound(kMinAutoSaveMin, ini.ReadInteger(kOptions, QStringLiteral("AutoSaveMin"), 2), kMaxAutoSaveMin));
    SetShowTipsAtStartup(ini.ReadBool(kOptions, QStringLiteral("ShowTipsAtStartup"), true));
    SetMinimizeByEsc(ini.ReadBool(kOptions, QStringLiteral("MinimizeByEsc"), false));

    SetSmtpHost(ini.ReadString(kSmtp, QStringLiteral("Host"), QString()));
    SetSmtpUser(ini.ReadString(kSmtp, QStringLiteral("User"), QString()));
    SetSmtpPassword(ReadSecret(ini, box, kSmtp));
    SetSmtpSenderEMail(ini.ReadString(kSmtp, QStringLiteral("SenderEMail"), QString()));
    SetSmtpSenderName(ini.ReadString(kSmtp, QStringLiteral("SenderName"), QString()));
    SetSmtpType(ini.ReadInteger(kSmtp, QStringLiteral("Type"), 1));
    SetSmtpPort(ini.ReadInteger(kSmtp, QStringLiteral("Port"), 25));

    SetFtpHost(ini.ReadString(kFtp, QStringLiteral("Host"), QString()));
    SetFtpUser(ini.ReadString(kFtp, QStringLiteral("User"), QString()));
    SetFtpPassword(ReadSecret(ini, box, kFtp));
    SetFtpOutdir(ini.ReadString(kFtp, QStringLiteral("Outdir"), QString()));
    // The spelling of this key is part of the file format and is the same in SaveSettings.
    // Changing it would make the address in existing files read as absent.
    SetFtpHttpAddress(ini.ReadString(kFtp, QStringLiteral("HTTPAdress"), QString()));
    SetFtpSendNotify(ini.ReadBool(kFtp, QStringLiteral("SendNotify"), true));

    SetFtpProxyUsing(ini.ReadBool(kProxy, QStringLiteral("Using"), false));
    SetFtpProxyHost(ini.ReadString(kProxy, QStringLiteral("Host"), QString()));
    SetFtpProxyUser(ini.ReadString(kProxy, QStringLiteral("User"), QString()));
    SetFtpProxyPassword(ReadSecret(ini, box, kProxy));
    SetFtpProxyPort(ini.ReadInteger(kProxy, QStringLiteral("Port"), 3128));
    SetFtpProxyType(ini.ReadInteger(kProxy, QStringLiteral("Type"), 0));

    // These task list options share the Options section with the general ones; only the setters
    // decide which event they raise.
    SetGridRowHeight(ini.ReadInteger(kOptions, QStringLiteral("GridRowHeight"), 22));
    SetCrossOutDone(ini.ReadBool(kOptions, QStringLiteral("CrossOutDone"), true));
    SetNoteAsPlainText(ini.ReadBool(kOptions, QStringLiteral("NoteAsPlainText"), true));
    SetNativeStyle(ini.ReadBool(kOptions, QStringLiteral("NativeStyle"), true));
    SetLookAndFeel(ini.ReadInteger(kOptions, QStringLiteral("LookAndFeel"), 2));
    SetRoundEA(ini.ReadInteger(kOptions, QStringLiteral("RoundEA"), 1));
}

// Files that are gone leave the history; an empty history gets the current file
// back, even when that one is gone too, so the menu is never empty while a file is
// recorded. Duplicates and entries beyond the tenth, which only a hand-edited
// file can hold, are dropped as well.
void TTMApplicationPropManager::LoadFileHistory(const TSettings& ini)
{
    QStringList history = CommaText::Split(ini.ReadString(kDatabase, QStringLiteral("FileHistory"), QString()));
    // Runs backwards so that a removal does not shift entries still to be checked; going forwards
    // would skip the one after each removed file. The index is signed, so an empty list starts at
    // -1 and the loop does not run.
    for (qsizetype i = history.size() - 1; i >= 0; --i) {
        if (!FileExists(history.at(i)))
            history.removeAt(i);
    }
    // Keeps the first, and so newest, of equal paths. Done before the trimming so that repeats
    // take no places: twelve entries with three repeats become nine, and none is cut.
    history.removeDuplicates();
    while (history.size() > MaxFileHistory)
        history.removeLast();
    // Relies on LoadSettings having set the current file already. When other entries remain, the
    // current file is not added, even if the list lacks it.
    if (history.isEmpty() && !m_lastOpened.isEmpty())
        history << m_lastOpened;
    // Assigned directly, without an event; LastOpenedChanged, if it was raised, came before this
    // list was in place.
    m_fileHistory = history;
}

void TTMApplicationPropManager::SaveSettings()
{
    if (m_settingsFile.isEmpty())
        return;
    // Opened afresh so that SealedSecret can compare with the passwords the file holds now.
    TSettings ini(m_settingsFile);
    // Sealed before anything is written: a key that cannot be had must leave the
    // file as it was, and never make us store a password in the clear.
    SecretBox box(EffectiveKeyFile());
    // All three come before the first write for another reason too: the TSettings destructor
    // writes pending changes, so an exception after some writes could still put a partial set into
    // the file.
    const QString smtpPassword = SealedSecret(ini, box, kSmtp, m_smtpPassword);
    const QString ftpPassword = SealedSecret(ini, box, kFtp, m_ftpPassword);
    const QString proxyPassword = SealedSecret(ini, box, kProxy, m_ftpProxyPassword);

    ini.WriteBool(kOptions, QStringLiteral("MinimizeOnStartUp"), m_minimizeOnStartUp);
    ini.WriteBool(kOptions, QStringLiteral("AutoRun"), m_autoRun);
    ini.WriteInteger(kOptions, QStringLiteral("AutoSaveMin"), m_autoSaveMin);
    ini.WriteBool(kOptions, QStringLiteral("ShowTipsAtStartup"), m_showTipsAtStartup);
    ini.WriteBool(kOptions, QStringLiteral("MinimizeByEsc"), m_minimizeByEsc);
    ini.WriteInteger(kOptions, QStringLiteral("LookAndFeel"), m_lookAndFeel);
    ini.WriteBool(kOptions, QStringLiteral("NativeStyle"), m_nativeStyle);
    ini.WriteInteger(kOptions, QStringLiteral("GridRowHeight"), m_gridRowHeight);
    ini.WriteBool(kOptions, QStringLiteral("CrossOutDone"), m_crossOutDone);
    ini.WriteBool(kOptions, QStringLiteral("NoteAsPlainText"), m_noteAsPlainText);
    ini.WriteInteger(kOptions, QStringLiteral("RoundEA"), m_roundEA);

    ini.WriteString(kSmtp, QStringLiteral("Host"), m_smtpHost);
    ini.WriteInteger(kSmtp, QStringLiteral("Port"), m_smtpPort);
    ini.WriteInteger(kSmtp, QStringLiteral("Type"), m_smtpType);
    ini.WriteString(kSmtp, QStringLiteral("User"), m_smtpUser);
    // Must be the sealed text and not the field, which holds the password in the clear;
    // WriteString would take either.
    ini.WriteString(kSmtp, kPassword, smtpPassword);
    ini.WriteString(kSmtp, QStringLiteral("SenderEMail"), m_smtpSenderEMail);
    ini.WriteString(kSmtp, QStringLiteral("SenderName"), m_smtpSenderName);

    ini.WriteString(kFtp, QStringLiteral("Host"), m_ftpHost);
    ini.WriteString(kFtp, QStringLiteral("User"), m_ftpUser);
    ini.WriteString(kFtp, kPassword, ftpPassword);
    ini.WriteString(kFtp, QStringLiteral("Outdir"), m_ftpOutdir);
    ini.WriteString(kFtp, QStringLiteral("HTTPAdress"), m_ftpHttpAddress);
    ini.WriteBool(kFtp, QStringLiteral("SendNotify"), m_ftpSendNotify);

    ini.WriteBool(kProxy, QStringLiteral("Using"), m_ftpProxyUsing);
    ini.WriteString(kProxy, QStringLiteral("Host"), m_ftpProxyHost);
    ini.WriteInteger(kProxy, QStringLiteral("Port"), m_ftpProxyPort);
    ini.WriteString(kProxy, QStringLiteral("User"), m_ftpProxyUser);
    ini.WriteString(kProxy, kPassword, proxyPassword);
    ini.WriteInteger(kProxy, QStringLiteral("Type"), m_ftpProxyType);

    // An empty path is written as well, so that a closed database is not taken as current at the
    // next load.
    ini.WriteString(kDatabase, QStringLiteral("LastOpened"), m_lastOpened);
    ini.WriteString(kDatabase, QStringLiteral("FileHistory"), CommaText::Join(m_fileHistory));
    ini.WriteString(kColumns, kColumns, m_taskColumns.VisibleMask());

    ini.WriteString(kEMail, QStringLiteral("EMailSubjectTask"), m_emailSubjectTask);
    ini.WriteString(kEMail, QStringLiteral("EMailSubjectTaskList"), m_emailSubjectTaskList);
    ini.WriteBool(kEMail, QStringLiteral("AttachCSV"), m_attachCSV);

    // Called explicitly because this is where a failed write raises EWriteError and reaches the
    // caller; the destructor is only a last resort.
    ini.UpdateFile();
}

void TTMApplicationPropManager::SetLastOpened(const QString& path)
{
    // Paths are compared as plain text, so another spelling of the same file counts as a different
    // one. Setting the current path again does not move it to the front, even if a load left it
    // further down.
    if (path == m_lastOpened)
        return;
    m_lastOpened = path;
    if (!path.isEmpty()) {
        // Removing before prepending moves a known path up instead of listing it twice: a, b, c
        // becomes c, a, b when c is opened. A new path on a full list makes eleven entries, and
        // the oldest is dropped.
        m_fileHistory.removeAll(path);
        m_fileHistory.prepend(path);
        while (m_fileHistory.size() > MaxFileHistory)
            m_fileHistory.removeLast();
    }
    // Raised after the history is updated, so listeners see both in step, and also when the path
    // was cleared.
    Raise(kLastOpenedChanged);
}

void TTMApplicationPropManager::SetMinimizeOnStartUp(bool v) { Change(m_minimizeOnStartUp, v, kGeneralChanged); }
void TTMApplicationPropManager::SetAutoRun(bool v) { Change(m_autoRun, v, kGeneralChanged); }
void TTMApplicationPropManager::SetAutoSaveMin(qint32 v) { Change(m_autoSaveMin, v, kGeneralChanged); }
void TTMApplicationPropManager::SetMinimizeByEsc(bool v) { Change(m_minimizeByEsc, v, kGeneralChanged); }
void TTMApplicationPropManager::SetLookAndFeel(qint32 v) { Change(m_lookAndFeel, v, kGeneralChanged); }
void TTMApplicationPropManager::SetNativeStyle(bool v) { Change(m_nativeStyle, v, kGeneralChanged); }
void TTMApplicationPropManager::SetShowTipsAtStartup(bool v) { Change(m_showTipsAtStartup, v, nullptr); }

void TTMApplicationPropManager::SetGridRowHeight(qint32 v) { Change(m_gridRowHeight, v, kTaskListChanged); }
void TTMApplicationPropManager::SetCrossOutDone(bool v) { Change(m_crossOutDone, v, kTaskListChanged); }
void TTMApplicationPropManager::SetNoteAsPlainText(bool v) { Change(m_noteAsPlainText, v, kTaskListChanged); }
void TTMApplicationPropManager::SetRoundEA(qint32 v) { Change(m_roundEA, v, kTaskListChanged); }

// Each setter raises its own event, with no grouping: changing host, port and user gives three
// SmtpChanged calls, the first two with the server data only partly updated.
void TTMApplicationPropManager::SetSmtpHost(const QString& v) { Change(m_smtpHost, v, kSmtpChanged); }
void TTMApplicationPropManager::SetSmtpPort(qint32 v) { Change(m_smtpPort, v, kSmtpChanged); }
void TTMApplicationPropManager::SetSmtpType(qint32 v) { Change(m_smtpType, v, kSmtpChanged); }
void TTMApplicationPropManager::SetSmtpUser(const QString& v) { Change(m_smtpUser, v, kSmtpChanged); }
void TTMApplicationPropManager::SetSmtpPassword(const QString& v) { Change(m_smtpPassword, v, kSmtpChanged); }
void TTMApplicationPropManager::SetSmtpSenderEMail(const QString& v) { Change(m_smtpSenderEMail, v, kSmtpChanged); }
void TTMApplicationPropManager::SetSmtpSenderName(const QString& v) { Change(m_smtpSenderName, v, kSmtpChanged); }

void TTMApplicationPropManager::SetFtpHost(const QString& v) { Change(m_ftpHost, v, kFtpChanged); }
void TTMApplicationPropManager::SetFtpUser(const QString& v) { Change(m_ftpUser, v, kFtpChanged); }
void TTMApplicationPropManager::SetFtpPassword(const QString& v) { Change(m_ftpPassword, v, kFtpChanged); }
void TTMApplicationPropManager::SetFtpOutdir(const QString& v) { Change(m_ftpOutdir, v, kFtpChanged); }
void TTMApplicationPropManager::SetFtpHttpAddress(const QString& v) { Change(m_ftpHttpAddress, v, kFtpChanged); }
void TTMApplicationPropManager::SetFtpSendNotify(bool v) { Change(m_ftpSendNotify, v, kFtpChanged); }
// The proxy options raise the same event as the FTP server, so a listener cannot tell from the
// call which of the two changed.
void TTMApplicationPropManager::SetFtpProxyUsing(bool v) { Change(m_ftpProxyUsing, v, kFtpChanged); }
void TTMApplicationPropManager::SetFtpProxyHost(const QString& v) { Change(m_ftpProxyHost, v, kFtpChanged); }
void TTMApplicationPropManager::SetFtpProxyPort(qint32 v) { Change(m_ftpProxyPort, v, kFtpChanged); }
void TTMApplicationPropManager::SetFtpProxyUser(const QString& v) { Change(m_ftpProxyUser, v, kFtpChanged); }
void TTMApplicationPropManager::SetFtpProxyPassword(const QString& v) { Change(m_ftpProxyPassword, v, kFtpChanged); }
void TTMApplicationPropManager::SetFtpProxyType(qint32 v) { Change(m_ftpProxyType, v, kFtpChanged); }

// With no event raised, code that keeps its own copy of these mail options is not told of a change
// and has to read the getter again.
void TTMApplicationPropManager::SetEMailSubjectTask(const QString& v) { Change(m_emailSubjectTask, v, nullptr); }
void TTMApplicationPropManager::SetEMailSubjectTaskList(const QString& v) { Change(m_emailSubjectTaskList, v, nullptr); }
void TTMApplicationPropManager::SetAttachCSV(bool v) { Change(m_attachCSV, v, nullptr); }

quint8 TTMApplicationPropManager::EditionCode() const
{
    // The leading :: is needed: without it the name would find this member itself and the call
    // would never end. The same holds for the four methods below.
    return ::EditionCode();
}

QString TTMApplicationPropManager::EditionTitle() const
{
    return ::EditionTitle();
}

// Passed straight on, like the other edition queries: the manager keeps no copy, and loading or
// saving settings does not touch the answer.
bool TTMApplicationPropManager::IsSingleUserEdition() const
{
    return ::IsSingleUserEdition();
}

bool TTMApplicationPropManager::IsFullEdition() const
{
    return ::IsFullEdition();
}

bool TTMApplicationPropManager::IsTeamEdition() const
{
    return ::IsTeamEdition();
}
