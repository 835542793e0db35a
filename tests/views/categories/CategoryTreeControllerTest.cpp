// The category tree in main mode: counts, single-node reactions to the kernel,
// the category filter, deletion, the flat tree and drag and drop.
#include "views/categories/CategoryTreeFixture.h"

#include "filtering/TMFilterItemFieldTypes.h"
#include "kernel/FilterFieldNames.h"
#include "support/ModelTesterComplaints.h"
#include "views/grid/GridMime.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using namespace category_test;
namespace Col = CategoryTreeColumn;

namespace {

// The cast gives null both when the filter has no category field and when the field has another
// type. The marker text keeps that case apart from a condition with an empty list of ids.
QStringList FilteredIds(const TKernelWithDatabase& k)
{
    const auto* condition = dynamic_cast<const TTMFilterItemField_Array*>(
        k.kernel.FilterManager()->GetWorkItem()->FindField(QString(FilterFieldName::Category)));
    return condition ? condition->Values().keys() : QStringList{QStringLiteral("<no condition>")};
}

}  // namespace

// A has five tasks of its own, three open and two done, and A1 has one open task. A therefore
// shows 3 + 1 = 4 open and 5 + 1 = 6 in total, while A1 shows 1 and 1.
TEST(CategoryTree, ShowsCountsOfEachSubtreeWithEmptyCellsForZero)
{
    TTreeFixture f;
    ITMCategory* a = f.AddCategory(f.Root(), QStringLiteral("A"));
    ITMCategory* sub = f.AddCategory(a, QStringLiteral("A1"));
    ITMCategory* empty = f.AddCategory(f.Root(), QStringLiteral("Empty"));
    for (bool done : {false, false, false, true, true})
        f.AddTask(a, done);
    f.AddTask(sub);

    EXPECT_EQ(f.Cell(a, Col::UnDoneCount), QVariant(4));
    EXPECT_EQ(f.Cell(a, Col::ItemCount), QVariant(6));
    EXPECT_EQ(f.Cell(sub, Col::UnDoneCount), QVariant(1));
    EXPECT_EQ(f.Cell(sub, Col::ItemCount), QVariant(1));
    // Zero is a null value and not the number 0, so the cell stays blank.
    EXPECT_TRUE(f.Cell(empty, Col::UnDoneCount).isNull());
    EXPECT_TRUE(f.Cell(empty, Col::ItemCount).isNull());
    EXPECT_EQ(f.Model().indexOf(empty->GetIdText(), Col::ItemCount).data().toString(), QString());
    // The alignment role may carry vertical flags too, so just the right-align bit is compared.
    EXPECT_EQ(f.Model().indexOf(a->GetIdText(), Col::ItemCount).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
        Qt::AlignRight);
    // Subtree counts include their children: the footer adds up the top level only.
    EXPECT_EQ(f.Model().sum(Col::ItemCount, TreeSumScope::TopLevel), 6);
}

// Compares CountPasses before and after each step, as the cells alone can't tell one recount from
// several with the same result.
TEST(CategoryTree, RecountsOncePerBatchAndAtOnceOutsideBatches)
{
    TTreeFixture f;
    ITMCategory* a = f.AddCategory(f.Root(), QStringLiteral("A"));
    // The totals A showed, in order: counting once per batch never shows 1 or 2.
    QList<int> shownTotals;
    // The signal can come more than once for the same total, so a value is noted just when it
    // differs from the last one. It also has to concern A's node.
    QObject::connect(&f.Model(), &QAbstractItemModel::dataChanged, [&](const QModelIndex& from) {
        const int total = f.Cell(a, Col::ItemCount).toInt();
        if (f.Model().nodeId(from) == a->GetIdText() && (shownTotals.isEmpty() || shownTotals.last() != total))
            shownTotals.append(total);
    });

    int passes = f.ctrl.CountPasses();
    {
        // AddTask opens a batch of its own inside this one. Closing an inner batch must not start
        // a count; that happens when the outer one ends.
        TKernelBatch batch(&f.kernel);
        for (int i = 0; i < 3; ++i)
            f.AddTask(a);
        EXPECT_EQ(f.ctrl.CountPasses(), passes) << "nothing is counted inside the batch";
    }
    EXPECT_EQ(f.ctrl.CountPasses(), passes + 1);
    EXPECT_EQ(shownTotals, QList<int>{3});
    EXPECT_EQ(f.Cell(a, Col::ItemCount), QVariant(3));

    passes = f.ctrl.CountPasses();
    // The first task is open and the second done, so the open count goes from 3 to 4 while the
    // passes go up by two.
    f.AddTask(a);
    f.AddTask(a, true);
    EXPECT_EQ(f.ctrl.CountPasses(), passes + 2) << "each change on its own is counted at once";
    EXPECT_EQ(f.Cell(a, Col::UnDoneCount), QVariant(4));

    passes = f.ctrl.CountPasses();
    { TKernelBatch batch(&f.kernel); }
    // A new category has no tasks and leaves the counts as they are, so it needs no pass, just
    // like the empty batch before it.
    f.AddCategory(f.Root(), QStringLiteral("B"));
    EXPECT_EQ(f.ctrl.CountPasses(), passes) << "batches without task changes count nothing";
}

TEST(CategoryTree, ChangesSingleNodesWithoutRebuilding)
{
    TTreeFixture f;
    ITMCategory* mine = f.Root()->Child(0);
    ITMCategory* a = f.AddCategory(f.Root(), QStringLiteral("A"));
    ITMCategory* b = f.AddCategory(f.Root(), QStringLiteral("B"));
    ITMCategory* b1 = f.AddCategory(b, QStringLiteral("B1"));
    f.AddTask(b1);
    // The spies start after the setup, so the categories and the task added above don't count as
    // signals.
    QSignalSpy resets(&f.Model(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(&f.Model(), &QAbstractItemModel::dataChanged);

    a->SetName(QStringLiteral("Renamed"));
    // SetName alone does not tell the tree; the notification does. Exactly one dataChanged is
    // expected, and its first argument is the index of the changed node.
    f.Categories()->NotifyChanged(a);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(f.Model().nodeId(changes.at(0).at(0).value<QModelIndex>()), a->GetIdText());
    EXPECT_EQ(f.Outline(), QStringLiteral("My Tasks,Renamed,B(B1)"));

    struct Step {
        const char* what;
        std::function<void()> run;
        const char* outline;
    };
    // The steps build on each other: each outline is the starting point of the next, so they can't
    // be reordered or dropped singly. Indent puts Renamed under the sibling before it, My Tasks,
    // and Outdent puts it back right behind that former parent.
    const Step steps[] = {
        {"move up", [&] { b->MoveUp(); }, "My Tasks,B(B1),Renamed"},
        {"sort", [&] { f.Root()->SortChildren(); }, "B(B1),My Tasks,Renamed"},
        {"indent", [&] { a->Indent(); }, "B(B1),My Tasks(Renamed)"},
        {"outdent", [&] { a->Outdent(); }, "B(B1),My Tasks,Renamed"},
        {"move into", [&] { f.Categories()->MoveInto({b1->GetIdText()}, mine->GetIdText()); },
            "B,My Tasks(B1),Renamed"},
        {"add", [&] { f.AddCategory(b, QStringLiteral("B2")); }, "B(B2),My Tasks(B1),Renamed"},
        {"delete", [&] { f.Root()->DeleteChild(b->IndexInParent()); }, "My Tasks(B1),Renamed"},
    };
    for (const Step& step : steps) {
        // Both checks name the outline after the step, so the first wrong one shows which kernel
        // change the tree missed.
        step.run();
        EXPECT_EQ(f.Outline(), QString::fromLatin1(step.outline)) << step.what;
    }
    EXPECT_EQ(resets.size(), 0) << "no notification rebuilds the tree";
    // B1 was moved under My Tasks with its one task, and deleting B afterwards did not touch it.
    EXPECT_EQ(f.Cell(mine, Col::ItemCount), QVariant(1)) << "moved categories take their counts along";
}

// Runs Qt's own model checker along with inserts, moves, a sort, a removal and a reload. Nothing
// about the resulting tree is compared; the test is about the signals and indexes the model gives
// on the way.
TEST(CategoryTree, ModelStaysConsistentThroughKernelChanges)
{
    TesterComplaints complaints;
    TTreeFixture f;
    // Warning mode makes the tester log its complaints and not abort the program, so that they can
    // be collected and compared at the end.
    QAbstractItemModelTester tester(&f.Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    ITMCategory* a = f.AddCategory(f.Root(), QStringLiteral("A"));
    ITMCategory* b = f.AddCategory(f.Root(), QStringLiteral("B"));
    ITMCategory* c = f.AddCategory(f.Root(), QStringLiteral("C"));
    f.AddCategory(c, QStringLiteral("C1"));
    f.AddTask(a);
    f.tree.expandAll();
    // C goes under B and comes back, taking its child C1 along, so whole subtrees are moved in
    // both directions.
    c->Indent();
    c->Outdent();
    b->MoveDown();
    f.Root()->SortChildren();
    // Moves two nodes in one call. Deleting C next then removes a subtree with A, B and C1 in it
    // at one stroke.
    f.Categories()->MoveInto({a->GetIdText(), b->GetIdText()}, c->GetIdText());
    f.Root()->DeleteChild(c->IndexInParent());
    f.kernel.Load(false);
    // Comparing with an empty list prints the complaints themselves when the test fails.
    EXPECT_EQ(TesterComplaints::Take(), QStringList());
}

// A, A1, B and Other have one task each, so the number of visible tasks tells which subtrees are
// in the filter. Other is never chosen and marks the difference between all three filtered
// categories (3) and no filter (4).
TEST(CategoryTree, ChoosingCategoriesWithAndWithoutCtrl)
{
    TTreeFixture f;
    ITMCategory* a = f.AddCategory(f.Root(), QStringLiteral("A"));
    ITMCategory* a1 = f.AddCategory(a, QStringLiteral("A1"));
    ITMCategory* b = f.AddCategory(f.Root(), QStringLiteral("B"));
    ITMCategory* other = f.AddCategory(f.Root(), QStringLiteral("Other"));
    f.AddTask(a);
    f.AddTask(a1);
    f.AddTask(b);
    f.AddTask(other);

    f.Select(a);
    f.ctrl.SetFilterByCategory();
    EXPECT_EQ(f.VisibleTasks(), 2) << "A with its subcategory";
    EXPECT_TRUE(f.Node(a1)->style.bold) << "the filtered categories stand out";

    f.Select(b);
    // Stands in for the held key: the controller asks the fixture for the modifiers, so no real
    // keyboard state is involved.
    f.modifiers = Qt::ControlModifier;
    f.ctrl.SetFilterByCategory();
    EXPECT_EQ(f.VisibleTasks(), 3) << "Ctrl adds B's subtree";

    // Takes out A and A1, which leaves B's single task.
    f.Select(a);
    f.modifiers = Qt::ControlModifier;
    f.ctrl.SetFilterByCategory();
    EXPECT_EQ(f.VisibleTasks(), 1) << "Ctrl on a filtered category takes its subtree out";
    EXPECT_FALSE(f.Node(a)->style.bold);

    // A is still selected. The plain choice drops B from the filter and puts in A with A1, hence
    // 2.
    f.modifiers = Qt::NoModifier;
    f.ctrl.SetFilterByCategory();
    EXPECT_EQ(f.VisibleTasks(), 2) << "a plain choice replaces the filter";
    // The same call works as a switch: with the selected category already filtered, it clears the
    // filter.
    f.ctrl.SetFilterByCategory();
    EXPECT_EQ(f.VisibleTasks(), 4) << "choosing the filtered category again shows everything";
    EXPECT_FALSE(f.Node(b)->style.bold);
    EXPECT_FALSE(f.ctrl.IsCommandEnabled(TCategoryCommand::ClearFilter));
}

TEST(CategoryTree, FilterCommandCaptionFollowsTheFilter)
{
    TTreeFixture f;
    // The ampersand is there on purpose. Qt captions take a single one as the mark for a shortcut
    // letter, so it has to be doubled to show up as text.
    ITMCategory* rd = f.AddCategory(f.Root(), QStringLiteral("R&D"));
    f.Select(rd);
    EXPECT_EQ(f.ctrl.FilterCaption(), QStringLiteral("Set Filter by 'R&&D'"));
    EXPECT_FALSE(f.ctrl.IsSelectedFiltered());
    f.ctrl.SetFilterByCategory();
    EXPECT_EQ(f.ctrl.FilterCaption(), QStringLiteral("Clear Filter by 'R&&D'"));
    EXPECT_TRUE(f.ctrl.IsSelectedFiltered());
    EXPECT_TRUE(f.ctrl.IsCommandEnabled(TCategoryCommand::ClearFilter));
    f.ctrl.ClearCategoryFilter();
    EXPECT_FALSE(f.ctrl.IsSelectedFiltered());
}

// The command filters by the category without its subcategories, so it makes sense just for a
// category that has some.
TEST(CategoryTree, FilterByParentOnly)
{
    TTreeFixture f;
    ITMCategory* a = f.AddCategory(f.Root(), QStringLiteral("A"));
    ITMCategory* a1 = f.AddCategory(a, QStringLiteral("A1"));
    f.AddTask(a);
    f.AddTask(a1);

    f.Select(a1);
    EXPECT_FALSE(f.ctrl.IsCommandEnabled(TCategoryCommand::SetFilterParentOnly)) << "no subcategories";
    f.Select(a);
    ASSERT_TRUE(f.ctrl.IsCommandEnabled(TCategoryCommand::SetFilterParentOnly));
    f.ctrl.Execute(TCategoryCommand::SetFilterParentOnly);
    // A1's id must be missing here, and its task is hidden: 1 visible and not 2 as with the normal
    // filter.
    EXPECT_EQ(FilteredIds(f), QStringList{a->GetIdText()});
    EXPECT_EQ(f.VisibleTasks(), 1);
    EXPECT_FALSE(f.ctrl.IsCommandEnabled(TCategoryCommand::SetFilterParentOnly)) << "already in the filter";

    // Top does have a subcategory, so it is the flat mode and not a missing child that turns the
    // command off.
    TTreeFixture flat(true);
    ITMCategory* top = flat.AddCategory(flat.Root(), QStringLiteral("Top"));
    flat.AddCategory(top, QStringLiteral("Below"));
    flat.Select(top);
    EXPECT_FALSE(flat.ctrl.IsCommandEnabled(TCategoryCommand::SetFilterParentOnly)) << "not in the flat tree";
}

TEST(CategoryTree, DeletingAsksOnceOrTwice)
{
    // One row per way through the questions. The answers are given in order, and questions is how
    // many must have been asked: a leaf needs one yes, a parent two, and the first no ends it.
    struct Case {
        const char* what;
        bool withSubcategory;
        std::deque<bool> answers;
        int questions;
        bool deleted;
    };
    const Case cases[] = {
        {"leaf, yes", false, {true}, 1, true},
        {"leaf, no", false, {false}, 1, false},
        {"parent, no to the first", true, {false}, 1, false},
        {"parent, no to the second", true, {true, false}, 2, false},
        {"parent, yes to both", true, {true, true}, 2, true},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case keeps tasks, questions and leftover answers from reaching
        // the next one.
        TTreeFixture f;
        ITMCategory* doomed = f.AddCategory(f.Root(), QStringLiteral("Old & New"));
        if (c.withSubcategory)
            f.AddTask(f.AddCategory(doomed, QStringLiteral("Sub")));
        f.AddTask(doomed);
        // Kept as text, because the category may be gone after the command and doomed must not be
        // used then.
        const QString id = doomed->GetIdText();
        f.prompt.Answers = c.answers;
        f.Select(doomed);
        f.ctrl.Execute(TCategoryCommand::Delete);

        EXPECT_EQ(f.prompt.Questions.size(), c.questions) << c.what;
        EXPECT_EQ(f.Categories()->FindById(id) == nullptr, c.deleted) << c.what;
        EXPECT_EQ(f.Model().node(id) == nullptr, c.deleted) << c.what;
        // Deleting takes the tasks along, those of the subcategory too. If the category stays, so
        // do its own task and the one in Sub: 2, or 1 for a leaf.
        EXPECT_EQ(f.kernel.TaskManager()->Count(), c.deleted ? 0 : (c.withSubcategory ? 2 : 1)) << c.what;
        // Without a question, first() on the empty list would be invalid, so the test stops here.
        ASSERT_FALSE(f.prompt.Questions.isEmpty());
        EXPECT_TRUE(f.prompt.Questions.first().contains(QStringLiteral("'Old && New'"))) << c.what;
    }
}

TEST(CategoryTree, CommandsFollowTheSelection)
{
    TTreeFixture f;
    ITMCategory* mine = f.Root()->Child(0);
    ITMCategory* b = f.AddCategory(f.Root(), QStringLiteral("B"));
    ITMCategory* b1 = f.AddCategory(b, QStringLiteral("B1"));
    using C = TCategoryCommand;
    // Gives the states in the order asked, so one comparison covers several commands.
    const auto enabled = [&](std::initializer_list<C> commands) {
        QList<bool> states;
        for (C command : commands)
            states.append(f.ctrl.IsCommandEnabled(command));
        return states;
    };

    // With nothing selected, Add still works, as the kernel's root can take the new category,
    // while the commands that need a category are off.
    f.tree.view()->setCurrentIndex({});
    EXPECT_EQ(enabled({C::Add, C::AddSub, C::Edit, C::Delete, C::SetFilter}), (QList<bool>{true, false, false, false, false}));
    // My Tasks is the first top-level node: nothing above it to move past or to indent under, and
    // no parent to leave. B next to it allows moving down and sorting.
    f.Select(mine);
    EXPECT_EQ(enabled({C::MoveUp, C::MoveDown, C::Sort, C::Indent, C::Outdent}), (QList<bool>{false, true, true, false, false}));
    // B1 is an only child, so there is nothing to move past, sort with or indent under. It can
    // just leave B.
    f.Select(b1);
    EXPECT_EQ(enabled({C::MoveUp, C::MoveDown, C::Sort, C::Indent, C::Outdent}), (QList<bool>{false, false, false, false, true}));

    f.ctrl.Execute(C::Outdent);
    EXPECT_EQ(f.Outline(), QStringLiteral("My Tasks,B,B1"));
    EXPECT_EQ(f.ctrl.SelectedCategory(), b1) << "the category stays focused";
    // B1 stands right behind B, so Indent brings it back under B.
    f.ctrl.Execute(C::Indent);
    f.ctrl.Execute(C::AddSub);
    EXPECT_EQ(f.Outline(), QStringLiteral("My Tasks,B(B1(New 1))"));
    EXPECT_EQ(f.ctrl.SelectedCategory()->GetName(), QStringLiteral("New 1")) << "the new category is focused";
    // Add makes a sibling of the selected category. The selection is New 1 by now, so New 2 goes
    // under B1 as well.
    f.ctrl.Execute(C::Add);
    EXPECT_EQ(f.Outline(), QStringLiteral("My Tasks,B(B1(New 1,New 2))"));
    f.editor.confirm = false;
    f.ctrl.Execute(C::Add);
    EXPECT_EQ(f.ctrl.SelectedCategory()->GetName(), QStringLiteral("New 2")) << "a cancelled dialog changes nothing";
    // Moves New 2 and not New 1, which shows that the focus stayed on it after the cancelled
    // dialog.
    f.ctrl.Execute(C::MoveUp);
    EXPECT_EQ(f.Outline(), QStringLiteral("My Tasks,B(B1(New 2,New 1))"));
    f.ctrl.Execute(C::Edit);
    EXPECT_EQ(f.editor.edits, 1);
    // The controller accepts having no editor, and Edit is then switched off.
    f.ctrl.SetCategoryEditController(nullptr);
    EXPECT_FALSE(f.ctrl.IsCommandEnabled(C::Edit));
}

TEST(CategoryTree, FlatTreeShowsOneLevelWithoutSubtreeCommandsOrDrags)
{
    TTreeFixture f(true);
    ITMCategory* top = f.AddCategory(f.Root(), QStringLiteral("Top"));
    ITMCategory* below = f.AddCategory(top, QStringLiteral("Below"));
    f.AddTask(below);
    // Below must stay hidden after a full rebuild, and the category added next must stay hidden
    // when it comes in through a notification. These are two separate ways into the tree.
    f.ctrl.RebuildTree();
    f.AddCategory(top, QStringLiteral("Added below"));

    EXPECT_EQ(f.Outline(), QStringLiteral("My Tasks,Top"));
    EXPECT_EQ(f.Cell(top, Col::ItemCount), QVariant(1)) << "a top-level category counts its whole subtree";
    EXPECT_FALSE(f.tree.view()->rootIsDecorated());
    f.Select(top);
    for (TCategoryCommand hidden : {TCategoryCommand::AddSub, TCategoryCommand::Indent, TCategoryCommand::Outdent,
             TCategoryCommand::ExpandAll, TCategoryCommand::CollapseAll}) {
        EXPECT_FALSE(f.ctrl.IsCommandVisible(hidden));
        EXPECT_FALSE(f.ctrl.IsCommandEnabled(hidden));
    }
    EXPECT_TRUE(f.ctrl.IsCommandVisible(TCategoryCommand::Add));

    const QModelIndex topIndex = f.Model().indexOf(top->GetIdText());
    EXPECT_FALSE(f.Model().flags(topIndex).testFlag(Qt::ItemIsDragEnabled));
    const QModelIndex mineIndex = f.Model().indexOf(f.Root()->Child(0)->GetIdText());
    // The caller owns what mimeData returns, and it may be null when a model offers nothing to
    // drag. Both a missing drag and a refused drop count as success here.
    std::unique_ptr<QMimeData> drag(f.Model().mimeData({mineIndex}));
    EXPECT_FALSE(drag && f.Model().dropMimeData(drag.get(), Qt::MoveAction, -1, -1, topIndex));
    // My Tasks and Top are both still at the top level.
    EXPECT_EQ(f.Root()->ChildCount(), 2) << "nothing moved";
}

TEST(CategoryTree, DroppedTaskRowsMoveToTheCategory)
{
    TTreeFixture f;
    ITMCategory* from = f.Root()->Child(0);
    ITMCategory* to = f.AddCategory(f.Root(), QStringLiteral("Target"));
    QStringList ids;
    for (int i = 0; i < 3; ++i)
        ids.append(f.AddTask(from)->GetIdText());
    // Shares the category with the dropped tasks but is not in the list, so it shows that just the
    // listed ids move.
    ITMTask* stays = f.AddTask(from);

    QMimeData rows;
    rows.setData(GridMime::RecordIdsType, GridMime::EncodeRecordIds(ids));
    // Row and column -1 with an index mean a drop on the node itself and not between its children.
    // The tasks change their category although the action passed is a copy.
    ASSERT_TRUE(f.Model().dropMimeData(&rows, Qt::CopyAction, -1, -1, f.Model().indexOf(to->GetIdText())));

    for (const QString& id : ids)
        EXPECT_EQ(f.kernel.TaskManager()->FindById(id)->GetCategory(), to);
    EXPECT_EQ(stays->GetCategory(), from);
    EXPECT_EQ(f.Cell(to, Col::ItemCount), QVariant(3));
    EXPECT_EQ(f.Cell(from, Col::ItemCount), QVariant(1));
    EXPECT_EQ(f.ctrl.SelectedCategory(), to);
}

TEST(CategoryTree, DraggedNodesMoveIntoTheTarget)
{
    TTreeFixture f;
    ITMCategory* a = f.AddCategory(f.Root(), QStringLiteral("A"));
    ITMCategory* b = f.AddCategory(f.Root(), QStringLiteral("B"));
    ITMCategory* b1 = f.AddCategory(b, QStringLiteral("B1"));
    // Drags one node and drops it on another the way the view does, and returns whether the model
    // took the drop.
    const auto drop = [&](ITMCategory* moved, ITMCategory* onto) {
        std::unique_ptr<QMimeData> drag(f.Model().mimeData({f.Model().indexOf(moved->GetIdText())}));
        return f.Model().dropMimeData(drag.get(), Qt::MoveAction, -1, -1, f.Model().indexOf(onto->GetIdText()));
    };

    EXPECT_TRUE(drop(a, b1));
    EXPECT_EQ(f.Outline(), QStringLiteral("My Tasks,B(B1(A))"));
    EXPECT_EQ(a->GetParent(), b1);
    // A now sits under B1, which is under B, so this drop would make B a descendant of itself. It
    // must be refused and leave B at the root.
    EXPECT_FALSE(drop(b, a)) << "never into its own subtree";
    EXPECT_EQ(b->GetParent(), f.Root());
}

TEST(CategoryTree, EnterDoubleClickAndAltClickFilterInTheMainTree)
{
    TTreeFixture f;
    f.tree.show();
    ITMCategory* a = f.AddCategory(f.Root(), QStringLiteral("A"));
    f.AddTask(a);
    f.AddTask(f.Root()->Child(0));
    const QString id = a->GetIdText();
    struct Trigger {
        const char* what;
        std::function<void()> run;
    };
    // Enter is sent as a real key press. The two mouse triggers emit the view's signals directly,
    // so no click positions are needed.
    const Trigger triggers[] = {
        {"Enter", [&] { QTest::keyClick(f.tree.view(), Qt::Key_Return); }},
        {"double-click", [&] { emit f.tree.view()->nodeDoubleClicked(id); }},
        {"Alt+click", [&] { emit f.tree.view()->nodeClicked(id, Qt::AltModifier); }},
    };
    // Each trigger runs twice: the first run filters by A (1 of 2 tasks), the second clears the
    // filter, so the next trigger starts without one.
    for (const Trigger& trigger : triggers) {
        f.Select(a);
        trigger.run();
        EXPECT_EQ(f.VisibleTasks(), 1) << trigger.what << " chooses the category";
        trigger.run();
        EXPECT_EQ(f.VisibleTasks(), 2) << trigger.what << " again shows every task";
    }
    // The last trigger left no filter, so a plain click that did filter would show 1 here.
    emit f.tree.view()->nodeClicked(id, Qt::NoModifier);
    EXPECT_EQ(f.VisibleTasks(), 2) << "a plain click only focuses";
}
