/*
 * Checks how the application's options live in memory, travel to and from an INI-style settings
 * file, and report their changes. The usual path is to give a manager its file paths, load, change
 * options through the setters, save, and then read the result back with a second manager or
 * straight from the file. Further tests cover the rules applied while loading (defaults, ranges,
 * history clean-up, the demo database), the sealing of passwords with a key file, and saves that
 * must fail. The files of a fixture test are kept in a temporary folder of its own.
 */
#include "base/CommaText.h"
#include "base/Edition.h"
#include "persistence/Settings.h"
#include "persistence/TMApplicationPropManager.h"
#include "platform/SecretBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using Manager = TTMApplicationPropManager;

// Supplies paths and small file helpers. The paths are just names until a helper or a manager
// creates something there, so a test decides which files exist before the load.
class ApplicationPropTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString SettingsPath() const { return Path(QStringLiteral("Dsk/tarvo-desk.dsk")); }
    QString DataPath() const { return Path(QStringLiteral("Data")); }
    QString KeyPath() const { return Path(QStringLiteral("secret.key")); }

    // A manager on this test's files.
    void Attach(Manager& m) const
    {
        // Sets the three paths without loading, so a test can still arrange files, change options
        // or subscribe before it calls LoadSettings().
        m.SetSettingsFile(SettingsPath());
        m.SetDataFolder(DataPath());
        m.SetSecretKeyFile(KeyPath());
    }

    void WriteSettings(const QByteArray& text) const
    {
        QDir().mkpath(Path(QStringLiteral("Dsk")));
        QFile f(SettingsPath());
        // Opening for writing empties an existing file, so a second call replaces the earlier
        // text. A failed assertion returns from this helper, not from the calling test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // A file that cannot be opened gives empty bytes, the same answer as for an empty file.
    QByteArray SettingsBytes() const
    {
        QFile f(SettingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Opens the file anew on each call, so it sees what is on disk and not what a manager holds.
    // The marker "<absent>" tells a missing key from a key with an empty value.
    QString Stored(const char* section, const char* key) const
    {
        return TSettings(SettingsPath()).ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<absent>"));
    }

    // Creates an (empty) file and returns its path.
    QString Touch(const QString& name) const
    {
        const QString p = Path(name);
        // Creates the folders on the way too, so names such as "db/my tasks.tvdb" work. The file
        // is closed when f goes out of scope.
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        return p;
    }

    // Removes the folder and its contents when the test ends.
    QTemporaryDir m_dir;
};

// Counts the events a manager raises, by name.
struct EventLog : IApplicationPropListener {
    // The tests declare the log after its manager, so the log and its subscription are destroyed
    // first. Within the log, counts stands before subscription and so exists for as long as the
    // subscription does.
    explicit EventLog(Manager& m)
        : subscription(m.Subscribe(this))
    {
    }
    void GeneralChanged(Manager*) override { ++counts["General"]; }
    void TaskListChanged(Manager*) override { ++counts["TaskList"]; }
    void SmtpChanged(Manager*) override { ++counts["Smtp"]; }
    void FtpChanged(Manager*) override { ++counts["Ftp"]; }
    void LastOpenedChanged(Manager*) override { ++counts["LastOpened"]; }
    // The sum over all groups. A total of 1 together with a count of 1 for the expected group
    // shows that no other group was raised.
    int Total() const
    {
        int n = 0;
        for (const auto& [name, count] : counts)
            n += count;
        return n;
    }
    std::map<std::string, int> counts;
    TSubscription subscription;
};

// The values LoadSettings() gives to options without an entry in the file. They are not the values
// of a newly built manager: the autosave period is 2 here but 3 before loading, and RoundEA is 1
// here but 0.
void ExpectTableDefaults(const Manager& m)
{
    EXPECT_FALSE(m.MinimizeOnStartUp());
    EXPECT_TRUE(m.AutoRun());
    EXPECT_EQ(m.AutoSaveMin(), 2);
    EXPECT_TRUE(m.ShowTipsAtStartup());
    EXPECT_FALSE(m.MinimizeByEsc());
    EXPECT_EQ(m.LookAndFeel(), 2);
    EXPECT_TRUE(m.NativeStyle());
    EXPECT_EQ(m.GridRowHeight(), 22);
    EXPECT_TRUE(m.CrossOutDone());
    EXPECT_TRUE(m.NoteAsPlainText());
    EXPECT_EQ(m.RoundEA(), 1);
    EXPECT_EQ(m.SmtpHost(), QString());
    EXPECT_EQ(m.SmtpPort(), 25);
    EXPECT_EQ(m.SmtpType(), 1);
    EXPECT_EQ(m.SmtpUser(), QString());
    EXPECT_EQ(m.SmtpPassword(), QString());
    EXPECT_EQ(m.SmtpSenderEMail(), QString());
    EXPECT_EQ(m.SmtpSenderName(), QString());
    EXPECT_EQ(m.FtpHost(), QString());
    EXPECT_EQ(m.FtpUser(), QString());
    EXPECT_EQ(m.FtpPassword(), QString());
    EXPECT_EQ(m.FtpOutdir(), QString());
    EXPECT_EQ(m.FtpHttpAddress(), QString());
    EXPECT_TRUE(m.FtpSendNotify());
    EXPECT_FALSE(m.FtpProxyUsing());
    EXPECT_EQ(m.FtpProxyHost(), QString());
    EXPECT_EQ(m.FtpProxyPort(), 3128);
    EXPECT_EQ(m.FtpProxyUser(), QString());
    EXPECT_EQ(m.FtpProxyPassword(), QString());
    EXPECT_EQ(m.FtpProxyType(), 0);
    EXPECT_EQ(m.LastOpened(), QString());
    EXPECT_TRUE(m.FileHistory().isEmpty());
    EXPECT_EQ(m.TaskColumnList().VisibleMask(), QString(22, u'1'));
    EXPECT_EQ(m.EMailSubjectTask(), QStringLiteral("%TaskName%, %TaskDueDate%"));
    EXPECT_EQ(m.EMailSubjectTaskList(), QStringLiteral("Tasks info(%TaskCount%)"));
    EXPECT_TRUE(m.AttachCSV());
}

// Every option away from its default, so a save and a load show each one.
void SetAllAwayFromDefaults(Manager& m)
{
    m.SetMinimizeOnStartUp(true);
    m.SetAutoRun(false);
    m.SetAutoSaveMin(15);
    m.SetShowTipsAtStartup(false);
    m.SetMinimizeByEsc(true);
    m.SetLookAndFeel(3);
    m.SetNativeStyle(false);
    // Zero must survive the round trip and not be taken for a missing value, which would load as
    // 22.
    m.SetGridRowHeight(0);
    m.SetCrossOutDone(false);
    m.SetNoteAsPlainText(false);
    m.SetRoundEA(2);
    m.SetSmtpHost(QStringLiteral("mail.example.org"));
    m.SetSmtpPort(587);
    m.SetSmtpType(0);
    m.SetSmtpUser(QStringLiteral("ann"));
    // The accented letter checks that text beyond ASCII comes through sealing and storing
    // unchanged.
    m.SetSmtpPassword(QStringLiteral("smtp s\u00e9cret"));
    m.SetSmtpSenderEMail(QStringLiteral("ann@example.org"));
    m.SetSmtpSenderName(QStringLiteral("Ann O'Neil"));
    m.SetFtpHost(QStringLiteral("ftp.example.org"));
    m.SetFtpUser(QStringLiteral("up"));
    m.SetFtpPassword(QStringLiteral("ftp-pw"));
    m.SetFtpOutdir(QStringLiteral("/pub/todo"));
    m.SetFtpHttpAddress(QStringLiteral("http://example.org/todo/"));
    m.SetFtpSendNotify(false);
    m.SetFtpProxyUsing(true);
    m.SetFtpProxyHost(QStringLiteral("proxy"));
    m.SetFtpProxyPort(8021);
    m.SetFtpProxyUser(QStringLiteral("pu"));
    m.SetFtpProxyPassword(QStringLiteral("proxy-pw"));
    m.SetFtpProxyType(4);
    m.SetEMailSubjectTask(QStringLiteral("%TaskName%"));
    m.SetEMailSubjectTaskList(QStringLiteral("%TaskCount% tasks"));
    m.SetAttachCSV(false);
    // Columns have no setter on the manager; the flag is changed on the column itself. LastOpened
    // is left to the callers, which need a real file for it.
    m.TaskColumnList().Item(3)->Visible = false;
}

}  // namespace

// No paths are set and nothing is loaded, so these values come from the constructor alone.
TEST_F(ApplicationPropTest, ANewManagerHoldsItsOwnStartValuesUntilLoaded)
{
    Manager m;
    EXPECT_EQ(m.AutoSaveMin(), 3);
    EXPECT_EQ(m.RoundEA(), 0);
    EXPECT_EQ(m.LastOpened(), QString());
    EXPECT_EQ(m.SmtpHost(), QString());
    EXPECT_EQ(m.TaskColumnList().Count(), 22);
}

TEST_F(ApplicationPropTest, WithoutAFileOrWithoutItsSectionsTheTableDefaultsApply)
{
    {
        SCOPED_TRACE("no settings file");
        Manager m;
        Attach(m);
        m.LoadSettings();
        ExpectTableDefaults(m);
    }
    {
        SCOPED_TRACE("a file with other sections only");
        // The key is a real one but stands in a foreign section, so its 9 must not be picked up;
        // the expected period remains 2.
        WriteSettings("[Somebody]\nAutoSaveMin=9\n");
        Manager m;
        Attach(m);
        m.LoadSettings();
        ExpectTableDefaults(m);
    }
}

TEST_F(ApplicationPropTest, SavedOptionsLoadBackEqualAndInTheirTextForms)
{
    Manager saved;
    Attach(saved);
    // Loading without a file first puts the table defaults in place; the changes are then made on
    // top of them.
    saved.LoadSettings();
    SetAllAwayFromDefaults(saved);
    // The file has to exist, because a load drops missing files from the history. The space in its
    // name makes the stored history entry need quotes, which is checked further down.
    const QString db = Touch(QStringLiteral("db/my tasks.tvdb"));
    saved.SetLastOpened(db);
    saved.SaveSettings();

    // A second manager has no memory of the first, so whatever it answers came through the file.
    Manager loaded;
    Attach(loaded);
    loaded.LoadSettings();
    EXPECT_TRUE(loaded.MinimizeOnStartUp());
    EXPECT_FALSE(loaded.AutoRun());
    EXPECT_EQ(loaded.AutoSaveMin(), 15);
    EXPECT_FALSE(loaded.ShowTipsAtStartup());
    EXPECT_TRUE(loaded.MinimizeByEsc());
    EXPECT_EQ(loaded.LookAndFeel(), 3);
    EXPECT_FALSE(loaded.NativeStyle());
    EXPECT_EQ(loaded.GridRowHeight(), 0);
    EXPECT_FALSE(loaded.CrossOutDone());
    EXPECT_FALSE(loaded.NoteAsPlainText());
    EXPECT_EQ(loaded.RoundEA(), 2);
    EXPECT_EQ(loaded.SmtpHost(), saved.SmtpHost());
    EXPECT_EQ(loaded.SmtpPort(), 587);
    EXPECT_EQ(loaded.SmtpType(), 0);
    EXPECT_EQ(loaded.SmtpUser(), saved.SmtpUser());
    EXPECT_EQ(loaded.SmtpPassword(), saved.SmtpPassword());
    EXPECT_EQ(loaded.SmtpSenderEMail(), saved.SmtpSenderEMail());
    EXPECT_EQ(loaded.SmtpSenderName(), saved.SmtpSenderName());
    EXPECT_EQ(loaded.FtpHost(), saved.FtpHost());
    EXPECT_EQ(loaded.FtpUser(), saved.FtpUser());
    EXPECT_EQ(loaded.FtpPassword(), saved.FtpPassword());
    EXPECT_EQ(loaded.FtpOutdir(), saved.FtpOutdir());
    EXPECT_EQ(loaded.FtpHttpAddress(), saved.FtpHttpAddress());
    EXPECT_FALSE(loaded.FtpSendNotify());
    EXPECT_TRUE(loaded.FtpProxyUsing());
    EXPECT_EQ(loaded.FtpProxyHost(), saved.FtpProxyHost());
    EXPECT_EQ(loaded.FtpProxyPort(), 8021);
    EXPECT_EQ(loaded.FtpProxyUser(), saved.FtpProxyUser());
    EXPECT_EQ(loaded.FtpProxyPassword(), saved.FtpProxyPassword());
    EXPECT_EQ(loaded.FtpProxyType(), 4);
    EXPECT_EQ(loaded.EMailSubjectTask(), saved.EMailSubjectTask());
    EXPECT_EQ(loaded.EMailSubjectTaskList(), saved.EMailSubjectTaskList());
    EXPECT_FALSE(loaded.AttachCSV());
    EXPECT_EQ(loaded.LastOpened(), db);
    EXPECT_EQ(loaded.FileHistory(), QStringList{db});
    // Item(3) was hidden, so the fourth character is the '0'.
    EXPECT_EQ(loaded.TaskColumnList().VisibleMask(), QStringLiteral("1110111111111111111111"));

    // From here on the stored text itself is compared, because a save and a load that shared the
    // same wrong form would still agree with each other. Booleans are kept as Y and N.
    EXPECT_EQ(Stored("Options", "MinimizeOnStartUp"), QStringLiteral("Y"));
    EXPECT_EQ(Stored("Options", "AutoRun"), QStringLiteral("N"));
    EXPECT_EQ(Stored("Options", "AutoSaveMin"), QStringLiteral("15"));
    // The key in the file is spelled HTTPAdress. Looked up under another spelling it would count
    // as absent.
    EXPECT_EQ(Stored("Options_FTP", "HTTPAdress"), QStringLiteral("http://example.org/todo/"));
    // The history is comma text, in which an entry with a space stands in double quotes.
    EXPECT_EQ(Stored("DatabaseFile", "FileHistory"), u'"' + db + u'"');
    EXPECT_EQ(Stored("TaskColumnListVisible", "TaskColumnListVisible"), QStringLiteral("1110111111111111111111"));
}

TEST_F(ApplicationPropTest, ASaveWritesEveryKeyEvenThoseThatWereAbsent)
{
    // The file starts with a single key, AutoRun. It is missing from the table below because it
    // was there already; its value is checked separately.
    WriteSettings("[Options]\nAutoRun=N\n");
    Manager m;
    Attach(m);
    m.LoadSettings();
    m.SaveSettings();
    const std::pair<const char*, const char*> keys[] = {
        {"Options", "MinimizeOnStartUp"}, {"Options", "AutoSaveMin"}, {"Options", "ShowTipsAtStartup"},
        {"Options", "MinimizeByEsc"}, {"Options", "LookAndFeel"}, {"Options", "NativeStyle"},
        {"Options", "GridRowHeight"}, {"Options", "CrossOutDone"}, {"Options", "NoteAsPlainText"},
        {"Options", "RoundEA"}, {"Options_SMTP", "Host"}, {"Options_SMTP", "Port"}, {"Options_SMTP", "Type"},
        {"Options_SMTP", "User"}, {"Options_SMTP", "Password"}, {"Options_SMTP", "SenderEMail"},
        {"Options_SMTP", "SenderName"}, {"Options_FTP", "Host"}, {"Options_FTP", "User"}, {"Options_FTP", "Password"},
        {"Options_FTP", "Outdir"}, {"Options_FTP", "HTTPAdress"}, {"Options_FTP", "SendNotify"},
        {"Options_FTPProxy", "Using"}, {"Options_FTPProxy", "Host"}, {"Options_FTPProxy", "Port"},
        {"Options_FTPProxy", "User"}, {"Options_FTPProxy", "Password"}, {"Options_FTPProxy", "Type"},
        {"DatabaseFile", "LastOpened"}, {"DatabaseFile", "FileHistory"},
        {"TaskColumnListVisible", "TaskColumnListVisible"}, {"EMail", "EMailSubjectTask"},
        {"EMail", "EMailSubjectTaskList"}, {"EMail", "AttachCSV"},
    };
    // Opened after the save, so it reads the finished file.
    const TSettings ini(SettingsPath());
    for (const auto& [section, key] : keys)
        EXPECT_TRUE(ini.ValueExists(QString::fromLatin1(section), QString::fromLatin1(key))) << section << "/" << key;
    // The value from the file is kept, while a key that was absent is written with its table
    // default, such as 2 for LookAndFeel.
    EXPECT_EQ(Stored("Options", "AutoRun"), QStringLiteral("N"));
    EXPECT_EQ(Stored("Options", "LookAndFeel"), QStringLiteral("2"));
}

TEST_F(ApplicationPropTest, OnlyACapitalYTurnsABooleanOptionOn)
{
    // AutoRun, NativeStyle and AttachCSV default to true, so reading false shows that the text was
    // seen and rejected. MinimizeOnStartUp defaults to false, so reading true shows that Y was
    // accepted.
    WriteSettings("[Options]\nAutoRun=y\nNativeStyle=Yes\nCrossOutDone=Y\nMinimizeOnStartUp=Y\n"
                  "[EMail]\nAttachCSV=yes\n");
    Manager m;
    Attach(m);
    m.LoadSettings();
    EXPECT_FALSE(m.AutoRun());
    EXPECT_FALSE(m.NativeStyle());
    EXPECT_FALSE(m.AttachCSV());
    EXPECT_TRUE(m.CrossOutDone());
    EXPECT_TRUE(m.MinimizeOnStartUp());
}

TEST_F(ApplicationPropTest, AnAutosavePeriodOutsideWhatTheDialogOffersIsBroughtIntoRange)
{
    // The range is 1 to 60. Text that is no number ends at 1 and not at the default of 2, so "abc"
    // is treated differently from a missing key.
    const std::pair<const char*, qint32> cases[] = {{"abc", 1}, {"0", 1}, {"-5", 1}, {"61", 60}, {"45", 45}};
    for (const auto& [text, expected] : cases) {
        WriteSettings(QByteArray("[Options]\nAutoSaveMin=") + text + "\n");
        Manager m;
        Attach(m);
        m.LoadSettings();
        EXPECT_EQ(m.AutoSaveMin(), expected) << text;
    }
}

TEST_F(ApplicationPropTest, EachSetterRaisesItsGroupsEventOnlyOnARealChange)
{
    // One setter, with a change computed from the current value, so that it is a real change
    // whatever the manager holds at that point.
    struct Case {
        const char* name;
        std::function<void(Manager&)> set;
        const char* event;  // nullptr: no event
    };
    const Case cases[] = {
        {"MinimizeOnStartUp", [](Manager& m) { m.SetMinimizeOnStartUp(!m.MinimizeOnStartUp()); }, "General"},
        {"AutoRun", [](Manager& m) { m.SetAutoRun(!m.AutoRun()); }, "General"},
        {"AutoSaveMin", [](Manager& m) { m.SetAutoSaveMin(m.AutoSaveMin() + 1); }, "General"},
        {"MinimizeByEsc", [](Manager& m) { m.SetMinimizeByEsc(!m.MinimizeByEsc()); }, "General"},
        {"LookAndFeel", [](Manager& m) { m.SetLookAndFeel(m.LookAndFeel() + 1); }, "General"},
        {"NativeStyle", [](Manager& m) { m.SetNativeStyle(!m.NativeStyle()); }, "General"},
        {"ShowTipsAtStartup", [](Manager& m) { m.SetShowTipsAtStartup(!m.ShowTipsAtStartup()); }, nullptr},
        {"GridRowHeight", [](Manager& m) { m.SetGridRowHeight(m.GridRowHeight() + 1); }, "TaskList"},
        {"CrossOutDone", [](Manager& m) { m.SetCrossOutDone(!m.CrossOutDone()); }, "TaskList"},
        {"NoteAsPlainText", [](Manager& m) { m.SetNoteAsPlainText(!m.NoteAsPlainText()); }, "TaskList"},
        {"RoundEA", [](Manager& m) { m.SetRoundEA(m.RoundEA() + 1); }, "TaskList"},
        {"SmtpHost", [](Manager& m) { m.SetSmtpHost(m.SmtpHost() + u'x'); }, "Smtp"},
        {"SmtpPort", [](Manager& m) { m.SetSmtpPort(m.SmtpPort() + 1); }, "Smtp"},
        {"SmtpType", [](Manager& m) { m.SetSmtpType(m.SmtpType() + 1); }, "Smtp"},
        {"SmtpUser", [](Manager& m) { m.SetSmtpUser(m.SmtpUser() + u'x'); }, "Smtp"},
        {"SmtpPassword", [](Manager& m) { m.SetSmtpPassword(m.SmtpPassword() + u'x'); }, "Smtp"},
        {"SmtpSenderEMail", [](Manager& m) { m.SetSmtpSenderEMail(m.SmtpSenderEMail() + u'x'); }, "Smtp"},
        {"SmtpSenderName", [](Manager& m) { m.SetSmtpSenderName(m.SmtpSenderName() + u'x'); }, "Smtp"},
        {"FtpHost", [](Manager& m) { m.SetFtpHost(m.FtpHost() + u'x'); }, "Ftp"},
        {"FtpUser", [](Manager& m) { m.SetFtpUser(m.FtpUser() + u'x'); }, "Ftp"},
        {"FtpPassword", [](Manager& m) { m.SetFtpPassword(m.FtpPassword() + u'x'); }, "Ftp"},
        {"FtpOutdir", [](Manager& m) { m.SetFtpOutdir(m.FtpOutdir() + u'x'); }, "Ftp"},
        {"FtpHttpAddress", [](Manager& m) { m.SetFtpHttpAddress(m.FtpHttpAddress() + u'x'); }, "Ftp"},
        {"FtpSendNotify", [](Manager& m) { m.SetFtpSendNotify(!m.FtpSendNotify()); }, "Ftp"},
        {"FtpProxyUsing", [](Manager& m) { m.SetFtpProxyUsing(!m.FtpProxyUsing()); }, "Ftp"},
        {"FtpProxyHost", [](Manager& m) { m.SetFtpProxyHost(m.FtpProxyHost() + u'x'); }, "Ftp"},
        {"FtpProxyPort", [](Manager& m) { m.SetFtpProxyPort(m.FtpProxyPort() + 1); }, "Ftp"},
        {"FtpProxyUser", [](Manager& m) { m.SetFtpProxyUser(m.FtpProxyUser() + u'x'); }, "Ftp"},
        {"FtpProxyPassword", [](Manager& m) { m.SetFtpProxyPassword(m.FtpProxyPassword() + u'x'); }, "Ftp"},
        {"FtpProxyType", [](Manager& m) { m.SetFtpProxyType(m.FtpProxyType() + 1); }, "Ftp"},
        {"EMailSubjectTask", [](Manager& m) { m.SetEMailSubjectTask(m.EMailSubjectTask() + u'x'); }, nullptr},
        {"EMailSubjectTaskList", [](Manager& m) { m.SetEMailSubjectTaskList(m.EMailSubjectTaskList() + u'x'); }, nullptr},
        {"AttachCSV", [](Manager& m) { m.SetAttachCSV(!m.AttachCSV()); }, nullptr},
        {"LastOpened", [](Manager& m) { m.SetLastOpened(m.LastOpened() + QStringLiteral("/x")); }, "LastOpened"},
    };
    // Not attached to files, so the changes start from the constructor's values, and they add up
    // from case to case.
    Manager m;
    EventLog log(m);
    for (const Case& c : cases) {
        // Counts add up across calls, so they are cleared before each setter.
        log.counts.clear();
        c.set(m);
        if (c.event) {
            EXPECT_EQ(log.Total(), 1) << c.name;
            EXPECT_EQ(log.counts[c.event], 1) << c.name;
        } else {
            EXPECT_EQ(log.Total(), 0) << c.name;
        }
    }
    // The same values again: nothing changes, nothing is raised.
    Manager twin;
    // Both managers began with the same values and went through the same changes in the same
    // order, so the twin now holds what m holds. The autosave period, for example, went from 3 to
    // 4 in both.
    for (const Case& c : cases)
        c.set(twin);
    log.counts.clear();
    // Samples setters for a flag, numbers, text, a password and the current file; each must
    // compare before it raises anything.
    m.SetMinimizeOnStartUp(twin.MinimizeOnStartUp());
    m.SetAutoSaveMin(twin.AutoSaveMin());
    m.SetRoundEA(twin.RoundEA());
    m.SetSmtpPassword(twin.SmtpPassword());
    m.SetFtpProxyType(twin.FtpProxyType());
    m.SetLastOpened(twin.LastOpened());
    EXPECT_EQ(log.Total(), 0);
}

TEST_F(ApplicationPropTest, LoadingValuesEqualToTheCurrentOnesRaisesNothing)
{
    Manager first;
    Attach(first);
    first.LoadSettings();
    SetAllAwayFromDefaults(first);
    // A real file, so that the history is the same after each load and does not itself cause an
    // event.
    first.SetLastOpened(Touch(QStringLiteral("a.tvdb")));
    first.SaveSettings();

    Manager m;
    Attach(m);
    m.LoadSettings();
    // Subscribes after the first load, which did change values and would otherwise be counted.
    EventLog log(m);
    m.LoadSettings();
    EXPECT_EQ(log.Total(), 0);

    // A changed file raises each group that changed.
    TSettings ini(SettingsPath());
    // Changes one option in each of two groups: the row height from 0 to 30 and the port from 587
    // to 2525.
    ini.WriteInteger(QStringLiteral("Options"), QStringLiteral("GridRowHeight"), 30);
    ini.WriteInteger(QStringLiteral("Options_SMTP"), QStringLiteral("Port"), 2525);
    // Must come before the load, because m reads the file and not this object.
    ini.UpdateFile();
    m.LoadSettings();
    EXPECT_EQ(log.counts["TaskList"], 1);
    EXPECT_EQ(log.counts["Smtp"], 1);
    // Two events in total, so the groups whose values stayed the same remained silent. The counts
    // were not cleared, since the load before raised nothing.
    EXPECT_EQ(log.Total(), 2);
}

TEST_F(ApplicationPropTest, TheHistoryKeepsTenFilesNewestFirstWithoutDuplicates)
{
    // Nothing is loaded here, so these files need not exist; the check for missing files belongs
    // to the load.
    Manager m;
    for (int i = 1; i <= 11; ++i)
        m.SetLastOpened(QStringLiteral("/f%1.tvdb").arg(i));
    // Eleven files were opened, so the oldest, /f1.tvdb, has dropped out and /f2.tvdb is last.
    ASSERT_EQ(m.FileHistory().size(), 10);
    EXPECT_EQ(m.FileHistory().first(), QStringLiteral("/f11.tvdb"));
    EXPECT_EQ(m.FileHistory().last(), QStringLiteral("/f2.tvdb"));

    // A file already in the history moves to the front instead of being added again. The size
    // stays 10, and /f11.tvdb slips to second place.
    m.SetLastOpened(QStringLiteral("/f5.tvdb"));
    EXPECT_EQ(m.FileHistory().size(), 10);
    EXPECT_EQ(m.FileHistory().first(), QStringLiteral("/f5.tvdb"));
    EXPECT_EQ(m.FileHistory().count(QStringLiteral("/f5.tvdb")), 1);
    EXPECT_EQ(m.FileHistory().at(1), QStringLiteral("/f11.tvdb"));

    // The current file again: nothing moves.
    EventLog log(m);
    m.SetLastOpened(QStringLiteral("/f5.tvdb"));
    EXPECT_EQ(log.Total(), 0);
}

TEST_F(ApplicationPropTest, ClosingTheDatabaseLeavesNoEmptyEntryInTheHistory)
{
    Manager m;
    EventLog log(m);
    m.SetLastOpened(QStringLiteral("/a.tvdb"));
    // An empty name means that no file is current. That is a real change and raises the event, but
    // it adds nothing to the history.
    m.SetLastOpened(QString());
    EXPECT_EQ(m.LastOpened(), QString());
    EXPECT_EQ(m.FileHistory(), QStringList{QStringLiteral("/a.tvdb")});
    EXPECT_EQ(log.counts["LastOpened"], 2);
}

TEST_F(ApplicationPropTest, AtLoadFilesThatAreGoneLeaveTheHistory)
{
    const QString a = Touch(QStringLiteral("a b.tvdb"));
    const QString b = Touch(QStringLiteral("b.tvdb"));
    const QString gone = Path(QStringLiteral("gone.tvdb"));
    TSettings ini(SettingsPath());
    ini.WriteString(QStringLiteral("DatabaseFile"), QStringLiteral("LastOpened"), b);
    // The missing file appears twice and the last entry is a folder. Both must go, and the two
    // real files keep their written order.
    ini.WriteString(QStringLiteral("DatabaseFile"), QStringLiteral("FileHistory"), CommaText::Join({gone, a, gone, b, DataPath()}));
    ini.UpdateFile();
    // Makes the folder exist, so that it is dropped for not being a file rather than for being
    // missing.
    QDir().mkpath(DataPath());

    Manager m;
    Attach(m);
    m.LoadSettings();
    EXPECT_EQ(m.LastOpened(), b);
    // The file last opened stays second; loading does not bring it to the front.
    EXPECT_EQ(m.FileHistory(), (QStringList{a, b}));
}

TEST_F(ApplicationPropTest, AHistoryLeftEmptyGetsTheLastOpenedFileBackEvenAMissingOne)
{
    const QString missing = Path(QStringLiteral("deleted.tvdb"));
    // Both history entries name missing files, so the clean-up leaves nothing. The last opened
    // file is then put back without asking whether it exists. %1 is used twice, so both keys carry
    // the same path.
    WriteSettings(QStringLiteral("[DatabaseFile]\nLastOpened=%1\nFileHistory=%1,%2\n")
                      .arg(missing, Path(QStringLiteral("also-deleted.tvdb")))
                      .toUtf8());
    Manager m;
    Attach(m);
    m.LoadSettings();
    EXPECT_EQ(m.LastOpened(), missing);
    EXPECT_EQ(m.FileHistory(), QStringList{missing});
}

TEST_F(ApplicationPropTest, AHandEditedHistoryIsCutToTenDistinctEntries)
{
    QStringList written;
    for (int i = 0; i < 12; ++i)
        written << Touch(QStringLiteral("h%1.tvdb").arg(i));
    // Doubles the first entry, which makes 13: h0, h0, h1 and so on to h11.
    written.insert(1, written.first());
    TSettings ini(SettingsPath());
    ini.WriteString(QStringLiteral("DatabaseFile"), QStringLiteral("FileHistory"), CommaText::Join(written));
    ini.UpdateFile();

    Manager m;
    Attach(m);
    m.LoadSettings();
    ASSERT_EQ(m.FileHistory().size(), 10);
    EXPECT_EQ(m.FileHistory().first(), Path(QStringLiteral("h0.tvdb")));
    EXPECT_EQ(m.FileHistory().at(1), Path(QStringLiteral("h1.tvdb")));
    // Shows that duplicates go before the cut. Cutting the 13 entries to ten first would leave
    // nine distinct ones ending at h8.
    EXPECT_EQ(m.FileHistory().last(), Path(QStringLiteral("h9.tvdb")));
}

TEST_F(ApplicationPropTest, WithNoFileRecordedTheDemoDatabaseBecomesCurrent)
{
    {
        SCOPED_TRACE("no demo file");
        Manager m;
        Attach(m);
        m.LoadSettings();
        EXPECT_EQ(m.LastOpened(), QString());
        EXPECT_TRUE(m.FileHistory().isEmpty());
    }
    // Created between the blocks and kept for both that follow. No block saves, so the second one
    // still finds no recorded file.
    const QString demo = Touch(QStringLiteral("Data/demo.tvdb"));
    {
        SCOPED_TRACE("demo file, nothing recorded");
        Manager m;
        Attach(m);
        EventLog log(m);
        m.LoadSettings();
        EXPECT_EQ(m.LastOpened(), demo);
        EXPECT_EQ(m.FileHistory(), QStringList{demo});
        // Taking up the demo file counts as a change of the current file, so listeners hear of it
        // once during the load.
        EXPECT_EQ(log.counts["LastOpened"], 1);
    }
    {
        SCOPED_TRACE("demo file, another file recorded");
        const QString mine = Touch(QStringLiteral("mine.tvdb"));
        // A recorded file wins over the demo file, even though both exist.
        WriteSettings(QStringLiteral("[DatabaseFile]\nLastOpened=%1\n").arg(mine).toUtf8());
        Manager m;
        Attach(m);
        m.LoadSettings();
        EXPECT_EQ(m.LastOpened(), mine);
    }
}

TEST_F(ApplicationPropTest, TheColumnMaskChangesOnlyTheColumnsItCovers)
{
    WriteSettings("[TaskColumnListVisible]\nTaskColumnListVisible=0101\n");
    Manager m;
    Attach(m);
    // Hidden before the load and outside the four characters of the mask, so it must stay hidden.
    // This shows that the load does not first reset the columns.
    m.TaskColumnList().Item(10)->Visible = false;
    m.LoadSettings();
    EXPECT_FALSE(m.TaskColumnList().Item(0)->Visible);
    EXPECT_TRUE(m.TaskColumnList().Item(1)->Visible);
    EXPECT_FALSE(m.TaskColumnList().Item(2)->Visible);
    EXPECT_TRUE(m.TaskColumnList().Item(3)->Visible);
    EXPECT_FALSE(m.TaskColumnList().Item(10)->Visible);
    // The rest of the mask starts at column 4, so column 10 is its seventh character.
    EXPECT_EQ(m.TaskColumnList().VisibleMask().mid(4), QStringLiteral("111111011111111111"));
}

TEST_F(ApplicationPropTest, PlainPasswordsInTheFileWorkAndAreProtectedAtTheNextSave)
{
    // Three sections, each with a password typed in as plain text. The one with a space checks
    // that it is read whole.
    WriteSettings("[Options_SMTP]\nHost=mail\nPassword=plain-smtp\n"
                  "[Options_FTP]\nPassword=plain ftp\n"
                  "[Options_FTPProxy]\nPassword=plain-proxy\n");
    Manager m;
    Attach(m);
    m.LoadSettings();
    EXPECT_EQ(m.SmtpPassword(), QStringLiteral("plain-smtp"));
    EXPECT_EQ(m.FtpPassword(), QStringLiteral("plain ftp"));
    EXPECT_EQ(m.FtpProxyPassword(), QStringLiteral("plain-proxy"));
    // Loading alone does not rewrite the file; the passwords stay readable there until a save.
    EXPECT_TRUE(SettingsBytes().contains("plain-smtp"));

    m.SaveSettings();
    const QByteArray after = SettingsBytes();
    for (const char* secret : {"plain-smtp", "plain ftp", "plain-proxy"})
        EXPECT_FALSE(after.contains(secret)) << secret;
    // The prefix marks a stored text as sealed, which is how it differs from a plain password.
    for (const char* section : {"Options_SMTP", "Options_FTP", "Options_FTPProxy"})
        EXPECT_TRUE(Stored(section, "Password").startsWith(SecretBox::Prefix())) << section;
    // QFile also reports what the current user may do. The mask keeps only owner, group and other,
    // so the comparison is about the file's own mode.
    const auto modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                          | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                          | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The save has created the key file, and it may be read and written by its owner alone.
    EXPECT_EQ(QFile::permissions(KeyPath()) & modeBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Uses the same key file, without which the sealed texts could not be opened.
    Manager reloaded;
    Attach(reloaded);
    reloaded.LoadSettings();
    EXPECT_EQ(reloaded.SmtpPassword(), QStringLiteral("plain-smtp"));
    EXPECT_EQ(reloaded.FtpPassword(), QStringLiteral("plain ftp"));
    EXPECT_EQ(reloaded.FtpProxyPassword(), QStringLiteral("plain-proxy"));
}

TEST_F(ApplicationPropTest, AnUnchangedPasswordKeepsItsStoredTextAndAChangedOneIsSealedAnew)
{
    Manager m;
    Attach(m);
    m.SetSmtpPassword(QStringLiteral("one"));
    m.SaveSettings();
    const QString first = Stored("Options_SMTP", "Password");
    // Saves again with the password untouched. The stored text has to be the same one, so it is
    // kept and not sealed again.
    m.SaveSettings();
    EXPECT_EQ(Stored("Options_SMTP", "Password"), first);
    m.SetSmtpPassword(QStringLiteral("two"));
    m.SaveSettings();
    EXPECT_NE(Stored("Options_SMTP", "Password"), first);
    // Opens the stored text directly with the key file, which shows that it holds the new password
    // and not merely a different text.
    EXPECT_EQ(SecretBox(KeyPath()).Unprotect(Stored("Options_SMTP", "Password")), QStringLiteral("two"));
    // An emptied password is stored empty.
    m.SetSmtpPassword(QString());
    m.SaveSettings();
    // An empty value and not "<absent>": the key is still written, but with nothing sealed in it.
    EXPECT_EQ(Stored("Options_SMTP", "Password"), QString());
}

TEST_F(ApplicationPropTest, AKeyThatCannotBeHadFailsTheSaveAndLeavesTheFileAsItWas)
{
    WriteSettings("[Options_SMTP]\nPassword=plain\n");
    QFile key(KeyPath());
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    // A key file is present but too short to be used, so the save can neither seal with it nor
    // leave the password plain.
    key.write("too short");
    // Closed so that the bytes are on disk before the manager looks at the key file.
    key.close();

    Manager m;
    Attach(m);
    // Works despite the bad key, since a plain password needs no key to be read.
    m.LoadSettings();
    m.SetAutoSaveMin(9);
    EXPECT_THROW(m.SaveSettings(), EWriteError);
    // The same bytes as before, so the changed autosave period was not written either: a failed
    // save leaves no partial result.
    EXPECT_EQ(SettingsBytes(), QByteArray("[Options_SMTP]\nPassword=plain\n"));
}

TEST_F(ApplicationPropTest, WithoutASettingsPathLoadAndSaveDoNothing)
{
    Manager m;
    // The data folder and its demo file are in place, so only the missing settings path can be the
    // reason for the load doing nothing.
    m.SetDataFolder(DataPath());
    Touch(QStringLiteral("Data/demo.tvdb"));
    m.LoadSettings();
    // Still the constructor's 3 and not the table default of 2, so not even the defaults were
    // applied.
    EXPECT_EQ(m.AutoSaveMin(), 3);
    EXPECT_EQ(m.LastOpened(), QString());
    m.SaveSettings();
    // Lists files directly in the temporary folder; the demo file lies in a subfolder and does not
    // count. Neither a settings file nor a key file was left there.
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ApplicationPropTest, AReadOnlySettingsFileMakesTheSaveFail)
{
    WriteSettings("[Options]\nAutoRun=N\n");
    // The owner may still read, so the load succeeds and just the save is refused.
    QFile::setPermissions(SettingsPath(), QFileDevice::ReadOwner);
    Manager m;
    Attach(m);
    m.LoadSettings();
    EXPECT_THROW(m.SaveSettings(), EWriteError);
    EXPECT_EQ(SettingsBytes(), QByteArray("[Options]\nAutoRun=N\n"));
}

TEST_F(ApplicationPropTest, AnswersTheEditionOfTheBuild)
{
    struct Case {
        quint8 code;
        const char* title;
        bool solo, full, team;
    };
    const Case cases[] = {
        {Edition::Solo, "Tarvo Solo", true, false, false},
        {Edition::Desk, "Tarvo Desk", false, true, false},
        {Edition::Crew, "Tarvo Crew", false, false, true},
    };
    // Built before the code is set, so its answers must follow the current code and not one
    // remembered from construction.
    const Manager m;
    for (const Case& c : cases) {
        // Sets a value shared by the whole program, not one of this manager. For each code,
        // exactly one of the three edition questions is answered with yes.
        SetEditionCode(c.code);
        EXPECT_EQ(m.EditionCode(), c.code);
        EXPECT_EQ(m.EditionTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(m.IsSingleUserEdition(), c.solo) << c.title;
        EXPECT_EQ(m.IsFullEdition(), c.full) << c.title;
        EXPECT_EQ(m.IsTeamEdition(), c.team) << c.title;
    }
    // Leaves the shared code at Desk, so that tests running later do not inherit the last case.
    SetEditionCode(Edition::Desk);
}
