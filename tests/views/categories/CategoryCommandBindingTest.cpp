// The data module's category actions driving the main tree panel: their
// states, captions and check mark, their commands, and the context menu.
#include "views/categories/CategoryTreeFixture.h"

#include "views/categories/CategoryTreePanel.h"
#include "views/controllers/ActionHooks.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

using namespace category_test;

namespace {

// The export actions are not among these, so looking one up gives null and the menu has to cope
// with that.
const char* const ActionNames[] = {"ActionAddCategory", "ActionAddSubCategory", "ActionEditCategory",
    "ActionDeleteCategory", "ActionCategoryMoveUp", "ActionCategoryMoveDown", "ActionSortCategories",
    "ActionCategoryIndent", "ActionCategoryOutdent", "ActionCategoryExpandAll", "ActionCategoryCollapseAll",
    "ActionSetFilterByCategory", "ActionCategoryTree_SetFilterByParentOnly", "ActionCategoryFilterClear",
    "ActionTaskView_PasteTasks", "ActionCategoryPrint"};

// Stands in for the data module: actions found by object name.
struct TActions {
    // Parent of the actions, which are deleted with it. The tests declare TActions before the
    // panel, so the actions outlive the panel.
    QObject owner;
    TActions()
    {
        for (const char* name : ActionNames) {
            auto* action = new QAction(QString::fromLatin1(name), &owner);
            action->setObjectName(QString::fromLatin1(name));
        }
    }
    QAction* Get(const char* name) { return owner.findChild<QAction*>(QString::fromLatin1(name)); }
    // Runs the update hook first, because an action's enabled state, caption and tick are brought
    // up to date there. Get returns the action as the last update left it.
    QAction* Updated(const char* name)
    {
        QAction* action = Get(name);
        TActionHooks::Update(action);
        return action;
    }
    TActionLookup Lookup()
    {
        // Holds a pointer to this object, so the function must not be called after it is gone. An
        // unknown name gives null.
        return [this](const QString& name) { return owner.findChild<QAction*>(name); };
    }
};

}  // namespace

// Walks one selected category through filtering, clearing, filtering by the parent only and
// moving. The new database already has one category, so A comes second under the root. One task
// lies in A and one in that first category, which makes the number of visible tasks tell which
// filter is on: 1 for A, 2 for none.
TEST(CategoryCommandBinding, ActionsFollowAndDriveTheTree)
{
    TKernelWithDatabase k;
    TActions actions;
    TCategoryTreePanel panel(&k.kernel, actions.Lookup(), false);
    ITMCategory* a = k.AddCategory(k.Root(), QStringLiteral("A"));
    k.AddCategory(a, QStringLiteral("A1"));
    k.AddTask(a);
    k.AddTask(k.Root()->Child(0));

    EXPECT_FALSE(actions.Updated("ActionSetFilterByCategory")->isVisible()) << "nothing selected";
    EXPECT_FALSE(actions.Updated("ActionDeleteCategory")->isEnabled());
    // The commands act on the focused category, so from here on they mean A.
    panel.Controller()->FocusCategory(a);

    QAction* filter = actions.Updated("ActionSetFilterByCategory");
    EXPECT_TRUE(filter->isVisible());
    EXPECT_FALSE(filter->isChecked());
    EXPECT_EQ(filter->text(), QStringLiteral("Set Filter by 'A'"));
    EXPECT_FALSE(actions.Updated("ActionCategoryFilterClear")->isEnabled());
    filter->trigger();
    EXPECT_EQ(k.VisibleTasks(), 1);
    // The action was read before the trigger, so it needs another update before its tick and
    // caption can be compared.
    TActionHooks::Update(filter);
    EXPECT_TRUE(filter->isChecked());
    EXPECT_EQ(filter->text(), QStringLiteral("Clear Filter by 'A'"));
    // With the filter already on A, the command for the parent only is not on offer; it returns
    // once the filter is cleared below.
    EXPECT_FALSE(actions.Updated("ActionCategoryTree_SetFilterByParentOnly")->isEnabled()) << "A is filtered";

    QAction* clear = actions.Updated("ActionCategoryFilterClear");
    ASSERT_TRUE(clear->isEnabled());
    clear->trigger();
    EXPECT_EQ(k.VisibleTasks(), 2);
    QAction* parentOnly = actions.Updated("ActionCategoryTree_SetFilterByParentOnly");
    ASSERT_TRUE(parentOnly->isEnabled());
    parentOnly->trigger();
    // A1 holds no task, so filtering by A alone shows the same single task as before.
    EXPECT_EQ(k.VisibleTasks(), 1);

    actions.Get("ActionCategoryMoveUp")->trigger();
    // A has gone from second place to first, which is also why moving up is disabled next.
    EXPECT_EQ(k.Root()->Child(0), a);
    EXPECT_FALSE(actions.Updated("ActionCategoryMoveUp")->isEnabled()) << "first among its siblings";
}

// Turns the menu into one line of object names with "|" for separators, so that a wrong order, a
// missing entry and a doubled separator all show in a single comparison.
TEST(CategoryCommandBinding, ContextMenuListsTheActionsInOrder)
{
    TKernelWithDatabase k;
    TActions actions;
    TCategoryTreePanel panel(&k.kernel, actions.Lookup(), false);
    QStringList entries;
    for (const QAction* action : panel.ContextMenu()->actions())
        entries.append(action->isSeparator() ? QStringLiteral("|") : action->objectName());
    EXPECT_EQ(entries.join(QLatin1Char(' ')),
        QStringLiteral("ActionAddCategory ActionAddSubCategory ActionEditCategory ActionDeleteCategory | "
                       "ActionCategoryOutdent ActionCategoryIndent | ActionCategoryMoveUp ActionCategoryMoveDown "
                       "ActionSortCategories | ActionTaskView_PasteTasks | ActionCategoryExpandAll "
                       "ActionCategoryCollapseAll | ActionSetFilterByCategory "
                       "ActionCategoryTree_SetFilterByParentOnly ActionCategoryFilterClear | ActionCategoryPrint"))
        << "the export submenu has no actions here and is left out";
}

// The last argument makes the panel flat. Without levels, commands for subcategories, indenting
// and expanding have no use and must be hidden, while adding a category stays.
TEST(CategoryCommandBinding, FlatPanelHidesSubtreeCommandsAndOutlivedActionsAreHarmless)
{
    TKernelWithDatabase k;
    TActions actions;
    {
        // The inner scope destroys the panel while the actions live on, as they would in a data
        // module that outlasts its views.
        TCategoryTreePanel panel(&k.kernel, actions.Lookup(), true);
        // Focuses the database's only category, the one a delete would hit.
        panel.Controller()->FocusCategory(k.Root()->Child(0));
        for (const char* hidden : {"ActionAddSubCategory", "ActionCategoryIndent", "ActionCategoryOutdent",
                 "ActionCategoryExpandAll", "ActionCategoryCollapseAll"})
            EXPECT_FALSE(actions.Updated(hidden)->isVisible()) << hidden;
        EXPECT_TRUE(actions.Updated("ActionAddCategory")->isVisible());
    }
    // Updating now must work without the panel and leave the action disabled.
    QAction* remove = actions.Updated("ActionDeleteCategory");
    EXPECT_FALSE(remove->isEnabled()) << "the tree is gone";
    remove->trigger();
    // Triggering the leftover action must not reach the database: the one category is still there.
    EXPECT_EQ(k.Root()->ChildCount(), 1);
}
