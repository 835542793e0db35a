// The category dialog as the tree opens it: a confirmed dialog changes or adds
// the category and writes the database file at once; a cancelled one changes
// nothing, not even the file.
#include "views/categories/CategoryTreeFixture.h"

#include "views/categories/FrmCategory.h"
#include "views/categories/TMCategoryEditController.h"
#include "views/dialogs/ModalDialogDriver.h"
#include "views/dialogs/TestDatabaseFile.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace category_test;

namespace {

// A kernel on a database file with one category, and the controller.
struct TFileKernel {
    // Members are built top to bottom and destroyed in reverse: path needs folder, the kernel
    // keeps the prompt's address and ctrl takes the kernel's. The kernel therefore goes, and with
    // it the file, before the folder is removed.
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("tasks.tvdb"));
    TScriptedPrompt prompt;
    std::unique_ptr<TTMFacade> kernel = std::make_unique<TTMFacade>(&prompt);
    TTMCategoryEditController ctrl{kernel.get()};
    ITMCategory* work = nullptr;

    // Leaves a saved baseline: the file already holds Work with icon 3 when a test starts, so a
    // later difference in the file comes from the dialog.
    TFileKernel()
    {
        kernel->SetStream(OpenTestDatabaseFile(path, true));
        work = kernel->CategoryManager()->Root()->AddChild();
        // Name and icon are set before NotifyAdded, so whoever listens to the kernel sees a
        // finished category.
        work->SetName(QStringLiteral("Work"));
        work->SetImageIndex(3);
        kernel->CategoryManager()->NotifyAdded(work);
        kernel->Save();
    }
    // Reads the file from disk and not from the kernel, so it shows what was really written. A
    // file that can't be opened gives an empty array.
    QByteArray FileBytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The categories in the file as a fresh kernel reads them: "name:icon" under the root.
    QStringList ReadBack()
    {
        // The kernel pointer is null from here on and ctrl was built on the old kernel, so a test
        // calls ReadBack last, after its checks on the live categories.
        kernel.reset();  // lets go of the file
        TScriptedPrompt otherPrompt;
        TTMFacade fresh(&otherPrompt);
        fresh.SetStream(OpenTestDatabaseFile(path, false));
        // EXPECT and not ASSERT, because gtest's fatal checks return without a value and so don't
        // compile in a function that returns a list.
        EXPECT_TRUE(fresh.Load(false));
        QStringList names;
        const ITMCategory* root = fresh.CategoryManager()->Root();
        // Lists the direct children in their order, for example "Work:3". Deeper categories are
        // left out.
        for (int i = 0; i < root->ChildCount(); ++i)
            names.append(QStringLiteral("%1:%2").arg(root->Child(i)->GetName()).arg(root->Child(i)->GetImageIndex()));
        return names;
    }
};

// What a user does in the category dialog: types a name, maybe picks an icon, Enter.
std::function<void(QDialog*)> TypeName(const QString& text, int image = -1)
{
    // Captures by value, because the function runs when the dialog is open, long after TypeName
    // has returned.
    return [text, image](QDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("eName"));
        ASSERT_TRUE(name);
        name->setFocus();
        // Selecting the old text makes the typed keys replace it: "Work" becomes "Office" and not
        // "WorkOffice".
        name->selectAll();
        QTest::keyClicks(name, text);
        // The default of -1 leaves the icon box alone, so the test sees the icon the dialog itself
        // proposes.
        if (image >= 0)
            dialog->findChild<QComboBox*>(QStringLiteral("eImage"))->setCurrentIndex(image);
        QTest::keyClick(name, Qt::Key_Return);
    };
}

// Sends the key to the dialog itself, so no field has to be found or focused first.
std::function<void(QDialog*)> Escape()
{
    return [](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); };
}

}  // namespace

// The new category must show up both in the live tree and in the file, and behind the children
// that were there already.
TEST(CategoryEditController, ConfirmedNewCategoryIsTheParentsLastChildAndInTheFile)
{
    TFileKernel f;
    ITMCategory* root = f.kernel->CategoryManager()->Root();
    // The old count is also the index of the new last child: with 2 children before, the new one
    // is Child(2).
    const int before = root->ChildCount();
    // The driver has to exist before ShowNewDialog, since that call returns only when the dialog
    // is closed.
    TModalDialogDriver user(TypeName(QStringLiteral("Garden")));
    EXPECT_TRUE(f.ctrl.ShowNewDialog(root));
    EXPECT_EQ(user.Runs(), 1);
    // Stops the test here if nothing was added, because Child(before) would then be out of range.
    ASSERT_EQ(root->ChildCount(), before + 1);
    EXPECT_EQ(root->Child(before)->GetName(), QStringLiteral("Garden"));
    EXPECT_EQ(root->Child(before)->GetImageIndex(), 0) << "a new category gets the first icon";
    EXPECT_EQ(f.ReadBack().last(), QStringLiteral("Garden:0")) << "written at once";
}

TEST(CategoryEditController, ConfirmedEditIsInTheFile)
{
    TFileKernel f;
    // Both values differ from the saved Work with icon 3, so neither check can pass on the old
    // state.
    TModalDialogDriver user(TypeName(QStringLiteral("Office"), 7));
    EXPECT_TRUE(f.ctrl.ShowEditDialog(f.work));
    EXPECT_EQ(f.work->GetName(), QStringLiteral("Office"));
    EXPECT_EQ(f.work->GetImageIndex(), 7);
    EXPECT_TRUE(f.ReadBack().contains(QStringLiteral("Office:7")));
}

TEST(CategoryEditController, CancelChangesNeitherTheTreeNorTheFile)
{
    TFileKernel f;
    // Taken after the fixture has saved, so it is the full file with Work in it. The comparison at
    // the end is byte for byte.
    const QByteArray file = f.FileBytes();
    ITMCategory* root = f.kernel->CategoryManager()->Root();
    const int before = root->ChildCount();
    {
        // Each dialog gets a driver in a scope of its own, so the first driver is gone before the
        // second is set up.
        TModalDialogDriver user(Escape());
        EXPECT_FALSE(f.ctrl.ShowNewDialog(root));
        EXPECT_EQ(user.Runs(), 1);
    }
    EXPECT_EQ(root->ChildCount(), before);
    {
        TModalDialogDriver user(Escape());
        EXPECT_FALSE(f.ctrl.ShowEditDialog(f.work));
    }
    EXPECT_EQ(f.work->GetName(), QStringLiteral("Work"));
    EXPECT_EQ(f.work->GetImageIndex(), 3);
    EXPECT_EQ(f.FileBytes(), file);
}

TEST(CategoryEditController, NoCategoryShowsNothing)
{
    TFileKernel f;
    // The driver stands ready although no dialog is expected: if one did open, it would be closed
    // and counted, and the zero below would fail.
    TModalDialogDriver user(Escape());
    EXPECT_FALSE(f.ctrl.ShowNewDialog(nullptr));
    EXPECT_FALSE(f.ctrl.ShowEditDialog(nullptr));
    EXPECT_EQ(user.Runs(), 0);
}

TEST(CategoryEditController, RefusedNameIsToldThroughTheKernelsPrompt)
{
    TFileKernel f;
    // Enter on an empty name must leave the dialog open. The Escape after it is needed to end the
    // dialog, otherwise ShowEditDialog would not return, and it makes the result false.
    TModalDialogDriver user([](QDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("eName"));
        name->setFocus();
        name->clear();
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        QTest::keyClick(name, Qt::Key_Escape);
    });
    EXPECT_FALSE(f.ctrl.ShowEditDialog(f.work));
    // Compares the whole list, so the message must come exactly once and Escape must not add
    // another.
    EXPECT_EQ(f.prompt.Messages, QStringList{QStringLiteral("You must fill 'Name'")});
    EXPECT_EQ(f.work->GetName(), QStringLiteral("Work"));
}

TEST(CategoryEditController, TreeCommandsOpenTheDialog)
{
    // An in-memory database is enough here, as this test looks at the tree and the focus and not
    // at a file.
    TKernelWithDatabase k;
    ITMCategory* home = k.AddCategory(k.Root(), QStringLiteral("Home"));
    TreeList tree;
    TTMCategoryTreeController treeCtrl;
    // The real dialog controller takes the place of the scripted editor that TTreeFixture uses, so
    // the tree's commands are tested together with the dialog.
    TTMCategoryEditController editor(&k.kernel);
    treeCtrl.SetKernel(&k.kernel);
    treeCtrl.SetTreeList(&tree);
    treeCtrl.SetCategoryManager(k.Categories());
    treeCtrl.SetCategoryEditController(&editor);
    // AddSubCategory works on the focused category, so this decides that Kitchen lands under Home.
    treeCtrl.FocusCategory(home);
    {
        TModalDialogDriver user(TypeName(QStringLiteral("Kitchen")));
        treeCtrl.AddSubCategory();
    }
    ASSERT_EQ(home->ChildCount(), 1);
    EXPECT_EQ(home->Child(0)->GetName(), QStringLiteral("Kitchen"));
    EXPECT_EQ(treeCtrl.SelectedCategory(), home->Child(0)) << "the new category is focused";
    {
        // No new focus is set: EditCategory changes Kitchen because adding it moved the focus
        // there.
        TModalDialogDriver user(TypeName(QStringLiteral("Cellar"), 2));
        treeCtrl.EditCategory();
    }
    EXPECT_EQ(home->Child(0)->GetName(), QStringLiteral("Cellar"));
    EXPECT_EQ(home->Child(0)->GetImageIndex(), 2);
    // Reads the names from the tree's model, which shows that the edit reached the display and not
    // just the category.
    EXPECT_EQ(Outline(*tree.model()), QStringLiteral("My Tasks,Home(Cellar)"));
}
