// The tree list widget offscreen: expansion kept per node across refills,
// hidden columns, the key and click hooks, incremental search and the footer.
#include "views/grid/GridMime.h"
#include "views/grid/TreeList.h"
#include "views/grid/TreeTestSupport.h"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tree_test;

namespace {

// Drives a shown tree widget through its model, view and footer, and checks what each of them
// reports. The fixture builds the sample tree and waits for the window, so that item rectangles,
// key events and footer visibility work as on screen. Each test makes its own fixture, so no state
// passes from one test to the next. Nodes are named by string id and at() looks up a fresh index
// when one is needed, because an index taken before a refill may not be used after it. Signals are
// collected by spies, and mouse and drag events go to the viewport, which is where a scroll area
// takes them.
struct ShownTree {
    TreeList tree;

    ShownTree()
    {
        tree.setColumns(Columns());
        FillSample(*tree.model());
        tree.resize(400, 300);
        tree.show();
        // An EXPECT fits here because the ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }

    TreeListView& view() { return *tree.view(); }
    QModelIndex at(const QString& id, int column = Name) { return tree.model()->indexOf(id, column); }
    // Rebuilds the tree from the given top-level ids. The list must name Home, since Kitchen and
    // Garden are added beneath it. The position in the list becomes the order value, so {New,
    // Work, Home} gets 0, 1 and 2 and is displayed in that order.
    void refill(const QStringList& topLevel)
    {
        TreeListModel& model = *tree.model();
        model.beginRefill();
        int order = 0;
        for (const QString& id : topLevel)
            Add(model, {}, id, order++);
        // Parents are added before their children: Garden has to exist before Roses can go under
        // it.
        Add(model, QStringLiteral("Home"), QStringLiteral("Kitchen"), 0);
        Add(model, QStringLiteral("Home"), QStringLiteral("Garden"), 1);
        Add(model, QStringLiteral("Garden"), QStringLiteral("Roses"), 0);
        model.endRefill();
    }
};

}  // namespace

TEST(TreeList, KeepsEachNodesExpansionAcrossARefillByItsId)
{
    ShownTree t;
    // One node is expanded through the view and the other through the tree, and each is then
    // checked from the opposite side, so both directions of the link are covered.
    t.view().expand(t.at(QStringLiteral("Home")));
    t.tree.setExpanded(QStringLiteral("Garden"), true);
    EXPECT_TRUE(t.tree.isExpanded(QStringLiteral("Home"))) << "the view's expansion reaches the node";
    EXPECT_TRUE(t.view().isExpanded(t.at(QStringLiteral("Garden"))));

    // The nodes come back in another order, with one new node.
    t.refill({QStringLiteral("New"), QStringLiteral("Work"), QStringLiteral("Home")});
    EXPECT_TRUE(t.view().isExpanded(t.at(QStringLiteral("Home"))));
    EXPECT_TRUE(t.view().isExpanded(t.at(QStringLiteral("Garden"))));
    EXPECT_FALSE(t.view().isExpanded(t.at(QStringLiteral("Work"))));
    EXPECT_FALSE(t.tree.isExpanded(QStringLiteral("New")));

    // The collapsed state has to survive as well: Garden was open during the first refill, so a
    // stale flag would open it again here.
    t.view().collapse(t.at(QStringLiteral("Garden")));
    t.refill({QStringLiteral("Home")});
    EXPECT_TRUE(t.view().isExpanded(t.at(QStringLiteral("Home"))));
    EXPECT_FALSE(t.view().isExpanded(t.at(QStringLiteral("Garden"))));
}

TEST(TreeList, ALeafKeepsItsExpandedFlagUntilItHasChildren)
{
    ShownTree t;
    t.tree.setExpanded(QStringLiteral("Hobby"), true);
    EXPECT_TRUE(t.tree.isExpanded(QStringLiteral("Hobby")));
    // Hobby gets its first child outside a refill, so the flag set while it was a leaf must reach
    // the view on a plain insertion too.
    Add(*t.tree.model(), QStringLiteral("Hobby"), QStringLiteral("Chess"), 0);
    EXPECT_TRUE(t.view().isExpanded(t.at(QStringLiteral("Hobby"))));

    t.tree.collapseAll();
    EXPECT_FALSE(t.tree.isExpanded(QStringLiteral("Home")));
    // Roses lies two levels down, in Garden within Home, and everything has just been collapsed,
    // so both ancestors must open to show it.
    EXPECT_TRUE(t.tree.focusNode(QStringLiteral("Roses")));
    EXPECT_EQ(t.tree.focusedNodeId(), QStringLiteral("Roses"));
    EXPECT_TRUE(t.view().isExpanded(t.at(QStringLiteral("Garden")))) << "focusing shows the node";
    EXPECT_TRUE(t.tree.isExpanded(QStringLiteral("Home")));
    EXPECT_FALSE(t.tree.focusNode(QStringLiteral("Gone")));
}

TEST(TreeList, HidesColumnsMarkedInvisibleAndKeepsSortingByThem)
{
    ShownTree t;
    // Order is the column that Columns() marks as not visible, and it is also the one the sample
    // sorts by.
    EXPECT_TRUE(t.view().isColumnHidden(Order));
    EXPECT_FALSE(t.view().isColumnHidden(Total));
    t.refill({QStringLiteral("Home"), QStringLiteral("Work")});
    EXPECT_TRUE(t.view().isColumnHidden(Order)) << "a reset does not bring it back";
    // Qt gives a hidden section the size 0, so this confirms the state in the header itself.
    EXPECT_EQ(t.view().header()->sectionSize(Order), 0);
}

TEST(TreeList, ReportsTheControllersKeysWithTheFocusedNode)
{
    // One key press and what should come of it. The value of `as` is compared only when `reported`
    // is true, so in the last two rows it is just a filler.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool reported;
        TreeListKey as;
    };
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, true, TreeListKey::Enter},
        {Qt::Key_Enter, Qt::KeypadModifier, true, TreeListKey::Enter},
        {Qt::Key_Delete, Qt::NoModifier, true, TreeListKey::Delete},
        {Qt::Key_F2, Qt::NoModifier, true, TreeListKey::Rename},
        {Qt::Key_Insert, Qt::NoModifier, true, TreeListKey::Insert},
        {Qt::Key_Delete, Qt::ControlModifier, false, TreeListKey::Delete},  // the key hook's
        {Qt::Key_Insert, Qt::AltModifier, false, TreeListKey::Insert},
    };
    ShownTree t;
    t.tree.focusNode(QStringLiteral("Work"));
    QSignalSpy keys(&t.view(), &TreeListView::keyActivated);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(c.key) << " modifiers " << c.modifiers.toInt());
        // The spy gathers signals across the whole loop, so it is emptied for each case to make
        // the count and keys[0] belong to this key alone.
        keys.clear();
        QTest::keyClick(&t.view(), c.key, c.modifiers);
        // This must stop the test on a mismatch, because keys[0] below would be out of range if
        // nothing was reported.
        ASSERT_EQ(keys.size(), c.reported ? 1 : 0);
        if (c.reported) {
            EXPECT_EQ(keys[0][0].value<TreeListKey>(), c.as);
            EXPECT_EQ(keys[0][1].toString(), QStringLiteral("Work"));
        }
    }
}

TEST(TreeList, LetsTheKeyHookTakeAKeyFirst)
{
    ShownTree t;
    t.tree.focusNode(QStringLiteral("Work"));
    QString hooked;
    t.view().setKeyHook([&hooked](const QKeyEvent& event, const QString& id) {
        // Returning false passes the key on to the view, and returning true ends its handling.
        // Only Ctrl+Up is taken, so the plain Up further down goes through the same hook
        // untouched.
        if (event.key() != Qt::Key_Up || event.modifiers() != Qt::ControlModifier)
            return false;
        hooked = id;
        return true;
    });
    QTest::keyClick(&t.view(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(hooked, QStringLiteral("Work"));
    EXPECT_EQ(t.tree.focusedNodeId(), QStringLiteral("Work")) << "the view did not move as well";
    // Home is collapsed, so it is the row directly above Work and one step up lands on it.
    QTest::keyClick(&t.view(), Qt::Key_Up);
    EXPECT_EQ(t.tree.focusedNodeId(), QStringLiteral("Home")) << "other keys reach the view";
}

TEST(TreeList, ReportsDoubleClicksOnANodeButNotOnItsExpandButton)
{
    ShownTree t;
    QSignalSpy doubles(&t.view(), &TreeListView::nodeDoubleClicked);
    QSignalSpy clicks(&t.view(), &TreeListView::nodeClicked);
    const QRect home = t.view().visualRect(t.at(QStringLiteral("Home")));
    QTest::mouseDClick(t.view().viewport(), Qt::LeftButton, Qt::NoModifier, home.center());
    ASSERT_EQ(doubles.size(), 1);
    EXPECT_EQ(doubles[0][0].toString(), QStringLiteral("Home"));
    EXPECT_FALSE(t.view().isExpanded(t.at(QStringLiteral("Home")))) << "double-click is the controller's, not expansion";

    // The item rectangle starts to the right of the indentation, where the expand button is drawn.
    // Half an indentation left of that edge is therefore the middle of the button.
    const QPoint button(home.left() - t.view().indentation() / 2, home.center().y());
    QTest::mouseDClick(t.view().viewport(), Qt::LeftButton, Qt::NoModifier, button);
    EXPECT_EQ(doubles.size(), 1);

    // The double-clicks above also contain ordinary presses and releases, which may have been
    // counted as clicks.
    clicks.clear();
    // The rectangle is read only now because the clicks on the button may have opened Home and
    // moved Work down. The Total cell is used to show that a click in another column still reports
    // the node.
    const QRect work = t.view().visualRect(t.at(QStringLiteral("Work"), Total));
    QTest::mouseClick(t.view().viewport(), Qt::LeftButton, Qt::AltModifier, work.center());
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toString(), QStringLiteral("Work"));
    EXPECT_EQ(clicks[0][1].value<Qt::KeyboardModifiers>(), Qt::AltModifier);
}

TEST(TreeList, FindsVisibleNodesByTypingTheStartOfTheirText)
{
    ShownTree t;
    // The hook makes the displayed name differ from the id: Garden reads "Cat Garden". No id
    // starts with "cat", so the search can succeed only on the displayed text, and without regard
    // to case.
    t.tree.model()->setDisplayTextHook([](const TreeNode& node, int column) -> QVariant {
        return column == Name ? QStringLiteral("Cat ") + node.id : node.value(column);
    });
    // Garden has to be visible to be found. "cat " fits each name, and the "g" leaves just Garden.
    t.tree.setExpanded(QStringLiteral("Home"), true);
    t.tree.focusNode(QStringLiteral("Home"));
    QTest::keyClicks(&t.view(), QStringLiteral("cat g"));
    EXPECT_EQ(t.tree.focusedNodeId(), QStringLiteral("Garden"));
    // Qt joins keys typed within this interval into one search text. Without the pause the second
    // search would look for "cat gcat w".
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(&t.view(), QStringLiteral("cat w"));
    EXPECT_EQ(t.tree.focusedNodeId(), QStringLiteral("Work"));
}

TEST(TreeList, FooterShowsColumnSumsAndFollowsChanges)
{
    ShownTree t;
    TreeListFooter& footer = *t.tree.footer();
    EXPECT_FALSE(footer.isVisible()) << "no sums, no footer";
    // The default scope adds up the top-level nodes only: Work 2 and Home 4 make 6, while Garden
    // and Kitchen are left out and Hobby has no value. With AllNodes, Total is 5 + 6 + 1 + 5 = 17,
    // shown with one decimal.
    footer.setSum(Open, {});
    footer.setSum(Total, {TreeSumScope::AllNodes, 1});
    EXPECT_TRUE(footer.isVisible());
    EXPECT_EQ(footer.text(Open), QStringLiteral("6"));
    EXPECT_EQ(footer.text(Total), QStringLiteral("17.0"));
    EXPECT_EQ(footer.text(Name), QString());

    // The top-level sum becomes 6 + 1234 = 1240, and the text is right at once, before events are
    // processed.
    t.tree.model()->setValue(QStringLiteral("Hobby"), Open, 1234);
    EXPECT_EQ(footer.text(Open), QStringLiteral("1,240"));
    QApplication::processEvents();  // screen readers hear the sums once a change is complete
    EXPECT_EQ(footer.accessibleDescription(), QStringLiteral("Open: 1,240, Total: 17.0"));
    // Home takes its descendants with it. Open keeps 2 + 1234 = 1236, and Total keeps just the 5
    // of Work.
    t.tree.model()->removeNode(QStringLiteral("Home"));
    QApplication::processEvents();
    EXPECT_EQ(footer.accessibleDescription(), QStringLiteral("Open: 1,236, Total: 5.0"));
    footer.clearSum(Open);
    footer.clearSum(Total);
    EXPECT_FALSE(footer.isVisible());
}

TEST(TreeList, TakesRecordsDroppedOnANodeAsACopySoTheSourceKeepsItsRows)
{
    ShownTree t;
    QSignalSpy drops(t.tree.model(), &TreeListModel::recordsDropped);
    QMimeData data;
    data.setData(GridMime::RecordIdsType, GridMime::EncodeRecordIds({QStringLiteral("r1"), QStringLiteral("r2")}));
    const QPoint work = t.view().visualRect(t.at(QStringLiteral("Work"))).center();
    const Qt::DropActions offered = Qt::MoveAction | Qt::CopyAction;
    const Qt::KeyboardModifiers asMove = Qt::ShiftModifier;  // the source proposes a move

    // The events follow the order of a real drag: enter, move, drop. Each offers both actions with
    // Shift held, so the copy has to be the tree's own choice.
    QDragEnterEvent enter(work, offered, &data, Qt::LeftButton, asMove);
    QApplication::sendEvent(t.view().viewport(), &enter);
    QDragMoveEvent move(work, offered, &data, Qt::LeftButton, asMove);
    QApplication::sendEvent(t.view().viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    EXPECT_TRUE(t.view().hasFocus()) << "the tree takes the focus while a drag is over it";

    QDropEvent drop(work, offered, &data, Qt::LeftButton, asMove);
    // Checks the setup: unless the event proposes a move, the copy found below would prove
    // nothing.
    ASSERT_EQ(drop.proposedAction(), Qt::MoveAction);
    QApplication::sendEvent(t.view().viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    ASSERT_EQ(drops.size(), 1);
    EXPECT_EQ(drops[0][0].toStringList(), (QStringList{"r1", "r2"}));
    EXPECT_EQ(drops[0][1].toString(), QStringLiteral("Work"));
}

TEST(TreeList, DragsTheWholeNodeFromAnyOfItsCells)
{
    ShownTree t;
    // The caller owns the data that mimeData() returns, hence the unique_ptr. Only the Total cell
    // is passed, yet it must stand for the whole Garden node.
    std::unique_ptr<QMimeData> data(t.tree.model()->mimeData({t.at(QStringLiteral("Garden"), Total)}));
    ASSERT_NE(data, nullptr);
    // Row -1 means a drop on the node itself, not between rows. Work may take Garden, but Roses
    // may not, because Garden would end up inside its own child.
    EXPECT_TRUE(t.tree.model()->canDropMimeData(data.get(), Qt::MoveAction, -1, 0, t.at(QStringLiteral("Work"))));
    EXPECT_FALSE(t.tree.model()->canDropMimeData(data.get(), Qt::MoveAction, -1, 0, t.at(QStringLiteral("Roses"))));
}
