// The program's own options (not the user's tasks): held in memory, read from and
// written to the settings file as a whole, with one change event per group of
// options so that the program can apply them (timers, autostart, look, task grid,
// mail and FTP clients), the current database file and the recent-file history.
#pragma once

#include "base/ListenerList.h"
#include "kernel/TaskColumnList.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class AppPaths;
class TSettings;
class SecretBox;
class TTMApplicationPropManager;

// Hears a group of options change; the sender is the manager. A call comes
// once per value that really changes. A listener overrides the groups it
// follows; the others do nothing.
class IApplicationPropListener {
public:
    virtual ~IApplicationPropListener() = default;
    virtual void GeneralChanged(TTMApplicationPropManager*) {}
    virtual void TaskListChanged(TTMApplicationPropManager*) {}
    virtual void SmtpChanged(TTMApplicationPropManager*) {}
    virtual void FtpChanged(TTMApplicationPropManager*) {}
    virtual void LastOpenedChanged(TTMApplicationPropManager*) {}
};

class TTMApplicationPropManager {
public:
    static constexpr int MaxFileHistory = 10;

    TTMApplicationPropManager();
    ~TTMApplicationPropManager();
    TTMApplicationPropManager(const TTMApplicationPropManager&) = delete;
    TTMApplicationPropManager& operator=(const TTMApplicationPropManager&) = delete;

    // The settings file; with none, load and save do nothing.
    QString SettingsFile() const { return m_settingsFile; }
    void SetSettingsFile(const QString& path) { m_settingsFile = path; }
    // The Data folder, where a demo database may wait for a first start.
    QString DataFolder() const { return m_dataFolder; }
    void SetDataFolder(const QString& path) { m_dataFolder = path; }
    // The key that seals the stored passwords; the program's own when not set.
    QString SecretKeyFile() const { return m_secretKeyFile; }
    void SetSecretKeyFile(const QString& path) { m_secretKeyFile = path; }
    // All three from the program's folders.
    void SetPaths(const AppPaths& paths);

    // Reads every option through its setter (so that values equal to the current
    // ones raise nothing), then the current database and the history.
    void LoadSettings();
    // Writes every option, the history and the column mask. The passwords are
    // stored sealed. File and key errors propagate (EWriteError); the old file is
    // then left as it was.
    void SaveSettings();

    // General: raise GeneralChanged.
    bool MinimizeOnStartUp() const { return m_minimizeOnStartUp; }
    void SetMinimizeOnStartUp(bool value);
    bool AutoRun() const { return m_autoRun; }
    void SetAutoRun(bool value);
    qint32 AutoSaveMin() const { return m_autoSaveMin; }
    void SetAutoSaveMin(qint32 minutes);
    bool MinimizeByEsc() const { return m_minimizeByEsc; }
    void SetMinimizeByEsc(bool value);
    // 0 "Flat", 1 "Standard", 2 "Ultra Flat", 3 "Office2003".
    qint32 LookAndFeel() const { return m_lookAndFeel; }
    void SetLookAndFeel(qint32 kind);
    bool NativeStyle() const { return m_nativeStyle; }
    void SetNativeStyle(bool value);

    // No event.
    bool ShowTipsAtStartup() const { return m_showTipsAtStartup; }
    void SetShowTipsAtStartup(bool value);

    // Task list: raise TaskListChanged.
    qint32 GridRowHeight() const { return m_gridRowHeight; }  // 0 = automatic
    void SetGridRowHeight(qint32 pixels);
    bool CrossOutDone() const { return m_crossOutDone; }
    void SetCrossOutDone(bool value);
    bool NoteAsPlainText() const { return m_noteAsPlainText; }
    void SetNoteAsPlainText(bool value);
    // Effort texts: 0 days, hours and minutes; 1 in hours; 2 in days.
    qint32 RoundEA() const { return m_roundEA; }
    void SetRoundEA(qint32 mode);

    // Mail server: raise SmtpChanged.
    QString SmtpHost() const { return m_smtpHost; }
    void SetSmtpHost(const QString& value);
    qint32 SmtpPort() const { return m_smtpPort; }
    void SetSmtpPort(qint32 value);
    // 0 no authentication, 1 user name and password.
    qint32 SmtpType() const { return m_smtpType; }
    void SetSmtpType(qint32 value);
    QString SmtpUser() const { return m_smtpUser; }
    void SetSmtpUser(const QString& value);
    QString SmtpPassword() const { return m_smtpPassword; }
    void SetSmtpPassword(const QString& value);
    QString SmtpSenderEMail() const { return m_smtpSenderEMail; }
    void SetSmtpSenderEMail(const QString& value);
    QString SmtpSenderName() const { return m_smtpSenderName; }
    void SetSmtpSenderName(const QString& value);

    // FTP publishing and its proxy: raise FtpChanged.
    QString FtpHost() const { return m_ftpHost; }
    void SetFtpHost(const QString& value);
    QString FtpUser() const { return m_ftpUser; }
    void SetFtpUser(const QString& value);
    QString FtpPassword() const { return m_ftpPassword; }
    void SetFtpPassword(const QString& value);
    QString FtpOutdir() const { return m_ftpOutdir; }
    void SetFtpOutdir(const QString& value);
    QString FtpHttpAddress() const { return m_ftpHttpAddress; }
    void SetFtpHttpAddress(const QString& value);
    bool FtpSendNotify() const { return m_ftpSendNotify; }
    void SetFtpSendNotify(bool value);
    bool FtpProxyUsing() const { return m_ftpProxyUsing; }
    void SetFtpProxyUsing(bool value);
    QString FtpProxyHost() const { return m_ftpProxyHost; }
    void SetFtpProxyHost(const QString& value);
    qint32 FtpProxyPort() const { return m_ftpProxyPort; }
    void SetFtpProxyPort(qint32 value);
    QString FtpProxyUser() const { return m_ftpProxyUser; }
    void SetFtpProxyUser(const QString& value);
    QString FtpProxyPassword() const { return m_ftpProxyPassword; }
    void SetFtpProxyPassword(const QString& value);
    qint32 FtpProxyType() const { return m_ftpProxyType; }
    void SetFtpProxyType(qint32 value);

    // Mails about tasks: no event.
    QString EMailSubjectTask() const { return m_emailSubjectTask; }
    void SetEMailSubjectTask(const QString& value);
    QString EMailSubjectTaskList() const { return m_emailSubjectTaskList; }
    void SetEMailSubjectTaskList(const QString& value);
    bool AttachCSV() const { return m_attachCSV; }
    void SetAttachCSV(bool value);

    // The current database file; empty when none is open.
    QString LastOpened() const { return m_lastOpened; }
    // Makes the path current and puts it at the front of the history (once, at
    // most MaxFileHistory entries); raises LastOpenedChanged. An empty path only
    // clears the current file: the history holds no empty entry.
    void SetLastOpened(const QString& path);
    // Newest first.
    const QStringList& FileHistory() const { return m_fileHistory; }

    TTaskColumnList& TaskColumnList() { return m_taskColumns; }
    const TTaskColumnList& TaskColumnList() const { return m_taskColumns; }

    quint8 EditionCode() const;
    QString EditionTitle() const;
    bool IsSingleUserEdition() const;
    bool IsFullEdition() const;
    bool IsTeamEdition() const;

    // The listener hears the changes for as long as the subscription lives.
    TSubscription Subscribe(IApplicationPropListener* listener) { return m_listeners.Subscribe(listener); }

private:
    // The call that tells listeners of a group; none for options without one.
    using TPropEvent = void (IApplicationPropListener::*)(TTMApplicationPropManager*);

    // Stores the value and raises the event, only when the value differs.
    template <typename T>
    void Change(T& field, const T& value, TPropEvent event);
    void Raise(TPropEvent event);

    void LoadOptions(const TSettings& ini, SecretBox& box);
    void LoadFileHistory(const TSettings& ini);
    QString EffectiveKeyFile() const;

    QString m_settingsFile;
    QString m_dataFolder;
    QString m_secretKeyFile;

    // Until the first load these hold what a new manager holds; the load puts the
    // defaults of the settings file in place.
    bool m_minimizeOnStartUp = false;
    bool m_autoRun = false;
    qint32 m_autoSaveMin = 3;
    bool m_showTipsAtStartup = false;
    bool m_minimizeByEsc = false;
    qint32 m_lookAndFeel = 0;
    bool m_nativeStyle = false;
    qint32 m_gridRowHeight = 0;
    bool m_crossOutDone = false;
    bool m_noteAsPlainText = false;
    qint32 m_roundEA = 0;

    QString m_smtpHost;
    qint32 m_smtpPort = 0;
    qint32 m_smtpType = 0;
    QString m_smtpUser;
    QString m_smtpPassword;
    QString m_smtpSenderEMail;
    QString m_smtpSenderName;

    QString m_ftpHost;
    QString m_ftpUser;
    QString m_ftpPassword;
    QString m_ftpOutdir;
    QString m_ftpHttpAddress;
    bool m_ftpSendNotify = false;
    bool m_ftpProxyUsing = false;
    QString m_ftpProxyHost;
    qint32 m_ftpProxyPort = 0;
    QString m_ftpProxyUser;
    QString m_ftpProxyPassword;
    qint32 m_ftpProxyType = 0;

    QString m_emailSubjectTask;
    QString m_emailSubjectTaskList;
    bool m_attachCSV = false;

    QString m_lastOpened;
    QStringList m_fileHistory;
    TTaskColumnList m_taskColumns;

    TListenerList<IApplicationPropListener> m_listeners;
};
