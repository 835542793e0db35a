// The main window's frame: its panels, bars and caption in each edition, the
// texts of the file history, the stored layout and the tray's balloons.
#include "shell/ShellTestSupport.h"
#include "shell/ActionUpdatePass.h"
#include "shell/window/AboutDialog.h"
#include "shell/window/ComponentStore.h"
#include "shell/window/FrmMain.h"
#include "shell/window/LayoutFiles.h"
#include "shell/window/WindowTexts.h"

#include "document/TMFacade.h"
#include "persistence/Settings.h"
#include "platform/DatabaseFile.h"
#include "views/grid/TableGrid.h"
#include "views/tasks/TaskListView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QToolBox>
#include <QTest>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

using shelltest::TShellFixture;

TEST(MainWindow, CaptionPerEdition)
{
    struct Case {
        quint8 edition;
        const char* path;
        const char* caption;
    };
    // An empty path gives the bare title. Otherwise the path follows in brackets with a space
    // after the closing one, except in the Solo edition, whose caption leaves its path out.
    const Case cases[] = {
        {Edition::Desk, "", "Tarvo Desk"},
        {Edition::Desk, "/home/ann/tasks.tvdb", "Tarvo Desk [/home/ann/tasks.tvdb] "},
        {Edition::Crew, "/srv/team.tvdb", "Tarvo Crew [/srv/team.tvdb] "},
        {Edition::Solo, "/home/ann/Data/tm_date.dat", "Tarvo Solo"},
    };
    for (const Case& c : cases) {
        const QString title = c.edition == Edition::Solo ? QStringLiteral("Tarvo Solo")
            : c.edition == Edition::Crew                 ? QStringLiteral("Tarvo Crew")
                                                         : QStringLiteral("Tarvo Desk");
        EXPECT_EQ(WindowTexts::Caption(c.edition, title, QLatin1String(c.path)), QLatin1String(c.caption));
    }
}

TEST(MainWindow, HistoryEntriesShortenLongPaths)
{
    // The prefix "/home/ann/" has 10 characters, so 10 + 35 gives 45, the longest path shown
    // unchanged. One more character makes 46, and 19 + 41 makes 60.
    const QString at45 = QStringLiteral("/home/ann/") + QString(35, QLatin1Char('a'));
    const QString at46 = at45 + QLatin1Char('b');
    const QString at60 = QStringLiteral("/home/ann/projects/") + QString(41, QLatin1Char('c'));
    EXPECT_EQ(WindowTexts::HistoryEntry(at45), at45);
    // At 46 characters the mark is already put in front, while the last 46 characters are still
    // the whole path.
    EXPECT_EQ(WindowTexts::HistoryEntry(at46), QStringLiteral("... ") + at46.right(46));
    EXPECT_EQ(WindowTexts::HistoryEntry(at60), QStringLiteral("... ") + at60.right(46));
    // Four characters of "... " and 46 of the path: a marked entry is 50 long, however long the
    // path was.
    EXPECT_EQ(WindowTexts::HistoryEntry(at60).size(), 50);
}

TEST(MainWindow, PanelsAndBarsPerEdition)
{
    struct Case {
        quint8 edition;
        bool resourceBars;
        bool fileCommands;
    };
    for (const Case& c : {Case{Edition::Desk, false, true}, Case{Edition::Solo, false, false},
             Case{Edition::Crew, true, true}}) {
        // The edition is given to the shell's constructor, so each case needs a shell and a window
        // of its own.
        TShellFixture shell(c.edition);
        TFrmMain window(shell.dm.get());
        for (const char* dock : {"dxDPNavigation", "dxDockPanel_CategoryTree", "dxDockPanel_Filters",
                 "dxDockPanel_Note", "dxDockPanel_Search", "dxDockPanel_CategoryList"})
            EXPECT_NE(window.Dock(QLatin1String(dock)), nullptr) << dock;
        // In editions without resources the panel and the two bars are not created at all, whereas
        // the Resources menu further down exists in each edition and is only hidden.
        EXPECT_EQ(window.Dock(QStringLiteral("dxDPResourceAssignment")) != nullptr, c.resourceBars);
        EXPECT_EQ(window.findChild<QToolBar*>(QStringLiteral("Resource")) != nullptr, c.resourceBars);
        EXPECT_EQ(window.findChild<QToolBar*>(QStringLiteral("Views")) != nullptr, c.resourceBars);
        auto* file = window.menuBar()->findChild<QMenu*>(QStringLiteral("menuFile"));
        ASSERT_NE(file, nullptr);
        // The second operand makes an action that does not exist count as absent, whatever the
        // menu's list holds.
        const bool hasOpen = file->actions().contains(shell.dm->Action(QStringLiteral("ActionOpenDatabase")))
            && shell.dm->Action(QStringLiteral("ActionOpenDatabase"));
        EXPECT_EQ(hasOpen, c.fileCommands);
        auto* resources = window.menuBar()->findChild<QMenu*>(QStringLiteral("menuResources"));
        EXPECT_EQ(resources->menuAction()->isVisible(), c.resourceBars);
    }
}

TEST(MainWindow, FirstStartMarksTheLayoutVersion)
{
    TShellFixture shell;
    const QString versionFile = shell.Paths().LayoutVersionFile();
    { TFrmMain window(shell.dm.get()); }
    // The window above is already destroyed when the file is read. The default of 0 means that 29
    // can only come from a value really stored.
    EXPECT_EQ(TSettings(versionFile).ReadInteger(QStringLiteral("Version"), QStringLiteral("Value"), 0), 29);

    TLayoutFiles layout(shell.Paths());
    EXPECT_TRUE(layout.TakeLayoutVersion()) << "a layout of this version may be restored";
    {
        // The block ends the settings object after UpdateFile() has written 28, so the next call
        // meets the foreign number on disk.
        TSettings file(versionFile);
        file.WriteInteger(QStringLiteral("Version"), QStringLiteral("Value"), 28);
        file.UpdateFile();
    }
    EXPECT_FALSE(layout.TakeLayoutVersion()) << "a foreign layout is not restored";
}

TEST(MainWindow, BalloonOnTheFirstFourTripsToTheTray)
{
    TShellFixture shell;
    TLayoutFiles layout(shell.Paths());
    std::vector<bool> shown;
    // Six trips go past the limit of four on purpose, to show that the answer stays false once it
    // has turned.
    for (int trip = 0; trip < 6; ++trip)
        shown.push_back(layout.TakeBalloon());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, false, false}));

    {
        // The counter lives in the window's placement file. The same layout object answers true
        // again after the key is deleted, so it must not keep a count of its own.
        TSettings placement(shell.Paths().FormPlacementFile(QStringLiteral("TFrmMain")));
        placement.DeleteKey(QStringLiteral("Tray"), QStringLiteral("HintCount"));
        placement.UpdateFile();
    }
    EXPECT_TRUE(layout.TakeBalloon()) << "deleting the counter brings the balloons back";
}

TEST(MainWindow, ViewChoicesComeBackInTheNextWindow)
{
    TShellFixture shell;
    TComponentState chosen;
    {
        // This window must be gone before the second one is built, since its choices have to be
        // stored by then. The grid's values are toggled rather than set, so that each differs from
        // what the window started with.
        TFrmMain window(shell.dm.get());
        TableGrid* grid = window.TaskList()->Grid();
        grid->setFooterVisible(!grid->isFooterVisible());
        grid->setGroupByBoxVisible(!grid->isGroupByBoxVisible());
        grid->setGroupSummariesVisible(!grid->groupSummariesVisible());
        QAction* notes = shell.dm->Action(QStringLiteral("dxBarButtonGridPreview"));
        DatabaseFile::Status status = DatabaseFile::Status::Ok;
        QString error;
        // The notes action becomes enabled only with a loaded database and a run of the update
        // pass. This matters because trigger() does nothing on a disabled action, and the choice
        // would stay unchanged.
        shell.dm->Kernel()->SetStream(DatabaseFile::Create(shell.Home() + QStringLiteral("/a.tvdb"), &status, &error));
        ASSERT_TRUE(shell.dm->Kernel()->Load(true)) << qPrintable(error);
        shell.dm->UpdatePass()->RunNow();
        ASSERT_TRUE(notes->isEnabled());
        const bool notesBefore = notes->isChecked();
        notes->trigger();
        ASSERT_NE(notes->isChecked(), notesBefore);
        window.findChild<QToolBox*>(QStringLiteral("dxOutlookBar"))->setCurrentIndex(2);
        // The values follow the member order of TComponentState: page, footer, group box, group
        // summaries, notes. The restored state below must be filled in the same order.
        chosen = {2, grid->isFooterVisible(), grid->isGroupByBoxVisible(), grid->groupSummariesVisible(),
            notes->isChecked()};
    }

    TFrmMain window(shell.dm.get());
    const TableGrid* grid = window.TaskList()->Grid();
    const TComponentState restored{window.findChild<QToolBox*>(QStringLiteral("dxOutlookBar"))->currentIndex(),
        grid->isFooterVisible(), grid->isGroupByBoxVisible(), grid->groupSummariesVisible(),
        shell.dm->Action(QStringLiteral("dxBarButtonGridPreview"))->isChecked()};
    EXPECT_TRUE(restored == chosen);
}

TEST(MainWindow, ViewChoicesThatCannotBeReadOrWrittenLeaveTheDefaults)
{
    TShellFixture shell;
    const QString path = shell.Paths().StoreFile();
    TComponentState defaults;
    // The default page 1 differs from the stored page 3, so a fallback can be told from a page
    // that was read.
    defaults.navigationPage = 1;
    EXPECT_TRUE(TComponentStore(path).Read(defaults) == defaults) << "no file yet";

    TComponentState stored = defaults;
    stored.navigationPage = 3;
    stored.footer = !defaults.footer;
    // One page below the accepted range and one above it.
    for (const char* page : {"-1", "65"}) {
        // A complete, valid file is written anew in each round, and then only the page is spoiled.
        // The footer therefore shows whether one bad value costs the others.
        ASSERT_TRUE(TComponentStore(path).Write(stored));
        {
            TSettings file(path);
            file.WriteString(QStringLiteral("Navigation"), QStringLiteral("Page"), QLatin1String(page));
            file.UpdateFile();
        }
        const TComponentState read = TComponentStore(path).Read(defaults);
        EXPECT_EQ(read.navigationPage, defaults.navigationPage) << "page " << page;
        EXPECT_EQ(read.footer, stored.footer) << "the sound values of the file stay";
    }

    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    // The state now differs from the one in the file, so Write() has a real change to store when
    // it meets the read-only file.
    stored.footer = defaults.footer;
    EXPECT_FALSE(TComponentStore(path).Write(stored)) << "a read-only file is reported, not thrown";
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

TEST(MainWindow, AboutShowsVersionAndBuild)
{
    EXPECT_EQ(TAboutDialog::VersionLine(QStringLiteral("0.1.0.7"), QStringLiteral("Tasks.")),
        QStringLiteral("Version: 0.1.0  (Build: 7) Tasks."));
}

}  // namespace

namespace {

TEST(MainWindow, ExitKeyReachesTheExitCommand)
{
    shelltest::TShellFixture shell;
    TFrmMain window(shell.dm.get());
    window.show();
    window.activateWindow();
    // Qt passes a shortcut only to the active window, so the key press has to wait for the
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    int exits = 0;
    QObject::connect(shell.dm->Action(QStringLiteral("ActionExit")), &QAction::triggered, [&] { ++exits; });
    // A disabled action ignores its shortcut, so the actions' states are brought up to date before
    // the key is sent.
    shell.dm->UpdatePass()->RunNow();
    QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
    // Exactly one: a key press handled twice would fail here as well.
    EXPECT_EQ(exits, 1);
}

}  // namespace
