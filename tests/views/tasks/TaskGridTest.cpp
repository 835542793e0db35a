// The task grid's cells, texts, colours, comparisons, column filters, editions,
// menus, mouse and keys over a real kernel.
#include "views/tasks/TaskListTestSupport.h"

#include "base/Clock.h"
#include "base/DateTime.h"
#include "base/Edition.h"
#include "base/FormatDuration.h"
#include "filtering/TMFilterItemFieldTypes.h"
#include "filtering/TMFilterManager.h"
#include "kernel/ITMResource.h"
#include "kernel/TaskCodes.h"
#include "platform/DatabaseFile.h"
#include "support/TestSupport.h"
#include "views/grid/GridModel.h"
#include "views/tasks/TMTaskDataSource.h"
#include "views/tasks/TaskColumnFilter.h"
#include "views/tasks/TaskColumnFilterButtons.h"
#include "views/tasks/TaskColumnIds.h"
#include "views/tasks/TaskDropMime.h"
#include "views/tasks/TaskGridColumns.h"
#include "views/tasks/TaskGridMenu.h"

#include <QCalendarWidget>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tasktest;
using testing_support::Dt;

namespace {

// Drives the task grid over a working kernel: a test changes tasks, resources or the filter, then
// reads the outcome from the data source, the grid model, the presentation, the menus or the
// kernel itself. The helpers turn a task into its record number and a column id into what the
// layer under test expects, so tests can speak of tasks and columns alone. The edition is global
// state that columns, menus and drops consult, so a test that changes it does so through a scope
// object. The last test builds its own kernel on a database file, because it must compare what is
// in memory with what has reached the disk.
class TaskGridTest : public ::testing::Test, public TTaskListFixture {
protected:
    TTMTaskDataSource* source() const { return ctrl()->TaskDataSource(); }
    // A record number is the task's index in the task manager. It is looked up by id on each call,
    // so it stays right after more tasks are added.
    int RecordOf(const ITMTask* task) const { return tasks()->IndexOfId(task->GetIdText()); }
    QVariant Value(const ITMTask* task, int column) const { return source()->value(RecordOf(task), column); }
    // The text the grid shows for a data cell.
    QString CellText(const ITMTask* task, int column) const
    {
        // The model wants a logical column position while tests use column ids, hence logicalOf.
        // Reading through the index includes the display formatting that Value leaves out.
        const QModelIndex index = grid()->model()->indexOfRecord(RecordOf(task), grid()->logicalOf(column));
        return index.data(Qt::DisplayRole).toString();
    }
    // Builds the cell context by hand and asks the presentation directly, so nothing has to be
    // painted. The style starts out default, which lets a test read an invalid foreground as "no
    // colour was set".
    GridCellStyle StyleOf(const ITMTask* task, int column) const
    {
        GridCellContext cell;
        cell.record = RecordOf(task);
        cell.column = grid()->column(column);
        cell.value = source()->value(cell.record, column);
        GridCellStyle style;
        view->Presentation().CellStyle(cell, style);
        return style;
    }
};

// Restores the default edition when a test leaves.
class EditionScope {
public:
    explicit EditionScope(quint8 code) { SetEditionCode(code); }
    // Goes back to Desk, not to the code that was set before, so an inner scope that ends inside
    // an outer one leaves Desk behind.
    ~EditionScope() { SetEditionCode(Edition::Desk); }
};

TEST_F(TaskGridTest, DateCellsAreEmptyWithoutADueDateAndTheLeftCellsWhenDone)
{
    const TDateTime due = Dt(2024, 5, 14, 9, 0);  // a day before the tests' now: overdue
    ITMTask* none = AddTask(QStringLiteral("no due date"));
    ITMTask* open = AddTask(QStringLiteral("overdue"));
    ITMTask* done = AddTask(QStringLiteral("done"));
    // Both dated tasks share one due date, so a difference between their cells can only come from
    // the done flag.
    for (ITMTask* task : {open, done}) {
        task->SetHasDueDate(true);
        task->SetDueDate(due);
    }
    done->SetDone(true);

    struct Case {
        const char* what;
        const ITMTask* task;
        bool dueShown;
        bool leftShown;
    };
    // A done task keeps its due cells but loses both left cells. A task with no due date has none
    // of the four.
    const Case cases[] = {{"no due date", none, false, false}, {"open", open, true, true}, {"done", done, true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(!Value(c.task, TaskColumn::DueDateTime).isNull(), c.dueShown) << c.what;
        EXPECT_EQ(!Value(c.task, TaskColumn::DueDate).isNull(), c.dueShown) << c.what;
        EXPECT_EQ(!Value(c.task, TaskColumn::TimeLeft).isNull(), c.leftShown) << c.what;
        EXPECT_EQ(!Value(c.task, TaskColumn::DaysLeft).isNull(), c.leftShown) << c.what;
    }
    EXPECT_LT(Value(open, TaskColumn::TimeLeft).toDouble(), 0);
    // Days are counted between calendar dates: due on May 14 with today being May 15 gives -1. The
    // time left is a fractional number and is only checked for its sign.
    EXPECT_EQ(Value(open, TaskColumn::DaysLeft).toInt(), -1);
    EXPECT_EQ(StyleOf(open, TaskColumn::TimeLeft).foreground, QColor(0xd0, 0x1f, 0x2e)) << "overdue in red";
    EXPECT_EQ(StyleOf(open, TaskColumn::DaysLeft).foreground, QColor(0xd0, 0x1f, 0x2e));
    EXPECT_FALSE(StyleOf(open, TaskColumn::Name).foreground.isValid()) << "only the left columns turn red";
    EXPECT_FALSE(StyleOf(done, TaskColumn::TimeLeft).foreground.isValid()) << "a done task shows no value";
    EXPECT_TRUE(CellText(none, TaskColumn::DueDateTime).isEmpty());
    EXPECT_EQ(CellText(open, TaskColumn::DueDateTime), QStringLiteral("5/14/24 9:00 AM"));
    // The expected text is worked out from the clock again, so the cell and the test must see the
    // same current time.
    EXPECT_EQ(CellText(open, TaskColumn::TimeLeft), FormatDuration(DurationMode::DaysHoursMinutes, due - Clock::Now()));
}

TEST_F(TaskGridTest, CellValuesFollowTheirRules)
{
    ITMTask* task = AddTask(QStringLiteral("cells"));
    // The second line ends in two spaces and an empty third line follows; both must be gone from
    // the plain note read below.
    task->SetNotePlainText({QStringLiteral("first line"), QStringLiteral("second  "), QString()});
    task->SetStatus(TaskStatus::Created);
    EXPECT_TRUE(Value(task, TaskColumn::DateOpened).isNull()) << "not opened yet";
    EXPECT_TRUE(Value(task, TaskColumn::DateCompleted).isNull()) << "not done";
    EXPECT_TRUE(Value(task, TaskColumn::ReminderTime).isNull()) << "no reminder";
    EXPECT_TRUE(Value(task, TaskColumn::Unused).isNull());
    // The Category column carries the id text, and only CategoryName carries the name. Whatever
    // displays the Category column has to resolve the id first.
    EXPECT_EQ(Value(task, TaskColumn::Category).toString(), firstCategory()->GetIdText());
    EXPECT_EQ(Value(task, TaskColumn::CategoryName).toString(), firstCategory()->GetName());
    EXPECT_EQ(source()->recordId(RecordOf(task)), task->GetIdText());
    // One below the first record and one past the last both give a null value instead of failing.
    EXPECT_TRUE(source()->value(-1, TaskColumn::Name).isNull());
    EXPECT_TRUE(source()->value(tasks()->Count(), TaskColumn::Name).isNull());

    // The three settings are, in order: notes as plain text, the fixed row height, and striking
    // out done tasks. Switching the first also changes the display kind of the Note column.
    view->ApplySettings({true, 0, false});
    EXPECT_EQ(Value(task, TaskColumn::Note).toString(), QStringLiteral("first line\r\nsecond")) << "trailing blanks go";
    EXPECT_EQ(grid()->column(TaskColumn::Note)->kind, GridDisplayKind::Memo);
    view->ApplySettings({false, 30, false});
    EXPECT_EQ(Value(task, TaskColumn::Note).toString(), task->RtfNote());
    EXPECT_EQ(grid()->column(TaskColumn::Note)->kind, GridDisplayKind::RichText);
    EXPECT_EQ(grid()->view()->fixedRowHeight(), 30);

    // The data source refuses writes by returning false, and the task keeps its name. Changes to a
    // task have to go through the task itself.
    EXPECT_FALSE(source()->setValue(RecordOf(task), TaskColumn::Name, QStringLiteral("renamed")));
    EXPECT_EQ(task->GetName(), QStringLiteral("cells"));
}

TEST_F(TaskGridTest, StaleResourceTextsAreRebuiltWhenRead)
{
    ITMTask* task = AddTask(QStringLiteral("assigned"));
    ITMResourceManager* resources = kernel.ResourceManager();
    ITMResource* ann;
    {
        // The inner block ends the batch before any cell is read. The resource gets its name and
        // department before NotifyAdded, and is assigned only after that.
        TKernelBatch batch(&kernel);
        ann = resources->NewResource();
        ann->SetName(QStringLiteral("Ann"));
        ann->SetDepartment(QStringLiteral("Sales"));
        resources->NotifyAdded(ann);
        kernel.AssignmentManager()->Assign(task, ann);
    }
    EXPECT_EQ(Value(task, TaskColumn::Resources).toString(), QStringLiteral("Ann"));
    EXPECT_EQ(Value(task, TaskColumn::Department).toString(), QStringLiteral("Sales"));
    {
        TKernelBatch batch(&kernel);
        // Only the resource is changed and announced; the task is not touched. Its cell must
        // follow all the same, so the joined text cannot be kept from the first read.
        ann->SetName(QStringLiteral("Anna"));
        resources->NotifyChanged(ann);
    }
    EXPECT_EQ(Value(task, TaskColumn::Resources).toString(), QStringLiteral("Anna")) << "renaming marks the texts stale";
}

TEST_F(TaskGridTest, CompareHandlerCases)
{
    ITMCategory* root = kernel.CategoryManager()->Root();
    ITMCategory* zulu = firstCategory();
    // With this name, sorting by name would put Zulu after its own child "Alpha child". The
    // "parent before child" case therefore tells tree order from name order.
    zulu->SetName(QStringLiteral("Zulu"));
    ITMCategory* child = AddCategory(zulu, QStringLiteral("Alpha child"));
    ITMCategory* second = AddCategory(root, QStringLiteral("Beta"));
    ITMTask* inSecond = AddTask(QStringLiteral("in Beta"), 2, second);
    ITMTask* inChild = AddTask(QStringLiteral("in child"), 2, child);
    ITMTask* inZulu = AddTask(QStringLiteral("in Zulu"), 2, zulu);
    ITMTask* morning = AddTask(QStringLiteral("morning"));
    ITMTask* evening = AddTask(QStringLiteral("evening"));
    ITMTask* nextDay = AddTask(QStringLiteral("next day"));
    ITMTask* undated = AddTask(QStringLiteral("undated"));
    // Morning and evening are twelve hours apart on one day, while evening and next day are only
    // five hours apart across midnight. Grouping has to go by the date and not by the distance in
    // time.
    const std::pair<ITMTask*, TDateTime> dues[] = {
        {morning, Dt(2024, 6, 1, 8, 0)}, {evening, Dt(2024, 6, 1, 20, 0)}, {nextDay, Dt(2024, 6, 2, 1, 0)}};
    for (const auto& [task, due] : dues) {
        task->SetHasDueDate(true);
        task->SetDueDate(due);
    }

    struct Case {
        const char* what;
        const ITMTask* a;
        const ITMTask* b;
        int column;
        bool grouping;
        int sign;
    };
    const Case cases[] = {
        {"parent before child", inZulu, inChild, TaskColumn::Category, false, -1},
        {"tree order, not names", inChild, inSecond, TaskColumn::Category, false, -1},
        {"same category", inZulu, inZulu, TaskColumn::Category, false, 0},
        {"grouped: same day", morning, evening, TaskColumn::DueDateTime, true, 0},
        {"grouped: earlier day", evening, nextDay, TaskColumn::DueDateTime, true, -1},
        {"grouped: no date first", undated, morning, TaskColumn::DueDateTime, true, -1},
        {"grouped: dated after none", morning, undated, TaskColumn::DueDateTime, true, 1},
        {"grouped: both undated", undated, undated, TaskColumn::DueDateTime, true, 0},
    };
    for (const Case& c : cases) {
        const int result = source()->compare(RecordOf(c.a), RecordOf(c.b), c.column, c.grouping);
        // Reduces the result to -1, 0 or 1, because only the sign of a comparison counts and not
        // its size.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.what;
    }
    EXPECT_FALSE(source()->hasCustomCompare(TaskColumn::DueDateTime, false)) << "sorting keeps the time of day";

    // Sorting by priority puts Lowest first; grouping by due date makes one group a day.
    grid()->setSort({{TaskColumn::Priority, Qt::AscendingOrder}});
    // These tasks arrive after the sort was set, so the grid has to place new rows by itself:
    // priority 0 must come first and 5 last.
    AddTask(QStringLiteral("urgent"), 5);
    AddTask(QStringLiteral("lowest"), 0);
    const auto& order = grid()->model()->rowIndex().records();
    EXPECT_EQ(source()->TaskAt(order.front())->GetName(), QStringLiteral("lowest"));
    EXPECT_EQ(source()->TaskAt(order.back())->GetName(), QStringLiteral("urgent"));
    // Clears the priority sort so that the grouping below is the only order in force.
    grid()->setSort({});
    grid()->setGrouping({{TaskColumn::DueDateTime, Qt::AscendingOrder}});
    // Nine tasks fall into three groups: six without a due date, morning and evening on June 1,
    // and next day on June 2.
    EXPECT_EQ(grid()->model()->rowIndex().topGroupCount(), 3) << "no date, June 1, June 2";
}

TEST_F(TaskGridTest, GroupRowsShowCaptionAndPathOrDuration)
{
    ITMCategory* child = AddCategory(firstCategory(), QStringLiteral("Child"));
    ITMTask* task = AddTask(QStringLiteral("grouped"), 2, child);
    task->SetEstimatedTime(1.5);
    TTaskGridPresentation& presentation = view->Presentation();
    GridCellContext cell;
    // A group row is described by its column and value alone, with no record set. The presentation
    // must find the category's path from the id in the value.
    cell.groupRow = true;
    cell.column = grid()->column(TaskColumn::Category);
    cell.value = Value(task, TaskColumn::Category);
    EXPECT_EQ(presentation.DisplayText(cell), QStringLiteral("Category: ") + child->PathText());
    cell.column = grid()->column(TaskColumn::EstimatedTime);
    cell.value = 1.5;
    EXPECT_EQ(presentation.DisplayText(cell),
        QStringLiteral("Estimated Time: ") + FormatDuration(EffortDurationMode(), 1.5));
    // The same context is reused for a data row, so the record, column and value all have to be
    // set again.
    cell.groupRow = false;
    cell.record = RecordOf(task);
    cell.column = grid()->column(TaskColumn::Category);
    cell.value = Value(task, TaskColumn::Category);
    EXPECT_EQ(presentation.DisplayText(cell), QStringLiteral("Child")) << "data rows show the name";

    GridSummaryContext sum;
    sum.column = grid()->column(TaskColumn::EstimatedTime);
    sum.kind = GridSummaryKind::Average;
    sum.value = 0.5;
    EXPECT_EQ(presentation.SummaryText(sum), QStringLiteral("AVG: ") + FormatDuration(EffortDurationMode(), 0.5));
    sum.column = grid()->column(TaskColumn::Name);
    sum.kind = GridSummaryKind::Count;
    // An empty optional tells the grid to use its own summary text, which is different from
    // returning an empty string.
    EXPECT_EQ(presentation.SummaryText(sum), std::nullopt) << "counts keep the grid's text";
}

TEST_F(TaskGridTest, StatusDropDownAllAndOpen)
{
    AddTasks(2);
    TTaskColumnFilter filter(&kernel);
    // Asks for the entries afresh on each call, because a pick changes what is offered next.
    auto texts = [&](int column) {
        QStringList list;
        for (const TColumnFilterEntry& e : filter.Entries(column))
            list << e.text;
        return list;
    };
    // Six statuses plus the "(All)" entry at the front.
    ASSERT_EQ(texts(TaskColumn::Status).size(), 7);
    EXPECT_EQ(texts(TaskColumn::Status).front(), QStringLiteral("(All)"));
    // An entry is a key with its text. The key is what the condition tests, and the text is stored
    // beside it as the value.
    filter.Pick(TaskColumn::Status, {QStringLiteral("1"), QStringLiteral("Open")});
    const auto* condition = dynamic_cast<const TTMFilterItemField_Array*>(
        kernel.FilterManager()->GetWorkItem()->FindField(QStringLiteral("FStatus")));
    ASSERT_NE(condition, nullptr);
    EXPECT_TRUE(condition->HasValue(QStringLiteral("1")));
    EXPECT_EQ(condition->Values().value(QStringLiteral("1")), QStringLiteral("Open"));
    EXPECT_FALSE(texts(TaskColumn::Status).contains(QStringLiteral("Open"))) << "not offered again";
    EXPECT_EQ(grid()->model()->rowIndex().records().size(), 0u) << "the new tasks are Created, not Open";

    // The key -1 takes the whole field out of the work item, so both tasks come back and the
    // condition found above is not used again.
    filter.Pick(TaskColumn::Status, {QStringLiteral("-1"), QStringLiteral("(All)")});
    EXPECT_EQ(kernel.FilterManager()->GetWorkItem()->FindField(QStringLiteral("FStatus")), nullptr);
    EXPECT_EQ(grid()->model()->rowIndex().records().size(), 2u);

    // For a date column the key is a range number, so "7" ends up as Range() in a date condition
    // and not in a list of values as with the status.
    filter.Pick(TaskColumn::DueDate, {QStringLiteral("7"), QStringLiteral("This Month")});
    const auto* due = dynamic_cast<const TTMFilterItemField_Date*>(
        kernel.FilterManager()->GetWorkItem()->FindField(QStringLiteral("FDueDate")));
    ASSERT_NE(due, nullptr);
    EXPECT_EQ(due->Mode(), TMDateFilterMode::Range);
    EXPECT_EQ(due->Range(), 7);
    EXPECT_EQ(texts(TaskColumn::DueDate).size(), 13);
    EXPECT_TRUE(texts(TaskColumn::Name).isEmpty()) << "no drop-down";
}

TEST_F(TaskGridTest, ResourcesDropDownHidesTasksWithoutAssignment)
{
    ITMTask* assigned = AddTask(QStringLiteral("assigned"));
    AddTask(QStringLiteral("alone"));
    ITMResource* bob;
    {
        TKernelBatch batch(&kernel);
        bob = kernel.ResourceManager()->NewResource();
        bob->SetName(QStringLiteral("Bob"));
        kernel.ResourceManager()->NotifyAdded(bob);
        // Eve is never assigned. She is there so that the drop-down still has a name to offer once
        // Bob has been picked.
        ITMResource* eve = kernel.ResourceManager()->NewResource();
        eve->SetName(QStringLiteral("Eve"));
        kernel.ResourceManager()->NotifyAdded(eve);
        kernel.AssignmentManager()->Assign(assigned, bob);
    }
    TTaskColumnFilter filter(&kernel);
    filter.Pick(TaskColumn::Resources, {bob->GetIdText(), QStringLiteral("Bob")});
    const auto* condition = dynamic_cast<const TTMFilterItemField_Array*>(
        kernel.FilterManager()->GetWorkItem()->FindField(QStringLiteral("FAssignment")));
    ASSERT_NE(condition, nullptr);
    // The task "alone" has no resource that could be compared with Bob. HideEmpty is what says
    // that such tasks are hidden too.
    EXPECT_TRUE(condition->HideEmpty());
    ASSERT_EQ(grid()->model()->rowIndex().records().size(), 1u);
    EXPECT_EQ(source()->TaskAt(grid()->model()->rowIndex().records()[0]), assigned);
    QStringList offered;
    for (const TColumnFilterEntry& e : filter.Entries(TaskColumn::Resources))
        offered << e.text;
    EXPECT_EQ(offered, (QStringList{QStringLiteral("(All)"), QStringLiteral("Eve")}));
}

TEST_F(TaskGridTest, HeaderButtonsOpenTheDropDowns)
{
    AddTasks(2);
    TTaskColumnFilterButtons* buttons = view->FilterButtons();
    EXPECT_NE(buttons->Button(TaskColumn::Priority), nullptr);
    EXPECT_NE(buttons->Button(TaskColumn::DateModified), nullptr);
    EXPECT_EQ(buttons->Button(TaskColumn::Name), nullptr) << "no drop-down";
    EXPECT_EQ(buttons->Button(TaskColumn::DueDate), nullptr) << "hidden by default";
    EXPECT_EQ(buttons->Button(TaskColumn::Resources), nullptr) << "team edition only";
    // Showing the column is enough to get its button; the test makes no other call to refresh the
    // buttons.
    grid()->setColumnVisible(TaskColumn::DueDate, true);
    EXPECT_NE(buttons->Button(TaskColumn::DueDate), nullptr);

    // The menu is made without a parent, so the caller owns it and the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(buttons->MakeMenu(TaskColumn::Priority, nullptr));
    ASSERT_EQ(menu->actions().size(), 7);
    // "(All)" takes position 0, so a priority sits one place after its value: position 3 stands
    // for priority 2.
    menu->actions().at(3)->trigger();  // "Normal"
    const auto* condition = dynamic_cast<const TTMFilterItemField_Array*>(
        kernel.FilterManager()->GetWorkItem()->FindField(QStringLiteral("FPriority")));
    ASSERT_NE(condition, nullptr);
    EXPECT_TRUE(condition->HasValue(QStringLiteral("2")));
    EXPECT_EQ(grid()->model()->rowIndex().records().size(), 2u) << "both tasks are Normal";
}

TEST_F(TaskGridTest, TheTeamColumnsShowOnlyInTheTeamEdition)
{
    struct Case {
        quint8 edition;
        bool shown;
    };
    for (const Case c : {Case{Edition::Crew, true}, Case{Edition::Desk, false}, Case{Edition::Solo, false}}) {
        // The edition must be set before Make runs, because the column flags are decided while the
        // columns are built.
        EditionScope edition(c.edition);
        for (const GridColumn& column : TaskGridColumns::Make(true)) {
            if (column.id != TaskColumn::Resources && column.id != TaskColumn::Department)
                continue;
            EXPECT_EQ(column.visible, c.shown) << int(c.edition);
            EXPECT_EQ(column.hiddenFromCustomization, !c.shown) << int(c.edition);
            EXPECT_EQ(column.sortable, c.shown) << int(c.edition);
        }
    }
    const std::vector<GridColumn> columns = TaskGridColumns::Make(true);
    const auto named = [&](int id) {
        // The search result is dereferenced directly, so the id must be one that Make returns.
        return std::find_if(columns.begin(), columns.end(), [id](const GridColumn& c) { return c.id == id; })->name;
    };
    // Column names are compared letter by letter, doubled "l" included. Tidying the spelling on
    // one side only makes the test fail.
    EXPECT_EQ(named(TaskColumn::DateCompleted), QStringLiteral("gridTaskViewColumnTaskDateComplleted"));
    EXPECT_EQ(named(TaskColumn::Done), QStringLiteral("gridTaskViewColumnTasksDone"));
}

TEST_F(TaskGridTest, DoneStruckOutWithTheSetting)
{
    ITMTask* task = AddTask(QStringLiteral("finished"));
    task->SetDone(true);
    EXPECT_FALSE(StyleOf(task, TaskColumn::Name).strikeOut);
    view->ApplySettings({false, 0, true});
    // Checked on two columns because the strike-out belongs to the row, unlike the red of overdue
    // tasks, which is limited to the left columns.
    EXPECT_TRUE(StyleOf(task, TaskColumn::Name).strikeOut);
    EXPECT_TRUE(StyleOf(task, TaskColumn::Priority).strikeOut);
}

TEST_F(TaskGridTest, CategorySubmenuOfTheSingleUserEditionListsTopLevelOnly)
{
    // Qt menus read a single ampersand as a shortcut marker, so the caption must double it and
    // appear as "R&&D".
    ITMCategory* top = AddCategory(kernel.CategoryManager()->Root(), QStringLiteral("R&D"));
    AddCategory(top, QStringLiteral("Nested"));
    ITMTask* task = AddTask(QStringLiteral("t"));
    Focus(task);
    auto captions = [&] {
        // Prepare fills the submenu for the current edition, so it has to run before the actions
        // are read. That is why the same helper gives different lists before and after the edition
        // changes.
        view->ContextMenu()->Prepare();
        QStringList list;
        for (const QAction* item : view->ContextMenu()->CategoryMenu()->actions())
            list << item->text();
        list.sort();  // in the category manager's order, which is not the test's business
        return list;
    };
    const QString first = firstCategory()->GetName();
    EXPECT_EQ(captions(), (QStringList{first, QStringLiteral("Nested"), QStringLiteral("R&&D")}));
    EditionScope solo(Edition::Solo);
    EXPECT_EQ(captions(), (QStringList{first, QStringLiteral("R&&D")}));

    for (QAction* item : view->ContextMenu()->CategoryMenu()->actions()) {
        if (item->text() == QLatin1String("R&&D"))
            item->trigger();
    }
    EXPECT_EQ(task->GetCategory(), top);
}

TEST_F(TaskGridTest, StatusSubmenuSetsTheSelectedTasks)
{
    std::vector<ITMTask*> made = AddTasks(3);
    // The first and third tasks are selected and the middle one is left out, as proof that the
    // action stays within the selection.
    ctrl()->SelectTasks({made[0], made[2]}, false);
    view->ContextMenu()->Prepare();
    const QList<QAction*> items = view->ContextMenu()->StatusMenu()->actions();
    ASSERT_EQ(items.size(), 6);
    // The status value serves as the position in the submenu, so the items must stay in the order
    // of the enum.
    items[static_cast<int>(TaskStatus::Waiting)]->trigger();
    EXPECT_EQ(made[0]->GetStatus(), TaskStatus::Waiting);
    EXPECT_NE(made[1]->GetStatus(), TaskStatus::Waiting);
    EXPECT_EQ(made[2]->GetStatus(), TaskStatus::Waiting);
}

TEST_F(TaskGridTest, TheContextMenuListsTheActionsInOrder)
{
    QStringList names;
    for (const QAction* item : view->ContextMenu()->actions()) {
        // Actions without an object name are skipped, so they may be added or moved without
        // upsetting the order checked here.
        if (!item->objectName().isEmpty())
            names << item->objectName();
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("ActionNewTask"), QStringLiteral("ActionEditTask"),
                         QStringLiteral("ActionDeleteTask"), QStringLiteral("ActionTaskView_DuplicateTask"),
                         QStringLiteral("ActionTaskView_CopyTasks"), QStringLiteral("ActionTaskView_PasteTasks"),
                         QStringLiteral("ActionTaskMoveUp"), QStringLiteral("ActionTaskMoveDown"),
                         QStringLiteral("ActionPriorityUp"), QStringLiteral("ActionDecreasePriority"),
                         QStringLiteral("ActionSendTaskToResource"), QStringLiteral("ActionPasteFromClipboard"),
                         QStringLiteral("ActionAlwaysExpand"), QStringLiteral("ActionExpandAll"),
                         QStringLiteral("ActionCollapseAll")}));
    view->ContextMenu()->Prepare();
    // No task was added or focused, and the picker then starts on yesterday: May 14 when today is
    // May 15.
    EXPECT_EQ(view->ContextMenu()->DatePicker()->selectedDate(), DateUtil::ToQDate(Clock::Today() - 1));
}

TEST_F(TaskGridTest, AlwaysExpandDisablesExpandAndCollapse)
{
    EXPECT_TRUE(actions.Enabled("ActionExpandAll"));
    QAction* always = actions(QStringLiteral("ActionAlwaysExpand"));
    // Triggering the action checks it, and the grid and the other two actions must follow from
    // that one step.
    always->trigger();
    EXPECT_TRUE(always->isChecked());
    EXPECT_TRUE(grid()->alwaysExpanded());
    EXPECT_FALSE(actions.Enabled("ActionExpandAll"));
    EXPECT_FALSE(actions.Enabled("ActionCollapseAll"));
}

TEST_F(TaskGridTest, KeysEditToggleAndDelete)
{
    ITMTask* task = AddTask(QStringLiteral("keyed"));
    Focus(task);
    view->show();
    grid()->view()->setFocus();
    QTest::keyClick(grid()->view(), Qt::Key_Return);
    EXPECT_EQ(editor.edited, std::vector<ITMTask*>{task});
    QTest::keyClick(grid()->view(), Qt::Key_Space);
    EXPECT_TRUE(task->GetDone());
    // The scripted answer declines the deletion. One question must have been asked, and the task
    // must still be there.
    prompt.Answers = {false};
    QTest::keyClick(grid()->view(), Qt::Key_Delete);
    EXPECT_EQ(prompt.Questions.size(), 1);
    EXPECT_EQ(tasks()->Count(), 1);
}

TEST_F(TaskGridTest, DoubleClicksCreateOrEdit)
{
    // Record -1 with column -1 stands for empty space. No task exists yet, so nothing can be
    // focused.
    view->CellDoubleClicked(-1, -1);
    EXPECT_EQ(editor.created, 1) << "empty space, nothing focused";
    ITMTask* task = AddTask(QStringLiteral("double"));
    Focus(task);
    view->CellDoubleClicked(-1, -1);
    EXPECT_EQ(editor.created, 1) << "empty space with a focused task does nothing";
    view->CellDoubleClicked(RecordOf(task), TaskColumn::Name);
    EXPECT_EQ(editor.edited, std::vector<ITMTask*>{task});
}

TEST_F(TaskGridTest, HyperlinksOpenFilesAndAddresses)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plan.txt"));
    QFile(file).open(QIODevice::WriteOnly);
    std::vector<QUrl> opened;
    // Replaces the opener so that the test collects the addresses and nothing is launched.
    view->SetUrlOpener([&](const QUrl& url) { opened.push_back(url); });
    ITMTask* task = AddTask(QStringLiteral("linked"));
    // Three kinds of text: the path of an existing file, an address with no scheme and a space in
    // it, and blanks only.
    for (const QString& text : {file, QStringLiteral("example.org/a b"), QStringLiteral("  ")}) {
        task->SetURL(text);
        Focus(task);
        view->CellClicked(RecordOf(task), TaskColumn::Hyperlink);
    }
    ASSERT_EQ(opened.size(), 2u) << "blank text is ignored";
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(file));
    // Parsed as it stands, text without a scheme would give a URL with no host. Finding the host
    // shows that the text was completed before it was opened.
    EXPECT_EQ(opened[1].host(), QStringLiteral("example.org"));
}

TEST_F(TaskGridTest, ResourceDropAssignsInTheTeamEditionOnly)
{
    ITMTask* task = AddTask(QStringLiteral("target"));
    ITMResource* resource;
    {
        TKernelBatch batch(&kernel);
        resource = kernel.ResourceManager()->NewResource();
        resource->SetName(QStringLiteral("Crew member"));
        kernel.ResourceManager()->NotifyAdded(resource);
    }
    // The provider supplies the resource being dragged, and the focused task is the target.
    // Together they form the pair that IsAssigned looks for at the end.
    ctrl()->SetResourceProvider([&] { return resource; });
    Focus(task);
    QMimeData other;
    other.setText(QStringLiteral("text"));
    QMimeData fromAssignments;
    fromAssignments.setData(TaskDropMime::AssignmentResourceType, QByteArray("1"));
    EXPECT_FALSE(ctrl()->DropResource(&other));
    EXPECT_FALSE(ctrl()->DropResource(&fromAssignments)) << "not in the full edition";
    // The edition changes on a controller that already exists, so DropResource has to consult it
    // on each drop.
    EditionScope crew(Edition::Crew);
    EXPECT_FALSE(ctrl()->DropResource(&other)) << "only drags from the assignment list";
    EXPECT_TRUE(ctrl()->DropResource(&fromAssignments));
    EXPECT_TRUE(kernel.AssignmentManager()->IsAssigned(task, resource));
}

// The done toggle by mouse writes the database file at once; Space waits.
TEST(TaskGridFile, TheDoneToggleByMouseSavesAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tasks.tvdb"));
    TScriptedPrompt prompt;
    TTMFacade kernel(&prompt);
    DatabaseFile::Status status;
    QString error;
    kernel.SetStream(DatabaseFile::Open(path, DatabaseFile::Access::ReadWrite, true, &status, &error));
    ASSERT_TRUE(kernel.Load(false)) << error.toStdString();
    {
        TKernelBatch batch(&kernel);
        for (const char* name : {"by mouse", "by key"}) {
            ITMTask* task = kernel.TaskManager()->NewTask();
            task->SetName(QString::fromLatin1(name));
            // Child(0) is used without a check, so a newly created database must already hold at
            // least one category.
            task->SetCategory(kernel.CategoryManager()->Root()->Child(0));
            kernel.TaskManager()->NotifyAdded(task);
        }
    }
    // Puts both tasks on disk as not done. Without this the lookups by name below would find
    // nothing, and a later change on disk could not be put down to the click.
    kernel.Save();
    TTaskListView view(&kernel, {});
    view.resize(900, 400);
    view.show();
    // The click positions come from cell rectangles, so the window has to be on screen and laid
    // out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    TableGrid* grid = view.Grid();

    // Loads the file into a second kernel opened read-only, so the answer shows what was written
    // and not what the first kernel holds in memory.
    auto doneOnDisk = [&](const char* name) {
        TTMFacade reread(&prompt);
        reread.SetStream(DatabaseFile::Open(path, DatabaseFile::Access::ReadOnly, false, &status, &error));
        EXPECT_TRUE(reread.Load(false));
        for (int i = 0; i < reread.TaskManager()->Count(); ++i) {
            if (reread.TaskManager()->GetTask(i)->GetName() == QLatin1String(name))
                return reread.TaskManager()->GetTask(i)->GetDone();
        }
        // A missing task must fail the test by itself, since the false returned here would
        // otherwise satisfy the checks that expect "not done".
        ADD_FAILURE() << name;
        return false;
    };

    // Record 0 is "by mouse" and record 1 is "by key", in the order they were created.
    const QModelIndex cell = grid->model()->indexOfRecord(0, grid->logicalOf(TaskColumn::Done));
    const QPoint centre = grid->view()->visualRect(cell).center();
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the view
    // around it.
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(kernel.TaskManager()->GetTask(0)->GetDone());
    EXPECT_TRUE(doneOnDisk("by mouse")) << "saved at once";
    EXPECT_EQ(view.Controller()->FocusedTaskIndex(), 0);

    // Beside the check box, in the same cell: the same toggle.
    const QPoint beside = grid->view()->visualRect(cell).topLeft() + QPoint(3, 3);
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, Qt::NoModifier, beside);
    EXPECT_FALSE(kernel.TaskManager()->GetTask(0)->GetDone());
    // Clearing the flag is written at once as well, just like setting it.
    EXPECT_FALSE(doneOnDisk("by mouse"));

    // Space acts on the focused task, and the click left the focus on record 0, so it is moved to
    // the second task first.
    view.Controller()->SetFocusedTaskIndex(1);
    grid->view()->setFocus();
    QTest::keyClick(grid->view(), Qt::Key_Space);
    EXPECT_TRUE(kernel.TaskManager()->GetTask(1)->GetDone());
    EXPECT_FALSE(doneOnDisk("by key")) << "Space does not save";
}

}  // namespace
