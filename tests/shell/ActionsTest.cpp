// The commands of the data module: one per catalogue row that the edition has,
// named, captioned and keyed as listed, and their states worked out when idle.
#include "shell/ActionCatalog.h"
#include "shell/ActionList.h"
#include "shell/ActionUpdatePass.h"
#include "shell/ShellTestSupport.h"
#include "views/controllers/ActionHooks.h"

#include "document/TMFacade.h"
#include "platform/DatabaseFile.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSet>

namespace {

using shelltest::TShellFixture;

TEST(Actions, NamesAreUniqueAndEditionsGetTheirOwn)
{
    QSet<QString> names;
    // Goes through the whole catalogue whatever the edition, so a name may not be used twice even
    // by rows that belong to different editions.
    for (const TActionSpec& spec : ActionCatalog()) {
        EXPECT_FALSE(names.contains(QLatin1String(spec.name))) << spec.name << " is listed twice";
        names.insert(QLatin1String(spec.name));
    }

    // One edition with a command it must have and one it must lack. A null in absent means there
    // is nothing to check on that side.
    struct Case {
        quint8 edition;
        const char* present;
        const char* absent;
    };
    const Case cases[] = {
        {Edition::Solo, "ActionAddCategory", "ActionAddSubCategory"},
        {Edition::Solo, "ActionNewTask", "ActionOpenDatabase"},
        {Edition::Solo, "ActionExit", "ActionSendToDoList"},
        {Edition::Desk, "ActionOpenDatabase", "ActionNewResource"},
        {Edition::Desk, "ActionCategoryIndent", "ActionActivateResourceView"},
        {Edition::Crew, "ActionNewResource", nullptr},
        {Edition::Crew, "ActionExportData_XML", nullptr},
    };
    for (const Case& c : cases) {
        // A new list is built for each row because the edition is fixed when the list is
        // constructed.
        TActionList actions(c.edition);
        EXPECT_NE(actions.Find(QLatin1String(c.present)), nullptr) << c.present << " in edition " << int(c.edition);
        if (c.absent) {
            EXPECT_EQ(actions.Find(QLatin1String(c.absent)), nullptr) << c.absent << " in edition " << int(c.edition);
        }
    }
}

TEST(Actions, CaptionsAndShortcutsAsListed)
{
    struct Case {
        const char* name;
        const char* caption;
        QKeySequence key;
    };
    // The last row has an empty key sequence on purpose: that command must have no shortcut at
    // all, so one assigned by accident fails.
    const Case cases[] = {
        {"ActionNewTask", "Create Task", QKeySequence(Qt::Key_Insert)},
        {"ActionEditTask", "Edit Task", QKeySequence(Qt::Key_F4)},
        {"ActionPriorityUp", "Increase Priority", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up)},
        {"ActionDatabaseSaveCopyAs", "Save Copy As", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"ActionAddCategory", "New Category", QKeySequence(Qt::CTRL | Qt::Key_G)},
        {"ActionExpandAll", "Expand All", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E)},
        {"ActionCategoryFilterClear", "Show Task For All Categories", QKeySequence()},
    };
    TActionList actions(Edition::Desk);
    for (const Case& c : cases) {
        const QAction* action = actions.Find(QLatin1String(c.name));
        // Stops the test when the command is missing, since the next two lines use the pointer.
        ASSERT_NE(action, nullptr) << c.name;
        EXPECT_EQ(action->text(), QLatin1String(c.caption)) << c.name;
        EXPECT_EQ(action->shortcut(), c.key) << c.name;
    }
}

TEST(Actions, IdlePassFollowsTheDatabaseAndTheHooks)
{
    TShellFixture shell;
    QAction* exit = shell.dm->Action(QStringLiteral("ActionExit"));
    QAction* create = shell.dm->Action(QStringLiteral("ActionNewTask"));
    QAction* find = shell.dm->Action(QStringLiteral("ActionFindTasks"));
    // An action that nothing executes is disabled by the pass, as the find command shows below.
    // The empty handler gives this one something to execute, so only the database question is
    // left.
    TActionHooks::Of(exit)->SetOnExecute([](QAction*) {});
    bool allowCreate = true;
    TActionHooks::Of(create)->SetOnExecute([](QAction*) {});
    // The flag is captured by reference, so changing it later alters the answer of the next pass
    // without setting the hook again.
    TActionHooks::Of(create)->SetOnUpdate([&](QAction* a) { a->setEnabled(allowCreate); });

    // Runs the pass at once instead of waiting for the application to become idle, so the states
    // can be checked on the next line.
    shell.dm->UpdatePass()->RunNow();
    EXPECT_TRUE(exit->isEnabled()) << "needs no database";
    // The flag is already true here, so the missing database outweighs the action's own rule.
    EXPECT_FALSE(create->isEnabled()) << "needs a database, and none is open";

    DatabaseFile::Status status = DatabaseFile::Status::Ok;
    QString error;
    // The kernel gets a newly created file in the fixture's own folder and must load it before the
    // database counts as open for the next pass.
    shell.dm->Kernel()->SetStream(DatabaseFile::Create(shell.Home() + QStringLiteral("/a.tvdb"), &status, &error));
    ASSERT_TRUE(shell.dm->Kernel()->Load(true)) << qPrintable(error);
    shell.dm->UpdatePass()->RunNow();
    EXPECT_TRUE(create->isEnabled()) << "its own rule allows it";
    // The database is open by now, so the only thing this command lacks is a handler. That
    // separates this reason from the one tested above.
    EXPECT_FALSE(find->isEnabled()) << "nothing executes it yet";
    // Nothing but the flag changes between the two passes, so the command can only be disabled by
    // its own update hook.
    allowCreate = false;
    shell.dm->UpdatePass()->RunNow();
    EXPECT_FALSE(create->isEnabled());
}

}  // namespace
