/*
 * These tests check where AppPaths places the program's files under its three layouts: a
 * TARVO_HOME folder, a portable folder beside the program, and the XDG folders. Each test arranges
 * environment variables and a throwaway folder tree, builds an AppPaths from a program path, and
 * compares the paths it returns. The environment has to be arranged before the AppPaths is built,
 * so a test that changes it halfway builds a new one. The edition code is shared by the whole
 * process, and a test that changes it puts Desk back.
 */
#include "platform/AppPaths.h"

#include "EnvScope.h"
#include "base/Edition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// googletest builds a new fixture for each test, so no folder or variable carries over. On
// teardown m_env goes first and restores the variables, then m_root deletes the tree.
class AppPathsTest : public ::testing::Test {
protected:
    // The folder is created with its missing parents, so some tests call this just to make a
    // folder exist and drop the result.
    QString Dir(const QString& sub) const
    {
        const QString p = m_root.filePath(sub);
        QDir().mkpath(p);
        return p;
    }
    // A program file in <root>/<folder>.
    QString Program(const QString& folder, const QString& name = QStringLiteral("tarvo-desk")) const
    {
        // Dir() creates the folder as well, and opening for writing leaves an empty file. The
        // tests need only its path and name, not its content.
        const QString path = Dir(folder) + u'/' + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }
    // Three different folders are used, so a path built on the wrong XDG variable shows up as a
    // mismatch.
    void XdgOnly()
    {
        // TARVO_HOME wins over the other layouts, so a value inherited from the developer's shell
        // would spoil every test that calls this.
        m_env.Unset("TARVO_HOME");
        m_env.Set("XDG_CONFIG_HOME", Dir(QStringLiteral("cfg")).toLocal8Bit());
        m_env.Set("XDG_DATA_HOME", Dir(QStringLiteral("share")).toLocal8Bit());
        m_env.Set("XDG_STATE_HOME", Dir(QStringLiteral("state")).toLocal8Bit());
    }

    QTemporaryDir m_root;
    EnvScope m_env;
};

}  // namespace

// The program lies in opt/bin, outside the home folder, so a path derived from the program's own
// location would not match.
TEST_F(AppPathsTest, UnderTarvoHomeEveryFileOfTheFolderTableLiesInItsFolder)
{
    const QString home = Dir(QStringLiteral("home"));
    m_env.Set("TARVO_HOME", home.toLocal8Bit());
    const AppPaths p(Program(QStringLiteral("opt/bin")));
    EXPECT_EQ(p.Kind(), AppPaths::Layout::TarvoHome);
    EXPECT_EQ(p.ProgramName(), QStringLiteral("tarvo-desk"));

    struct Case {
        const char* what;
        // Callables let getters with and without an argument share one table. They capture p by
        // reference, so p has to outlive the table.
        std::function<QString()> path;
        const char* relative;
    };
    // Some names carry the program name, as a prefix, suffix or middle part
    // (Dsk/BarMtarvo-desk.dsk), while others are fixed (Dsk/ver.dsk). The help file instead uses
    // the edition's title, so its row holds only while the edition is Desk.
    const Case cases[] = {
        {"Data", [&] { return p.DataDir(); }, "Data"},
        {"Dsk", [&] { return p.DskDir(); }, "Dsk"},
        {"Help", [&] { return p.HelpDir(); }, "Help"},
        {"Sound", [&] { return p.SoundDir(); }, "Sound"},
        {"settings", [&] { return p.SettingsFile(); }, "Dsk/tarvo-desk.dsk"},
        {"ini", [&] { return p.IniFile(); }, "Dsk/tarvo-desk.ini"},
        {"bar manager", [&] { return p.BarManagerFile(); }, "Dsk/BarMtarvo-desk.dsk"},
        {"store", [&] { return p.StoreFile(); }, "Dsk/Storetarvo-desk.dsk"},
        {"dock", [&] { return p.DockFile(); }, "Dsk/tarvo-desk_dock.dsk"},
        {"version", [&] { return p.LayoutVersionFile(); }, "Dsk/ver.dsk"},
        {"print styles", [&] { return p.PrintStyleFile(); }, "Dsk/print_style.dsk"},
        {"print", [&] { return p.PrintFile(); }, "Dsk/Print.dsk"},
        {"recurrence", [&] { return p.RecurrenceFile(); }, "Dsk/Recurrence.dsk"},
        {"placement", [&] { return p.FormPlacementFile(QStringLiteral("TFrmOptions")); }, "Dsk/TFrmOptions.dsk"},
        {"help file", [&] { return p.HelpFile(); }, "Help/Tarvo Desk.chm"},
        {"tips", [&] { return p.TipsFile(); }, "Help/tips.txt"},
        {"ftp log", [&] { return p.FtpLogFile(); }, "ftp.log"},
        {"smtp log", [&] { return p.SmtpLogFile(); }, "smtp.log"},
        {"solo database", [&] { return p.SoloDatabaseFile(); }, "Data/tm_date.dat"},
        {"old version", [&] { return p.OldVersionFile(); }, "Data/oldversion.tvdb"},
        {"demo", [&] { return p.DemoDatabaseFile(); }, "Data/demo.tvdb"},
        {"secret key", [&] { return p.SecretKeyFile(); }, "secret.key"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.path(), home + u'/' + QString::fromLatin1(c.relative)) << c.what;
}

TEST_F(AppPathsTest, FilesAreNamedAfterTheProgramOrTheNameGiven)
{
    m_env.Set("TARVO_HOME", Dir(QStringLiteral("home")).toLocal8Bit());
    struct Case {
        const char* file;
        // Empty means that no name is given and the program file's name decides.
        const char* given;
        const char* settings;
    };
    // The suffix is dropped, so tarvo-desk.bin gives tarvo-desk.dsk. A given name beats the file
    // name: the file tests_platform with the name tarvo-desk also gives tarvo-desk.dsk.
    const Case cases[] = {
        {"tarvo-solo", "", "tarvo-solo.dsk"},
        {"tarvo-crew", "", "tarvo-crew.dsk"},
        {"tarvo-desk.bin", "", "tarvo-desk.dsk"},
        {"tests_platform", "tarvo-desk", "tarvo-desk.dsk"},
    };
    for (const Case& c : cases) {
        const AppPaths p(Program(QStringLiteral("bin"), QString::fromLatin1(c.file)), QString::fromLatin1(c.given));
        EXPECT_EQ(QFileInfo(p.SettingsFile()).fileName(), QString::fromLatin1(c.settings)) << c.file;
    }
    // The help file's title follows the edition code and not the program name.
    SetEditionCode(Edition::Crew);
    EXPECT_EQ(QFileInfo(AppPaths(Program(QStringLiteral("bin"), QStringLiteral("tarvo-crew"))).HelpFile()).fileName(),
              QStringLiteral("Tarvo Crew.chm"));
    // Other tests in this process expect "Tarvo Desk" in their paths, so the edition must not stay
    // at Crew.
    SetEditionCode(Edition::Desk);
}

TEST_F(AppPathsTest, APortableFileBesideTheProgramKeepsEverythingThere)
{
    XdgOnly();
    const QString program = Program(QStringLiteral("usb/tarvo"));
    const QString folder = QFileInfo(program).absolutePath();
    // Without the marker the same program gets the XDG layout, which shows that the marker alone
    // causes the change below.
    EXPECT_EQ(AppPaths(program).Kind(), AppPaths::Layout::Xdg);

    // The marker counts by being there; it is left empty.
    QFile marker(folder + QStringLiteral("/portable"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    const AppPaths p(program);
    EXPECT_EQ(p.Kind(), AppPaths::Layout::Portable);
    EXPECT_EQ(p.DataDir(), folder + QStringLiteral("/Data"));
    EXPECT_EQ(p.SettingsFile(), folder + QStringLiteral("/Dsk/tarvo-desk.dsk"));
    EXPECT_EQ(p.SoundDir(), folder + QStringLiteral("/Sound"));
    EXPECT_EQ(p.SecretKeyFile(), folder + QStringLiteral("/secret.key"));

    // TARVO_HOME wins over the marker.
    m_env.Set("TARVO_HOME", Dir(QStringLiteral("home")).toLocal8Bit());
    // The marker still exists here, so both conditions hold at once and the order of precedence is
    // really tested.
    EXPECT_EQ(AppPaths(program).Kind(), AppPaths::Layout::TarvoHome);
}

TEST_F(AppPathsTest, OtherwiseTheXdgFoldersHoldSettingsAndData)
{
    XdgOnly();
    // There is no prefix/share beside this bin folder, so the program has no installed Help or
    // Sound to find.
    const AppPaths p(Program(QStringLiteral("prefix/bin")));
    const QString cfg = m_root.filePath(QStringLiteral("cfg"));
    const QString share = m_root.filePath(QStringLiteral("share"));
    EXPECT_EQ(p.Kind(), AppPaths::Layout::Xdg);
    EXPECT_EQ(p.DskDir(), cfg + QStringLiteral("/tarvo-desk/Dsk"));
    EXPECT_EQ(p.SettingsFile(), cfg + QStringLiteral("/tarvo-desk/Dsk/tarvo-desk.dsk"));
    EXPECT_EQ(p.SecretKeyFile(), cfg + QStringLiteral("/tarvo-desk/secret.key"));
    EXPECT_EQ(p.DataDir(), share + QStringLiteral("/tarvo-desk/Data"));
    EXPECT_EQ(p.DemoDatabaseFile(), share + QStringLiteral("/tarvo-desk/Data/demo.tvdb"));
    // Logs go to the state folder, apart from both settings and data.
    EXPECT_EQ(p.FtpLogFile(), m_root.filePath(QStringLiteral("state/tarvo-desk/ftp.log")));
    // Nothing installed beside the program: Help and Sound fall back to the data folder.
    EXPECT_EQ(p.HelpDir(), share + QStringLiteral("/tarvo-desk/Help"));
    EXPECT_EQ(p.SoundDir(), share + QStringLiteral("/tarvo-desk/Sound"));
    EXPECT_EQ(p.TipsFile(), share + QStringLiteral("/tarvo-desk/Help/tips.txt"));
}

TEST_F(AppPathsTest, HelpAndSoundComeFromTheInstallsShareFolderWhenItHasThem)
{
    XdgOnly();
    const QString program = Program(QStringLiteral("prefix/bin"));
    // For a program in prefix/bin the install's folder is prefix/share/tarvo-desk, a sibling of
    // bin. It differs from the user's share/tarvo-desk directly under the root.
    const QString installed = Dir(QStringLiteral("prefix/share/tarvo-desk/Help"));
    Dir(QStringLiteral("prefix/share/tarvo-desk/Sound"));
    const AppPaths p(program);
    EXPECT_EQ(p.HelpDir(), installed);
    EXPECT_EQ(p.SoundDir(), m_root.filePath(QStringLiteral("prefix/share/tarvo-desk/Sound")));
    EXPECT_EQ(p.HelpFile(), installed + QStringLiteral("/Tarvo Desk.chm"));

    // Tips the install does not ship are kept in our own data folder, which we may write.
    const QString ownTips = m_root.filePath(QStringLiteral("share/tarvo-desk/Help/tips.txt"));
    // The same object gives another answer once the shipped tips.txt exists, so TipsFile() looks
    // at the disk when called. Caching its result at construction would break the last check.
    EXPECT_EQ(p.TipsFile(), ownTips);
    QFile shipped(installed + QStringLiteral("/tips.txt"));
    ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
    shipped.close();
    EXPECT_EQ(p.TipsFile(), installed + QStringLiteral("/tips.txt"));
}

TEST_F(AppPathsTest, UnsetOrRelativeXdgVariablesFallBackToTheHomeFolderNeverTheWorkingDirectory)
{
    XdgOnly();
    const QString home = Dir(QStringLiteral("user"));
    m_env.Set("HOME", home.toLocal8Bit());
    m_env.Unset("XDG_CONFIG_HOME");
    // A relative value is treated like an unset one, as the XDG rules require: the data folder
    // becomes .local/share under HOME.
    m_env.Set("XDG_DATA_HOME", "relative/data");
    m_env.Unset("XDG_STATE_HOME");
    const QString cwd = QDir::currentPath();
    // The working directory is moved while the AppPaths is built, so a path resolved against it
    // would end in "elsewhere" and fail the checks. It is put back at once because it belongs to
    // the whole process and this folder is deleted with the fixture.
    QDir::setCurrent(Dir(QStringLiteral("elsewhere")));
    const AppPaths p(Program(QStringLiteral("bin")));
    QDir::setCurrent(cwd);
    EXPECT_EQ(p.DskDir(), home + QStringLiteral("/.config/tarvo-desk/Dsk"));
    EXPECT_EQ(p.DataDir(), home + QStringLiteral("/.local/share/tarvo-desk/Data"));
    EXPECT_EQ(p.SmtpLogFile(), home + QStringLiteral("/.local/state/tarvo-desk/smtp.log"));
    EXPECT_EQ(p.NewDatabaseProposal(), home + QStringLiteral("/Documents/new_database.tvdb"));
}

TEST_F(AppPathsTest, CreatesTheDataAndDskFoldersWithTheirParents)
{
    XdgOnly();
    // This replaces the cfg folder that XdgOnly() has already made with one whose parent is
    // missing too, so deep, cfg and the levels below must all be created.
    m_env.Set("XDG_CONFIG_HOME", m_root.filePath(QStringLiteral("deep/cfg")).toLocal8Bit());
    const AppPaths p(Program(QStringLiteral("bin")));
    // Building an AppPaths creates no folder. Without this check the later ones could pass on a
    // folder that was there before.
    ASSERT_FALSE(QFileInfo::exists(p.DskDir()));
    EXPECT_TRUE(p.CreateFolders());
    EXPECT_TRUE(QFileInfo(p.DskDir()).isDir());
    EXPECT_TRUE(QFileInfo(p.DataDir()).isDir());
}

TEST_F(AppPathsTest, AFormNameCannotLeadOutOfTheDskFolder)
{
    m_env.Set("TARVO_HOME", Dir(QStringLiteral("home")).toLocal8Bit());
    const AppPaths p(Program(QStringLiteral("bin")));
    // Joined as it stands, home/Dsk/../../etc/x would land in an etc folder beside home. Only the
    // folder is checked, so the file name chosen for such input is left open.
    EXPECT_EQ(QFileInfo(p.FormPlacementFile(QStringLiteral("../../etc/x"))).absolutePath(), p.DskDir());
}
