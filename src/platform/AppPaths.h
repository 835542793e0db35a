// Where the program keeps its files: the Data, Dsk, Help and Sound folders and
// every file name in them. The base is $TARVO_HOME when set; else the program's
// own folder when a file named "portable" lies there; else the XDG folders.
// Nothing is ever taken from the working directory.
#pragma once

#include <QString>

class AppPaths {
public:
    enum class Layout { TarvoHome, Portable, Xdg };

    // executablePath: the running program file (tests pass their own);
    // programName: the name the files are named after, when not the executable's.
    explicit AppPaths(const QString& executablePath, const QString& programName = QString());
    // The running program.
    static AppPaths ForApplication(const QString& programName = QString());
    static QString RunningExecutable();
    // $XDG_CONFIG_HOME, or ~/.config when it is unset or not an absolute path.
    static QString XdgConfigHome();
    // $XDG_DATA_HOME, or ~/.local/share likewise.
    static QString XdgDataHome();

    Layout Kind() const { return m_layout; }
    QString ProgramName() const { return m_programName; }
    QString ExecutablePath() const { return m_executable; }

    // Folders, without a trailing separator.
    QString ConfigDir() const;  // holds Dsk and the key of the stored secrets
    QString DataDir() const;
    QString DskDir() const;
    QString HelpDir() const;
    QString SoundDir() const;
    QString LogDir() const;

    // Files of the Dsk folder.
    QString SettingsFile() const;       // <program>.dsk
    QString IniFile() const;            // <program>.ini, for settings without a file of their own
    QString BarManagerFile() const;     // BarM<program>.dsk
    QString StoreFile() const;          // Store<program>.dsk
    QString DockFile() const;           // <program>_dock.dsk
    QString LayoutVersionFile() const;  // ver.dsk
    QString PrintStyleFile() const;     // print_style.dsk
    QString PrintFile() const;          // Print.dsk
    QString RecurrenceFile() const;     // Recurrence.dsk
    QString FormPlacementFile(const QString& formClassName) const;  // <form class>.dsk

    // Files of the Data folder.
    QString SoloDatabaseFile() const;   // tm_date.dat
    QString OldVersionFile() const;     // oldversion.tvdb
    QString DemoDatabaseFile() const;   // demo.tvdb

    QString HelpFile() const;           // Help/<edition title>.chm
    QString TipsFile() const;           // Help/tips.txt
    QString FtpLogFile() const;         // ftp.log
    QString SmtpLogFile() const;        // smtp.log
    QString SecretKeyFile() const;      // the key of the stored passwords
    // "new_database.tvdb" in the user's Documents folder: the first database proposed.
    QString NewDatabaseProposal() const;

    // Creates Data and Dsk (with missing parents); false when one cannot be made.
    bool CreateFolders() const;

private:
    QString InstalledShare(const QString& folder) const;
    QString HelpOrSound(const QString& folder) const;
    QString InDsk(const QString& fileName) const;
    QString InData(const QString& fileName) const;

    QString m_executable;
    QString m_programName;
    Layout m_layout = Layout::Xdg;
    QString m_base;  // TARVO_HOME or the portable folder; empty for XDG
};
