// The expanded nodes of the main tree and of the editor's drop-down travel with
// the database, each tree its own.
#include "views/categories/CategoryTreeFixture.h"

#include "views/categories/FrmCategoryTree.h"
#include "views/dialogs/TestDatabaseFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace category_test;

namespace {

// A main tree and a popup tree on one kernel.
struct TTwoTrees {
    // Both controllers get their tree before the category manager. The main one is given its tree
    // list directly, the popup one gets its tree through HostCategoryTree, which hosts the form in
    // the drop-down edit.
    explicit TTwoTrees(ITMKernel* kernel)
    {
        main.SetKernel(kernel);
        main.SetTreeList(&mainTree);
        main.SetCategoryManager(kernel->CategoryManager());
        popup.SetKernel(kernel);
        popupEdit = HostCategoryTree(&form, popup, nullptr);
        popup.SetCategoryManager(kernel->CategoryManager());
    }
    // This runs before the members are destroyed, so the popup controller is still alive while the
    // edit, and the form it owns, go away.
    ~TTwoTrees() { delete popupEdit; }

    TreeList mainTree;
    TTMCategoryTreeController main;
    TTMCategoryTreeController popup;
    // Created on the heap because the edit deletes it. The initializer runs before the
    // constructor's body, so the form is ready when HostCategoryTree needs it.
    TFrmCategoryTree& form = *new TFrmCategoryTree;  // the drop-down edit owns it
    PopupEdit* popupEdit = nullptr;
};

}  // namespace

TEST(CategoryTreeExpansion, SurvivesSaveAndReopenForEachTree)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("tasks.dat"));
    const QString names[] = {QStringLiteral("Home"), QStringLiteral("Work"), QStringLiteral("Travel")};
    {
        // The block ends the first trees and the first kernel before the second kernel opens the
        // same file. Nothing but the file carries the expanded nodes over.
        TScriptedPrompt prompt;
        TTMFacade kernel(&prompt);
        kernel.SetStream(OpenTestDatabaseFile(path, true));
        TTwoTrees trees(&kernel);
        for (const QString& name : names) {
            ITMCategory* top = kernel.CategoryManager()->Root()->AddChild();
            top->SetName(name);
            // The parent is announced before its child is added, so the trees already have the
            // node under which the child is to appear.
            kernel.CategoryManager()->NotifyAdded(top);
            ITMCategory* sub = top->AddChild();
            sub->SetName(name + QStringLiteral(" sub"));
            kernel.CategoryManager()->NotifyAdded(sub);
        }
        ITMCategory* root = kernel.CategoryManager()->Root();
        // Child(0) is the My Tasks category that the kernel brings along, so Home, Work and Travel
        // are 1, 2 and 3. Each has a subcategory, since a node without children has nothing to
        // expand.
        trees.mainTree.setExpanded(root->Child(1)->GetIdText(), true);  // Home, in the main tree
        trees.form.CategoryTree()->setExpanded(root->Child(2)->GetIdText(), true);  // Work, in the drop-down
        trees.form.CategoryTree()->setExpanded(root->Child(3)->GetIdText(), true);  // Travel, in the drop-down
        // Saved while both trees are still attached, after the last change to their expanded
        // nodes.
        kernel.Save();
    }

    TScriptedPrompt prompt;
    TTMFacade kernel(&prompt);
    kernel.SetStream(OpenTestDatabaseFile(path, false));
    // The trees are attached before Load, as in the program's first half, so they are there when
    // the database is read.
    TTwoTrees trees(&kernel);
    ASSERT_TRUE(kernel.Load(false));
    ITMCategory* root = kernel.CategoryManager()->Root();
    // My Tasks and the three added ones. The lookups below mean little with other categories, so
    // the test stops if the count is wrong.
    ASSERT_EQ(root->ChildCount(), 4);
    // A node counts as expanded when both the tree list and the Qt view say so. This catches a
    // state that was restored in one but never reached the other.
    const auto expanded = [&](TreeList& tree) {
        QStringList names;
        for (int i = 0; i < root->ChildCount(); ++i) {
            if (tree.isExpanded(root->Child(i)->GetIdText()) &&
                tree.view()->isExpanded(tree.model()->indexOf(root->Child(i)->GetIdText())))
                names.append(root->Child(i)->GetName());
        }
        return names;
    };
    EXPECT_EQ(expanded(trees.mainTree), QStringList{QStringLiteral("Home")});
    // The two trees expect different names, so a state shared between them, or one overwriting the
    // other, would fail at least one of these checks.
    EXPECT_EQ(expanded(*trees.form.CategoryTree()), (QStringList{QStringLiteral("Work"), QStringLiteral("Travel")}));
}
