// The task editor's category drop-down: its keys, its actions, and choosing.
#include "views/categories/CategoryTreeFixture.h"

#include "views/categories/FrmCategoryTree.h"
#include "views/grid/PopupEdit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

using namespace category_test;

namespace {

// Hosts the category tree in a popup edit over a kernel with a database, then drives it with key
// presses and reads the result as an outline string. Tests add categories through the kernel
// fixture, focus one through the controller and press a key; commands then change the tree, while
// a choice reaches the chosen list through the controller's callback. Commands work only while the
// popup is open, so a test calls showPopup() first unless it checks the closed state.
struct TPopupFixture : TKernelWithDatabase {
    // Members are destroyed in reverse order, so host and its child widgets go first, while ctrl
    // and editor still exist. Keep both declared above host.
    TTMCategoryTreeController ctrl;
    TScriptedEditor editor;
    QWidget host;
    TFrmCategoryTree* form = new TFrmCategoryTree;
    PopupEdit* edit = nullptr;
    QList<ITMCategory*> chosen;

    TPopupFixture()
    {
        ctrl.SetKernel(&kernel);
        edit = HostCategoryTree(form, ctrl, &host);
        ctrl.SetCategoryManager(Categories());
        ctrl.SetCategoryEditController(&editor);
        // The selection is read at the moment of the callback, and repeats are kept, so chosen
        // records both the order and the number of choices.
        ctrl.SetOnCategoryChosen([this](QObject* sender) {
            chosen.append(static_cast<TTMCategoryTreeController*>(sender)->SelectedCategory());
        });
        host.show();
    }
    // Parentheses hold children and commas separate siblings: "My Tasks,A,B(B1)" is three top
    // categories with B1 under B.
    QString Outline() { return category_test::Outline(*form->CategoryTree()->model()); }
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes straight to the tree's view, not to the focused widget, so it can also be
        // sent while the popup is closed.
        QTest::keyClick(form->CategoryTree()->view(), static_cast<Qt::Key>(key), modifiers);
    }
};

}  // namespace

TEST(CategoryTreePopup, KeysRunTheCommandsWhileOpen)
{
    TPopupFixture f;
    ITMCategory* a = f.AddCategory(f.Root(), QStringLiteral("A"));
    ITMCategory* b = f.AddCategory(f.Root(), QStringLiteral("B"));
    ITMCategory* b1 = f.AddCategory(b, QStringLiteral("B1"));
    f.ctrl.FocusCategory(a);
    // Refreshed by hand, so the enabled state checked below is one worked out with the popup
    // closed.
    f.form->UpdateActions();
    EXPECT_FALSE(f.ctrl.CommandsAllowed());
    EXPECT_FALSE(f.form->Action(QStringLiteral("ActionAddCategory"))->isEnabled()) << "closed: no commands";
    f.Press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(f.Outline(), QStringLiteral("My Tasks,A,B(B1)")) << "closed: keys do nothing";

    f.edit->showPopup();
    ASSERT_TRUE(f.edit->isPopupVisible());
    EXPECT_TRUE(f.form->Action(QStringLiteral("ActionAddCategory"))->isEnabled());
    f.ctrl.FocusCategory(a);

    struct Step {
        const char* what;
        ITMCategory* focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* outline;
    };
    // The rows build on each other: each outline is the tree after all the rows before it, so
    // their order matters. The last row deletes B1 together with its child New 2 and leaves New 1,
    // so no later row may focus b1.
    const Step steps[] = {
        {"Ctrl+Down moves down", a, Qt::Key_Down, Qt::ControlModifier, "My Tasks,B(B1),A"},
        {"Ctrl+Up moves up", a, Qt::Key_Up, Qt::ControlModifier, "My Tasks,A,B(B1)"},
        {"Ctrl+Left outdents", b1, Qt::Key_Left, Qt::ControlModifier, "My Tasks,A,B,B1"},
        {"Ctrl+Right indents", b1, Qt::Key_Right, Qt::ControlModifier, "My Tasks,A,B(B1)"},
        {"Insert adds a sibling", b1, Qt::Key_Insert, Qt::NoModifier, "My Tasks,A,B(B1,New 1)"},
        {"Alt+Insert adds a subcategory", b1, Qt::Key_Insert, Qt::AltModifier, "My Tasks,A,B(B1(New 2),New 1)"},
        {"Ctrl+Delete deletes", b1, Qt::Key_Delete, Qt::ControlModifier, "My Tasks,A,B(New 1)"},
    };
    for (const Step& step : steps) {
        // Focus is set anew for each row, so a row does not depend on where the previous command
        // left it.
        f.ctrl.FocusCategory(step.focus);
        f.Press(step.key, step.modifiers);
        EXPECT_EQ(f.Outline(), QString::fromLatin1(step.outline)) << step.what;
    }
    // Editing goes to the scripted editor, which counts the calls. It neither closes the popup nor
    // counts as a choice.
    f.Press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(f.editor.edits, 1);
    EXPECT_TRUE(f.edit->isPopupVisible());
    EXPECT_TRUE(f.chosen.isEmpty());
}

TEST(CategoryTreePopup, EnterChoosesAndEscapeCloses)
{
    TPopupFixture f;
    ITMCategory* a = f.AddCategory(f.Root(), QStringLiteral("A"));
    ITMCategory* a1 = f.AddCategory(a, QStringLiteral("A1"));

    f.edit->showPopup();
    // Moving the focus is not choosing: Escape must drop this move without a callback.
    f.ctrl.FocusCategory(a);
    f.Press(Qt::Key_Escape);
    EXPECT_FALSE(f.edit->isPopupVisible());
    EXPECT_TRUE(f.chosen.isEmpty());
    EXPECT_FALSE(f.ctrl.CommandsAllowed());

    f.edit->showPopup();
    f.ctrl.FocusCategory(a1);
    f.Press(Qt::Key_Return);
    EXPECT_FALSE(f.edit->isPopupVisible());
    EXPECT_EQ(f.chosen, QList<ITMCategory*>{a1});
    // The box shows the full path of the category, not just the name "A1".
    EXPECT_EQ(f.edit->summary(), a1->PathText());

    // No focus is set after this opening, so Enter acts on a1, still focused from the choice
    // before.
    f.edit->showPopup();
    f.Press(Qt::Key_Return);
    EXPECT_EQ(f.chosen, (QList<ITMCategory*>{a1, a1})) << "the focused category is chosen again without a move";
}

TEST(CategoryTreePopup, FormActionsCarryTheirCaptionsAndFollowTheFlatMode)
{
    TPopupFixture f;
    struct Expected {
        const char* name;
        const char* caption;
        // An empty sequence means the action must have no shortcut.
        QKeySequence shortcut;
    };
    const Expected expected[] = {
        {"ActionAddCategory", "Add Category", QKeySequence(Qt::Key_Insert)},
        {"ActionAddSubCategory", "Add Sub Category", QKeySequence(Qt::ALT | Qt::Key_Insert)},
        {"ActionEditCategory", "Edit Category", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"ActionDeleteCategory", "Delete Category", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {"ActionCategorySort", "Sort Categories", QKeySequence()},
        {"ActionColapseAll", "Colapse All", QKeySequence()},
    };
    for (const Expected& e : expected) {
        const QAction* action = f.form->Action(QLatin1String(e.name));
        // Stops the test here on an unknown name, because the next lines dereference the action.
        ASSERT_TRUE(action) << e.name;
        EXPECT_EQ(action->text(), QLatin1String(e.caption));
        EXPECT_EQ(action->shortcut(), e.shortcut) << e.name;
    }

    f.ctrl.SetFlatMode(true);
    f.edit->showPopup();
    for (const char* hidden : {"ActionAddSubCategory", "ActionCategoryIndent", "ActionCategoryOutdent",
             "ActionExpandAll", "ActionColapseAll"})
        EXPECT_FALSE(f.form->Action(QLatin1String(hidden))->isVisible()) << hidden;
    f.ctrl.FocusCategory(f.Root()->Child(0));
    f.Press(Qt::Key_Insert, Qt::AltModifier);
    // Checked on the kernel's data and not on the tree, so a subcategory that was created but not
    // displayed would be noticed too. This test adds no category itself; Child(0) comes with the
    // fixture's database.
    EXPECT_EQ(f.Root()->Child(0)->ChildCount(), 0) << "no subcategories in the flat tree";
}
