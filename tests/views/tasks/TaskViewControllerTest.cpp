// The task list's controller over a real kernel: rows follow the kernel with
// one refresh a batch, focus follows the task that asked for it, and the
// commands keep their enabled rules at the edges.
#include "views/tasks/TaskListTestSupport.h"

#include "support/ModelTesterComplaints.h"
#include "views/grid/GridModel.h"
#include "views/tasks/TMTaskDataSource.h"
#include "views/tasks/TaskColumnIds.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tasktest;

namespace {

// Google Test builds a new object for each test, so every test starts with its own kernel, view
// and prompt and no tasks from another test.
class TaskViewControllerTest : public ::testing::Test, public TTaskListFixture {};

TEST_F(TaskViewControllerTest, ATaskCreatedThroughTheKernelAppearsFocused)
{
    AddTasks(3);
    ITMTask* made = AddTask(QStringLiteral("Fresh"));
    EXPECT_EQ(grid()->model()->rowIndex().records().size(), 4u);
    EXPECT_EQ(ctrl()->FocusedTask(), made);
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("Fresh")});
}

TEST_F(TaskViewControllerTest, ABatchOfManyChangesCostsOneRefresh)
{
    AddTasks(5);
    // Attached after the first five tasks, whose own refreshes would otherwise be counted.
    QSignalSpy rebuilds(ctrl()->TaskDataSource(), &GridDataSource::fullUpdateStarting);
    {
        TKernelBatch batch(&kernel);
        for (int i = 0; i < 20; ++i)
            AddTask(QStringLiteral("Bulk %1").arg(i));
        // Tells of all 25 tasks, so the 20 new ones are announced twice within the batch. Bulk 19
        // comes last in both loops, which decides the focus checked below.
        for (int i = 0; i < tasks()->Count(); ++i)
            tasks()->NotifyChanged(tasks()->GetTask(i));
    }
    // Checked outside the block because the refresh happens when the outer batch is destroyed.
    EXPECT_EQ(rebuilds.count(), 1);
    EXPECT_EQ(grid()->model()->rowIndex().records().size(), 25u);
    EXPECT_EQ(FocusedName(), QStringLiteral("Bulk 19")) << "the last task that asked for the focus has it";
}

TEST_F(TaskViewControllerTest, AChangedTaskMovesInTheSortAndGroupsWithoutAFullUpdateAndKeepsTheFocus)
{
    std::vector<ITMTask*> made = AddTasks(5);
    // Sorting comes before the spies are attached, so that only the effect of the task changes is
    // counted.
    grid()->setSort({{TaskColumn::Priority, Qt::AscendingOrder}});
    QSignalSpy rebuilds(ctrl()->TaskDataSource(), &GridDataSource::fullUpdateStarting);
    QSignalSpy resets(grid()->model(), &QAbstractItemModel::modelReset);
    auto shownNames = [this] {
        QStringList names;
        // records() gives record numbers in display order, and TaskAt turns each into its task.
        // The list therefore shows the sorted or grouped order, not the manager's.
        for (int record : grid()->model()->rowIndex().records())
            names << ctrl()->TaskDataSource()->TaskAt(record)->GetName();
        return names;
    };
    auto change = [this](ITMTask* task, TaskPriority priority) {
        TKernelBatch batch(&kernel);
        task->SetPriority(priority);
        tasks()->NotifyChanged(task);
    };

    // Focus starts on Task 3, so finding it on Task 1 afterwards proves that the change moved it.
    Focus(made[3]);
    change(made[1], TaskPriority::Urgent);
    // All five tasks start with priority 2. Raising Task 1 to Urgent sends it to the end of the
    // ascending sort, while the equal ones keep their order: 0, 2, 3, 4, 1.
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("Task 0"), QStringLiteral("Task 2"), QStringLiteral("Task 3"),
                                QStringLiteral("Task 4"), QStringLiteral("Task 1")}));
    EXPECT_EQ(FocusedName(), QStringLiteral("Task 1")) << "the changed task asked for the focus";
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("Task 1")});
    EXPECT_EQ(rebuilds.count(), 0);
    EXPECT_EQ(resets.count(), 0) << "one row moved";

    // Into another group: the grid regroups and still finds the task.
    grid()->setGrouping({{TaskColumn::Priority, Qt::AscendingOrder}});
    grid()->expandAll();
    change(made[4], TaskPriority::Lowest);
    // The groups ascend by priority, so the Lowest group comes first and its single task leads the
    // list.
    EXPECT_EQ(shownNames().front(), QStringLiteral("Task 4"));
    EXPECT_EQ(FocusedName(), QStringLiteral("Task 4"));
    // A valid parent means the row sits under a group row; top-level rows of a Qt model have an
    // invalid parent.
    EXPECT_TRUE(grid()->model()->indexOfRecord(tasks()->IndexOfId(made[4]->GetIdText())).parent().isValid());
    EXPECT_EQ(rebuilds.count(), 0);

    // A batch that also deletes a task: one full update, as ever.
    {
        TKernelBatch batch(&kernel);
        made[0]->SetPriority(TaskPriority::High);
        tasks()->NotifyChanged(made[0]);
        tasks()->DeleteAt(tasks()->IndexOfId(made[2]->GetIdText()), false);
    }
    // The count was still 0 before this batch, so the 1 belongs to the batch with the deletion
    // alone.
    EXPECT_EQ(rebuilds.count(), 1);
    EXPECT_FALSE(shownNames().contains(QStringLiteral("Task 2")));
}

TEST_F(TaskViewControllerTest, DeletingAsksOneOfTwoQuestionsAndNoChangesNothing)
{
    struct Case {
        const char* what;
        int selected;
        bool answer;
        QString question;
        int left;
    };
    const Case cases[] = {
        {"one row, No", 1, false, QStringLiteral("Are you sure you want to delete this task?\n'Task 1'"), 4},
        {"one row, Yes", 1, true, QStringLiteral("Are you sure you want to delete this task?\n'Task 1'"), 3},
        {"three rows, No", 3, false, QStringLiteral("Do you want to delete all selected tasks?"), 4},
        {"three rows, Yes", 3, true, QStringLiteral("Do you want to delete all selected tasks?"), 1},
    };
    for (const Case& c : cases) {
        // Each case gets a fixture of its own, as a deletion or a used answer would otherwise
        // carry over into the next case. The inherited fixture is not used here.
        TTaskListFixture f;
        std::vector<ITMTask*> made = f.AddTasks(4);
        f.Focus(made[1]);
        // Selects a run starting at Task 1. With selected = 3 that is Tasks 1, 2 and 3, so Yes
        // leaves only Task 0. With four tasks, selected can be at most 3.
        f.ctrl()->SelectTasks({made.begin() + 1, made.begin() + 1 + c.selected}, false);
        f.prompt.Answers = {c.answer};
        ASSERT_TRUE(f.actions.Enabled("ActionDeleteTask")) << c.what;
        f.actions.Trigger("ActionDeleteTask");
        // Comparing the whole list also proves that the question was asked exactly once.
        EXPECT_EQ(f.prompt.Questions, QStringList{c.question}) << c.what;
        EXPECT_EQ(f.tasks()->Count(), c.left) << c.what;
        EXPECT_EQ(static_cast<int>(f.grid()->model()->rowIndex().records().size()), c.left) << c.what;
    }
}

TEST_F(TaskViewControllerTest, AfterDeletingTheLastRowTheNewLastRowIsFocused)
{
    std::vector<ITMTask*> made = AddTasks(4);
    Focus(made[3]);
    prompt.Answers = {true};
    ctrl()->DeleteTasks();
    // The deleted task had index 3, which no longer exists among three tasks, so the focus falls
    // back to index 2.
    EXPECT_EQ(FocusedName(), QStringLiteral("Task 2"));
    EXPECT_EQ(SelectedNames(), QStringList{QStringLiteral("Task 2")});
}

TEST_F(TaskViewControllerTest, MoveUpAndDownFollowTheGroupingAndSortingRules)
{
    ITMCategory* other = AddCategory(kernel.CategoryManager()->Root(), QStringLiteral("Other"));
    // Two groups by category: A1 A2 A3 in the first, B1 B2 in the other.
    ITMTask* a1 = AddTask(QStringLiteral("A1"));
    // The groups are interleaved on purpose. The manager holds A1, B1, A2, A3, B2, so neighbours
    // in the manager are often not neighbours in a group.
    ITMTask* b1 = AddTask(QStringLiteral("B1"), 2, other);
    ITMTask* a2 = AddTask(QStringLiteral("A2"));
    ITMTask* a3 = AddTask(QStringLiteral("A3"));
    ITMTask* b2 = AddTask(QStringLiteral("B2"), 2, other);
    grid()->setGrouping({{TaskColumn::Category, Qt::AscendingOrder}});
    grid()->expandAll();

    struct Case {
        const char* what;
        ITMTask* focused;
        bool up;
        bool down;
    };
    // The limits come from the group and not from the whole list. A3 has B2 after it in the
    // manager but nothing after it in its own group, so it can't move down.
    const Case cases[] = {
        {"first row of a group", a1, false, true},
        {"middle row", a2, true, true},
        {"last row of a group", a3, true, false},
        {"first row of the second group", b1, false, true},
        {"last row of the grid", b2, true, false},
    };
    for (const Case& c : cases) {
        Focus(c.focused);
        EXPECT_EQ(actions.Enabled("ActionTaskMoveUp"), c.up) << c.what;
        EXPECT_EQ(actions.Enabled("ActionTaskMoveDown"), c.down) << c.what;
    }

    // A group row focused: neither.
    grid()->view()->setCurrentIndex(grid()->model()->indexOfGroup(0));
    EXPECT_FALSE(actions.Enabled("ActionTaskMoveUp")) << "group row";
    EXPECT_FALSE(actions.Enabled("ActionTaskMoveDown")) << "group row";

    // Moving down within the group swaps the rows and keeps the moved task focused.
    Focus(a1);
    // B1 lies between A1 and A2 in the manager, so a swap with the next manager entry would leave
    // the group's order unchanged. The move has to pass B1 to reach A2.
    actions.Trigger("ActionTaskMoveDown");
    EXPECT_EQ(FocusedName(), QStringLiteral("A1"));
    // Fetched after the move. The first category's group comes first, so entries 0 and 1 are its
    // top two rows.
    const auto& order = grid()->model()->rowIndex().records();
    EXPECT_EQ(ctrl()->TaskDataSource()->TaskAt(order[0])->GetName(), QStringLiteral("A2"));
    EXPECT_EQ(ctrl()->TaskDataSource()->TaskAt(order[1])->GetName(), QStringLiteral("A1"));

    // Any sorted column disables both.
    grid()->setSort({{TaskColumn::Name, Qt::AscendingOrder}});
    Focus(a2);
    EXPECT_FALSE(actions.Enabled("ActionTaskMoveUp")) << "sorted";
    // A2 now leads its group with A1 and A3 below it, so without the sort it could move down. The
    // sort alone blocks that.
    EXPECT_FALSE(actions.Enabled("ActionTaskMoveDown")) << "sorted";
    actions.Trigger("ActionTaskListClearSorting");
    EXPECT_TRUE(grid()->sort().empty());
    EXPECT_EQ(grid()->grouping().size(), 1u) << "the grouping stays";
}

TEST_F(TaskViewControllerTest, PriorityStopsAtTheLimits)
{
    struct Case {
        int priority;
        bool up;
        bool down;
    };
    // The scale runs from 0 to 5: at 5 only lowering is possible, at 0 only raising, and at 2
    // both.
    const Case cases[] = {{5, false, true}, {0, true, false}, {2, true, true}};
    for (const Case& c : cases) {
        ITMTask* task = AddTask(QStringLiteral("P%1").arg(c.priority), c.priority);
        Focus(task);
        EXPECT_EQ(actions.Enabled("ActionPriorityUp"), c.up) << c.priority;
        EXPECT_EQ(actions.Enabled("ActionDecreasePriority"), c.down) << c.priority;
    }
    ITMTask* task = AddTask(QStringLiteral("Rising"), 4);
    Focus(task);
    // One step takes 4 to 5, which is Urgent, so the command must then switch itself off.
    actions.Trigger("ActionPriorityUp");
    EXPECT_EQ(task->GetPriority(), TaskPriority::Urgent);
    EXPECT_EQ(ctrl()->FocusedTask(), task);
    EXPECT_FALSE(actions.Enabled("ActionPriorityUp"));
}

TEST_F(TaskViewControllerTest, DuplicatingKeepsTheSourceFocused)
{
    std::vector<ITMTask*> made = AddTasks(3);
    Focus(made[1]);
    ctrl()->SetAction(TTMTaskViewController::ActionDuplicateTask,
        actions(QStringLiteral("ActionTaskView_DuplicateTask")));
    actions.Trigger("ActionTaskView_DuplicateTask");
    EXPECT_EQ(tasks()->Count(), 4);
    // An added task normally takes the focus, as the first test shows. Duplicating is the
    // exception: the copy is added but the source stays focused.
    EXPECT_EQ(ctrl()->FocusedTask(), made[1]);
}

TEST_F(TaskViewControllerTest, PastingSelectsExactlyThePastedTasks)
{
    std::vector<ITMTask*> made = AddTasks(4);
    // Two tasks that are not neighbours, so copying has to follow the selection and not a range of
    // rows.
    ctrl()->SelectTasks({made[0], made[2]}, false);
    ASSERT_TRUE(actions.Enabled("ActionTaskView_CopyTasks"));
    actions.Trigger("ActionTaskView_CopyTasks");
    ASSERT_TRUE(actions.Enabled("ActionTaskView_PasteTasks"));

    // Without a chosen category: the message and nothing else.
    actions.Trigger("ActionTaskView_PasteTasks");
    // Comparing the whole list proves that the message came once. The paste command stays enabled
    // without a category and refuses only when run.
    EXPECT_EQ(prompt.Messages,
        QStringList{QStringLiteral("In the beginning you necessary to choose category for insertion.")});
    EXPECT_EQ(tasks()->Count(), 4);

    chosenCategory = firstCategory();
    actions.Trigger("ActionTaskView_PasteTasks");
    // Four tasks plus two copies. An assertion, because the selection checks below mean nothing if
    // the paste failed.
    ASSERT_EQ(tasks()->Count(), 6);
    const std::vector<ITMTask*> selected = ctrl()->SelectedTaskList();
    ASSERT_EQ(selected.size(), 2u);
    // Compares pointers, since a copy can't be told from its source by name.
    for (ITMTask* task : selected)
        EXPECT_TRUE(task != made[0] && task != made[2]) << "only the new copies are selected";
}

TEST_F(TaskViewControllerTest, CopyAndPasteWaitWhileTheNoteEditorHasTheFocus)
{
    std::vector<ITMTask*> made = AddTasks(2);
    // With a task selected, the provider alone decides whether copying is enabled.
    ctrl()->SelectTasks({made[0]}, false);
    bool noteEditorIdle = false;
    // Captures the flag by reference, so changing the local variable changes the answer at the
    // next update. The same pattern feeds the clipboard text in a later test.
    ctrl()->SetNoteEditorIdleProvider([&] { return noteEditorIdle; });
    EXPECT_FALSE(actions.Enabled("ActionTaskView_CopyTasks"));
    noteEditorIdle = true;
    EXPECT_TRUE(actions.Enabled("ActionTaskView_CopyTasks"));
}

TEST_F(TaskViewControllerTest, NewAndEditGoThroughTheEditor)
{
    EXPECT_TRUE(actions.Enabled("ActionNewTask"));
    // A new task needs no focused one, but editing does, and the list is still empty here.
    EXPECT_FALSE(actions.Enabled("ActionEditTask")) << "nothing focused";
    ITMTask* task = AddTask(QStringLiteral("Edit me"));
    ASSERT_TRUE(actions.Enabled("ActionEditTask"));
    actions.Trigger("ActionEditTask");
    EXPECT_EQ(editor.edited, std::vector<ITMTask*>{task});

    // The task is still focused, so the missing editor is what disables editing. Null is a valid
    // value here and turns both commands off.
    ctrl()->SetEditController(nullptr);
    EXPECT_FALSE(actions.Enabled("ActionNewTask"));
    EXPECT_FALSE(actions.Enabled("ActionEditTask"));
}

TEST_F(TaskViewControllerTest, CommandsNeedTheTaskLevel)
{
    ITMTask* task = AddTask(QStringLiteral("Hidden level"));
    // A focused task rules out an empty focus as the reason why the commands are disabled below.
    Focus(task);
    auto* other = new TableGrid;
    view->Levels()->addLevel(QStringLiteral("Resources"), other);
    // The task grid is level 0 and the level just added is 1.
    view->Levels()->setActiveLevel(1);
    EXPECT_FALSE(ctrl()->IsTaskViewActive());
    for (const char* name : {"ActionNewTask", "ActionEditTask", "ActionDeleteTask", "ActionPriorityUp"})
        EXPECT_FALSE(actions.Enabled(name)) << name;
}

TEST_F(TaskViewControllerTest, PasteNewTasksMakesOneTaskPerLine)
{
    chosenCategory = firstCategory();
    QString text;
    ctrl()->SetClipboardTextProvider([&] { return text; });
    // The category is already chosen, so only the empty text can disable the command.
    EXPECT_FALSE(actions.Enabled("ActionPasteFromClipboard")) << "no text";
    // Three lines with an empty one in the middle. The empty line makes no task, so the count ends
    // at 2.
    text = QStringLiteral("one\n\nthree");
    ASSERT_TRUE(actions.Enabled("ActionPasteFromClipboard"));
    actions.Trigger("ActionPasteFromClipboard");
    EXPECT_EQ(tasks()->Count(), 2);
}

TEST_F(TaskViewControllerTest, DueDateForTheSelectedTasks)
{
    std::vector<ITMTask*> made = AddTasks(3);
    // Leaves out the middle task, which must come through without a due date.
    ctrl()->SelectTasks({made[0], made[2]}, false);
    ASSERT_TRUE(actions.Enabled("ActionSetDueDateForTasks"));
    const TDateTime day = DateUtil::EncodeDate(2025, 3, 4);
    ctrl()->SetDueDateForSelected(day);
    EXPECT_TRUE(made[0]->GetHasDueDate());
    EXPECT_FALSE(made[1]->GetHasDueDate());
    // Only the date part is compared, so a time of day in the stored value would not fail the
    // test.
    EXPECT_EQ(DateUtil::DateOf(made[2]->GetDueDate()), day);
}

TEST_F(TaskViewControllerTest, FocusListenersHearTheFocusedTask)
{
    struct TListener : ITaskFocusListener {
        void FocusedTaskChanged(ITMTask* task) override { heard.push_back(task); }
        std::vector<ITMTask*> heard;
    } listener;
    ctrl()->AddFocusListener(&listener);
    // Registered twice on purpose: a second registration of the same listener must not bring a
    // second call.
    ctrl()->AddFocusListener(&listener);
    std::vector<ITMTask*> made = AddTasks(2);
    // Adding tasks moves the focus and the listener hears that too, so the list is emptied before
    // the one change under test.
    listener.heard.clear();
    Focus(made[0]);
    ASSERT_EQ(listener.heard.size(), 1u) << "added once, told once";
    EXPECT_EQ(listener.heard.back(), made[0]);
    // The listener is a local of the test body and is destroyed before the fixture's controller,
    // so it has to be removed first.
    ctrl()->RemoveFocusListener(&listener);
}

TEST_F(TaskViewControllerTest, TheModelStaysConsistentThroughKernelChanges)
{
    // Created before the tester so that it is in place for the tester's first checks. In Warning
    // mode the tester logs its complaints instead of aborting, and they are read at the end.
    TesterComplaints complaints;
    QAbstractItemModelTester tester(grid()->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    std::vector<ITMTask*> made = AddTasks(6);
    grid()->setGrouping({{TaskColumn::Priority, Qt::AscendingOrder}});
    {
        TKernelBatch batch(&kernel);
        made[0]->SetPriority(TaskPriority::Urgent);
        tasks()->NotifyChanged(made[0]);
        // Index 3 is Task 3, so made[1] and made[2] still exist for the selection below.
        tasks()->DeleteAt(3, false);
        AddTask(QStringLiteral("Late"), 4);
    }
    ctrl()->SelectTasks({made[1], made[2]}, false);
    // Answers the deletion question with Yes without a scripted answer, which lets DeleteTasks go
    // through.
    prompt.DefaultAnswer = true;
    ctrl()->DeleteTasks();
    // Four tasks remain here: six, less one deleted and one added in the batch, less the two
    // selected. Clearing them covers the step to an empty model.
    tasks()->Clear();
    EXPECT_TRUE(complaints.Take().isEmpty());
    // rowCount without a parent counts top-level rows, which are the group rows while grouped.
    // Zero means that no empty group is left behind.
    EXPECT_EQ(grid()->model()->rowCount(), 0);
}

}  // namespace
