// The table grid widget offscreen: selection and focus kept by record id,
// the layout round trip, the header, footer and column menus, the Field
// Chooser, drag data, the keyboard and the levels.
#include "views/grid/GridTestSupport.h"

#include "views/grid/GridColumnMenu.h"
#include "views/grid/GridCustomizationDialog.h"
#include "views/grid/GridFooterMenu.h"
#include "views/grid/GridHeader.h"
#include "views/grid/GridHeaderMenu.h"
#include "views/grid/GridLevels.h"
#include "views/grid/GridMime.h"
#include "views/grid/TableGrid.h"

#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

using namespace gridtest;
using namespace synthetic;

namespace {

// Drives a table grid over a small in-memory task source and checks what the grid reports after a
// change. A fresh source with 40 tasks and a fresh grid are built for every test that uses the
// fixture. Such tests edit source.tasks directly and then announce the edit through the source,
// either between beginFullUpdate and endFullUpdate or with recordsInserted, recordsRemoved or
// recordChanged. A record number is just a position in source.tasks, so expectations are mostly
// written with ids, which RecordOf, Ids and FocusedId translate.
class TableGridTest : public ::testing::Test {
protected:
    // The default count gives the fixture the default constructor that TEST_F needs. The tasks are
    // in place before the grid gets its source, so no update has to be announced here.
    explicit TableGridTest(int count = 40)
    {
        source.tasks = MakeTasks(count);
        grid.setColumns(TaskColumns());
        grid.setDataSource(&source);
        grid.resize(900, 500);
    }

    // Scans the source in its current order, so the result holds until the next shuffle, insertion
    // or removal. Call it again after such a change. An id that is gone gives -1, which must not
    // be used as an index into source.tasks.
    int RecordOf(const QString& id) const
    {
        for (int record = 0; record < source.recordCount(); ++record) {
            if (source.recordId(record) == id)
                return record;
        }
        return -1;
    }

    // Sorts the ids as text, which takes both display order and selection order out of the
    // comparison. Expected lists must therefore be written in ascending order.
    QStringList Ids(const QList<int>& records) const
    {
        QStringList ids;
        for (int record : records)
            ids << source.recordId(record);
        ids.sort();
        return ids;
    }

    // With no focus the record is negative and the result is an empty string, so a comparison with
    // a real id fails in the test instead of reading outside the source.
    QString FocusedId() const
    {
        const int record = grid.focusedRecord();
        return record < 0 ? QString() : source.recordId(record);
    }

    // Declared before the grid on purpose: members are destroyed in reverse order, so the grid
    // goes first, while the source it points to still exists.
    TaskSource source;
    TableGrid grid;
};

// One way to arrange the rows, where the first entry of a list is the most significant. The name
// serves just to tell the cases apart in failure messages.
struct ArrangementCase {
    const char* name;
    std::vector<GridSortEntry> sort;
    std::vector<GridSortEntry> grouping;
};

// Runs from a flat unsorted list to two nested group levels. The focus and selection tests go
// through them all, because the place of a record's row, and whether it has a parent row, differs
// between them.
const ArrangementCase Arrangements[] = {
    {"source order", {}, {}},
    {"sorted", {{Name, Qt::DescendingOrder}}, {}},
    {"grouped and sorted", {{Priority, Qt::AscendingOrder}}, {{Category, Qt::AscendingOrder}}},
    {"two levels of groups", {}, {{Done, Qt::AscendingOrder}, {Priority, Qt::DescendingOrder}}},
};

// Reordering the source gives nearly all records new numbers, so a grid that remembered numbers or
// rows would end up with other tasks focused and selected.
TEST_F(TableGridTest, KeepsFocusAndSelectionByRecordIdWhileRecordsMoveAndVanish)
{
    for (const ArrangementCase& c : Arrangements) {
        // The previous round left 38 shuffled tasks with one priority altered. Refilling puts the
        // four chosen ids back before they are looked up.
        source.beginFullUpdate();
        source.tasks = MakeTasks(40);
        source.endFullUpdate();
        grid.setSort(c.sort);
        grid.setGrouping(c.grouping);
        grid.focusRecord(RecordOf(QStringLiteral("T000010")));
        grid.selectRecords({RecordOf(QStringLiteral("T000010")), RecordOf(QStringLiteral("T000011")),
            RecordOf(QStringLiteral("T000020")), RecordOf(QStringLiteral("T000030"))});

        source.beginFullUpdate();
        // The fixed seed makes a failure repeatable with the same standard library. Another
        // library may shuffle differently, but the checks below don't depend on the resulting
        // order.
        std::mt19937 random(7);
        std::shuffle(source.tasks.begin(), source.tasks.end(), random);
        // T000020 is selected and has to drop out of the selection. T000005 is neither selected
        // nor focused, so its removal must change nothing but the rows around it.
        std::erase_if(source.tasks, [](const Task& t) { return t.id == QLatin1String("T000020") || t.id == QLatin1String("T000005"); });
        // The record is looked up after the shuffle and the removal, as its earlier number may now
        // belong to another task. The new priority matters in the arrangements that sort or group
        // by it.
        source.tasks[static_cast<size_t>(RecordOf(QStringLiteral("T000011")))].priority = 1;  // moves within the order
        source.endFullUpdate();

        EXPECT_EQ(FocusedId(), QStringLiteral("T000010")) << c.name;
        // Four were selected and T000020 was erased, so three remain, wherever the shuffle put
        // them.
        EXPECT_EQ(Ids(grid.selectedRecords()),
            (QStringList{QStringLiteral("T000010"), QStringLiteral("T000011"), QStringLiteral("T000030")}))
            << c.name;
        // A record row lies under a group row when there is grouping and at the top level
        // otherwise. This catches a current index left on a group row at the top, or on a row from
        // an earlier arrangement.
        EXPECT_TRUE(grid.view()->currentIndex().parent().isValid() == !c.grouping.empty()) << c.name;
    }
}

TEST_F(TableGridTest, SortingGroupingAndFilteringKeepFocusAndSelectionOnTheSameRecords)
{
    const QStringList chosen{QStringLiteral("T000010"), QStringLiteral("T000011"), QStringLiteral("T000020"),
        QStringLiteral("T000030")};
    // The focus is on T000011, which is also one of the selected records, and is set once before
    // the loop. Each arrangement thus inherits what the one before it left, and a loss in any of
    // them shows in the later ones too.
    grid.focusRecord(RecordOf(QStringLiteral("T000011")));
    QList<int> records;
    for (const QString& id : chosen)
        records << RecordOf(id);
    grid.selectRecords(records);
    for (const ArrangementCase& c : Arrangements) {
        grid.setSort(c.sort);
        grid.setGrouping(c.grouping);
        EXPECT_EQ(FocusedId(), QStringLiteral("T000011")) << c.name;
        EXPECT_EQ(Ids(grid.selectedRecords()), chosen) << c.name;
    }
    // Records the filter hides leave the selection; the focus goes to the row
    // that took the place of its record.
    grid.setSort({{Id, Qt::AscendingOrder}});
    // Without groups and in ascending id order the neighbours are known: T000010, T000011,
    // T000012. That makes the row that inherits the focus predictable.
    grid.setGrouping({});
    grid.setRecordFilter([this](int record) {
        return source.recordId(record) != QLatin1String("T000011") && source.recordId(record) != QLatin1String("T000020");
    });
    // T000011 was in row 11, counted from 0. Once it is hidden, T000012 moves up into that row and
    // gets the focus, though it was not selected before and does not join the selection.
    EXPECT_EQ(FocusedId(), QStringLiteral("T000012"));
    EXPECT_EQ(Ids(grid.selectedRecords()), (QStringList{QStringLiteral("T000010"), QStringLiteral("T000030")}));
}

TEST_F(TableGridTest, FocusMovesToTheRowInItsPlaceWhenTheFocusedRecordVanishes)
{
    // The ascending order decides the expected result: the row below T000012 holds T000013, and
    // that row moves up when T000012 is erased.
    grid.setSort({{Id, Qt::AscendingOrder}});
    grid.focusRecord(RecordOf(QStringLiteral("T000012")));
    source.beginFullUpdate();
    std::erase_if(source.tasks, [](const Task& t) { return t.id == QLatin1String("T000012"); });
    source.endFullUpdate();
    EXPECT_EQ(FocusedId(), QStringLiteral("T000013"));
}

TEST_F(TableGridTest, KeepsSelectionWhenRecordsAreInsertedOrRemovedAroundIt)
{
    // The descending display runs against the order of the source, so a record number can't be
    // mistaken for a row number in what follows.
    grid.setSort({{Id, Qt::DescendingOrder}});
    grid.focusRecord(RecordOf(QStringLiteral("T000003")));
    grid.selectRecords({RecordOf(QStringLiteral("T000003")), RecordOf(QStringLiteral("T000004"))});

    // Inserting at the front raises all existing record numbers by one: T000003 goes from 3 to 4
    // and T000004 from 4 to 5. The data changes first and the notice follows, with the first new
    // record and the count.
    source.tasks.insert(source.tasks.begin(), MakeTask("T000000a", "Inserted", 1, "Home"));
    source.recordsInserted(0, 1);
    EXPECT_EQ(FocusedId(), QStringLiteral("T000003"));
    EXPECT_EQ(Ids(grid.selectedRecords()), (QStringList{QStringLiteral("T000003"), QStringLiteral("T000004")}));

    // The erased range is half open, positions 1 to 4, which matches first record 1 and count 4 in
    // the notice. Position 0 holds the inserted task and stays.
    source.tasks.erase(source.tasks.begin() + 1, source.tasks.begin() + 5);  // T000000 … T000003
    source.recordsRemoved(1, 4);
    EXPECT_EQ(Ids(grid.selectedRecords()), (QStringList{QStringLiteral("T000004")}));
    // 40 tasks, plus the inserted one, minus the four removed.
    EXPECT_EQ(grid.model()->rowCount(), 37);
}

TEST_F(TableGridTest, ARecordThatMovesOrLeavesKeepsTheOthersFocusAndSelection)
{
    // The second key orders records of equal priority by name, so the rows don't depend on how
    // ties would otherwise fall.
    grid.setSort({{Priority, Qt::AscendingOrder}, {Name, Qt::AscendingOrder}});
    // The row index lists record numbers in display order. The first one has the lowest priority
    // and so has the longest way to go when it moves to the end; the one in row 5 is the
    // bystander.
    const int moving = grid.model()->rowIndex().records().front();
    const int other = grid.model()->rowIndex().records()[5];
    grid.focusRecord(moving);
    grid.selectRecords({moving, other});
    // The value 9 has to put the record behind all the others, and the filter set later uses the
    // same value as its limit.
    source.tasks[static_cast<size_t>(moving)].priority = 9;
    source.recordChanged(moving);
    EXPECT_EQ(grid.model()->rowIndex().records().back(), moving);
    EXPECT_EQ(grid.focusedRecord(), moving);
    EXPECT_EQ(Ids(grid.selectedRecords()), Ids({moving, other}));
    // Filtered out, it takes only its own row away.
    grid.setRecordFilter([&](int record) { return source.tasks[static_cast<size_t>(record)].priority < 9; });
    // The focus and the selection go to the other record, since the filter has just taken the
    // moving one out of view.
    grid.focusRecord(other, false);
    grid.selectRecords({other});
    // Both records change but just one is announced. The other one now fails the filter too, yet
    // the grid must leave it in place, focused and selected, until its own notice arrives. The
    // announced record has priority 0 and comes back into view.
    source.tasks[static_cast<size_t>(other)].priority = 9;
    source.tasks[static_cast<size_t>(moving)].priority = 0;
    source.recordChanged(moving);
    EXPECT_GE(grid.model()->rowIndex().positionOf(moving), 0) << "filtered in again";
    EXPECT_EQ(grid.focusedRecord(), other);
    EXPECT_EQ(Ids(grid.selectedRecords()), Ids({other}));
    // Now the other record is evaluated as well: 9 is not below 9, so it loses its row and the
    // selection becomes empty.
    source.recordChanged(other);
    EXPECT_EQ(grid.model()->rowIndex().positionOf(other), -1);
    EXPECT_TRUE(grid.selectedRecords().isEmpty());
}

TEST_F(TableGridTest, APreviewRowFollowsItsNote)
{
    // Record 0 starts with one line and record 1 with none. The two heights measured from them are
    // the yardsticks for the rest of the test.
    source.tasks[0].note = QStringLiteral("One line");
    source.tasks[1].note.clear();
    grid.setPreviewColumn(Note);
    grid.setPreviewMode(GridPreviewMode::Automatic);
    grid.show();
    // Showing the grid and handling the pending events lets the view lay out its rows before their
    // rectangles are read.
    QCoreApplication::processEvents();
    // Looks the index up anew at each call, because a model index must not be kept across updates
    // of the model.
    auto height = [&](int record) { return grid.view()->visualRect(grid.model()->indexOfRecord(record)).height(); };
    const int oneLine = height(0);
    EXPECT_LT(height(1), oneLine) << "no note, no preview";
    source.tasks[0].note = QStringLiteral("One\nTwo\nThree");
    source.recordChanged(0);
    const int threeLines = height(0);
    EXPECT_GT(threeLines, oneLine) << "the note grew";
    source.tasks[1].note = QStringLiteral("Now one");
    source.recordChanged(1);
    EXPECT_EQ(height(1), oneLine);
    EXPECT_EQ(height(0), threeLines) << "kept while its note stays";
    // After the swap record 0 has the one-line note and record 1 the three-line note. Heights kept
    // by record number would come out the wrong way round.
    source.beginFullUpdate();
    std::swap(source.tasks[0], source.tasks[1]);
    source.endFullUpdate();
    QCoreApplication::processEvents();
    EXPECT_EQ(height(0), oneLine) << "a full update measures the records again";
    EXPECT_EQ(height(1), threeLines);
}

TEST_F(TableGridTest, TheLayoutRoundTripsAndSkipsColumnsTheGridNoLongerHas)
{
    grid.moveColumn(Name, 0);
    grid.setColumnVisible(Link, false);
    grid.setColumnWidth(Estimate, 133);
    grid.setColumnWidth(Link, 171);  // hidden, keeps its width
    // Both columns start as ascending group levels. Sorting by Done below then turns the direction
    // of its group level and adds no sort entry, since Done is already grouped.
    grid.groupBy(Category);
    grid.groupBy(Done);
    grid.sortBy(Done, Qt::DescendingOrder);
    grid.sortBy(Priority, Qt::DescendingOrder);
    // The last argument adds Id behind Priority; without it the column would replace the present
    // sort.
    grid.sortBy(Id, Qt::AscendingOrder, true);
    const GridLayoutState state = grid.layoutState();
    ASSERT_EQ(state.columns.size(), TaskColumns().size());
    EXPECT_EQ(state.columns[0], (GridLayoutState::Column{QStringLiteral("colName"), true, 220, -1}));
    // The stored list covers grouped and sorted columns alike: Category and Done, then Priority
    // and Id.
    EXPECT_EQ(state.sorts.size(), 4u);

    // Five other tasks are enough, as the layout concerns columns and not records. The source is
    // declared before the grids that use it and so outlives them.
    TaskSource otherSource;
    otherSource.tasks = MakeTasks(5);
    TableGrid other;
    other.setColumns(TaskColumns());
    other.setDataSource(&otherSource);
    other.applyLayoutState(state);
    // Reading the layout back must give an equal state. The checks after it look at the grid
    // itself, which a state that was merely stored and returned would not satisfy.
    EXPECT_EQ(other.layoutState(), state);
    EXPECT_EQ(other.grouping(), (std::vector<GridSortEntry>{{Category, Qt::AscendingOrder}, {Done, Qt::DescendingOrder}}));
    EXPECT_EQ(other.sort(), (std::vector<GridSortEntry>{{Priority, Qt::DescendingOrder}, {Id, Qt::AscendingOrder}}));
    EXPECT_FALSE(other.isColumnVisible(Link));
    EXPECT_EQ(other.columnWidth(Link), 171);

    // A stored column that is gone: the others keep their places and sorts.
    GridLayoutState stale = state;
    // A sort entry names its column by position in the stored column list. The extra column at the
    // front moves the others along by one, so all positions are raised: a sort on column 3 becomes
    // one on column 4.
    stale.columns.insert(stale.columns.begin(), {QStringLiteral("colRemoved"), true, 50, 0});
    for (GridLayoutState::Sort& sort : stale.sorts)
        ++sort.position;
    // This entry points at position 0, the column the grid doesn't have, and has to be dropped
    // together with it.
    stale.sorts.push_back({0, Qt::DescendingOrder});
    TableGrid third;
    third.setColumns(TaskColumns());
    third.setDataSource(&otherSource);
    third.applyLayoutState(stale);
    // Equality with the first state shows that the positions were counted back to the grid's own
    // columns, and that neither the unknown column nor its sort left a trace.
    EXPECT_EQ(third.layoutState(), state);
}

TEST_F(TableGridTest, HeaderMenuItemsShowTheColumnsStateAndDoWhatTheySay)
{
    grid.show();
    grid.sortBy(Priority, Qt::DescendingOrder);
    {
        // The inner scope ends this menu before the steps change the grid. The sort set above
        // already has to show in it, as the menu is built afterwards.
        GridHeaderMenu menu(&grid, Priority);
        EXPECT_TRUE(menu.action(QStringLiteral("Sort Descending"))->isChecked());
        EXPECT_FALSE(menu.action(QStringLiteral("Sort Ascending"))->isChecked());
        EXPECT_TRUE(menu.action(QStringLiteral("Clear Sorting"))->isEnabled());
        EXPECT_TRUE(menu.action(QStringLiteral("Group By This Field"))->isEnabled());
        EXPECT_FALSE(menu.action(QStringLiteral("Remove from grouping"))->isEnabled());
        EXPECT_TRUE(menu.action(QStringLiteral("Align Center"))->isChecked());
        EXPECT_TRUE(menu.action(QStringLiteral("Footer"))->isChecked());
        for (const char* caption : {"Group By Box", "Alignment", "Align Left", "Align Right", "Remove This Column",
                 "Field Chooser", "Best Fit", "Best Fit (all columns)", "Group Footers"})
            EXPECT_NE(menu.action(QString::fromLatin1(caption)), nullptr) << caption;
    }
    struct Step {
        const char* caption;
        int column;
        // Evaluated after the action was triggered; it asks the grid and not the menu whether the
        // command took effect.
        std::function<bool()> done;
    };
    // The steps share one grid, so their order counts. Clearing the sort needs the sort made
    // before it, and removing the grouping needs the Category groups. The row count is that of the
    // top level: 5 group rows while grouped, all 40 records after that.
    const Step steps[] = {
        {"Sort Ascending", Name, [&] { return grid.sort() == std::vector<GridSortEntry>{{Name, Qt::AscendingOrder}}; }},
        {"Clear Sorting", Name, [&] { return grid.sort().empty(); }},
        {"Group By This Field", Category, [&] { return grid.groupIndexOf(Category) == 0 && grid.model()->rowCount() == 5; }},
        {"Remove from grouping", Category, [&] { return grid.grouping().empty() && grid.model()->rowCount() == 40; }},
        {"Align Right", Name, [&] { return (grid.column(Name)->alignment & Qt::AlignHorizontal_Mask) == Qt::AlignRight; }},
        {"Remove This Column", Status, [&] { return !grid.isColumnVisible(Status); }},
        {"Best Fit", Id, [&] { return grid.columnWidth(Id) < 90 && grid.columnWidth(Id) > 20; }},
        {"Group By Box", Id, [&] { return grid.isGroupByBoxVisible(); }},
        {"Footer", Id, [&] { return !grid.isFooterVisible(); }},
        {"Group Footers", Id, [&] { return !grid.groupSummariesVisible(); }},
        {"Field Chooser", Id, [&] { return grid.isFieldChooserVisible(); }},
    };
    for (const Step& step : steps) {
        // A new menu for each step reads the state the earlier steps left, for example that
        // Category is grouped and can be removed from the grouping.
        GridHeaderMenu menu(&grid, step.column);
        QAction* action = menu.action(QString::fromLatin1(step.caption));
        // Ends the test at a missing caption, since the next line uses the pointer.
        ASSERT_NE(action, nullptr) << step.caption;
        action->trigger();
        EXPECT_TRUE(step.done()) << step.caption;
    }
    // The last step opened the Field Chooser, which is a window of its own.
    grid.fieldChooser()->close();
}

TEST_F(TableGridTest, TheLastVisibleColumnCannotBeRemoved)
{
    // Name is visible from the start and stays so, which means the grid has at least one visible
    // column at all times during the loop.
    for (const GridColumn& c : TaskColumns())
        grid.setColumnVisible(c.id, c.id == Name);
    GridHeaderMenu menu(&grid, Name);
    EXPECT_FALSE(menu.action(QStringLiteral("Remove This Column"))->isEnabled());
}

TEST_F(TableGridTest, FooterMenuOffersTheSummariesThatFitTheValues)
{
    struct Case {
        int column;
        // The flag sum also stands for Average and the flag min for Max, because these pairs need
        // the same of a value: that it can be added up, or that it can be ordered.
        bool sum, min, count;
    };
    // Numbers allow everything. Texts and dates have a smallest and a largest value but no total,
    // and a check column can just be counted.
    for (const Case& c : {Case{Name, false, true, true}, Case{Estimate, true, true, true}, Case{Due, false, true, true},
             Case{Done, false, false, true}}) {
        GridFooterMenu menu(&grid, c.column);
        EXPECT_EQ(menu.action(GridSummaryKind::Sum)->isEnabled(), c.sum) << c.column;
        EXPECT_EQ(menu.action(GridSummaryKind::Average)->isEnabled(), c.sum) << c.column;
        EXPECT_EQ(menu.action(GridSummaryKind::Max)->isEnabled(), c.min) << c.column;
        EXPECT_EQ(menu.action(GridSummaryKind::Count)->isEnabled(), c.count) << c.column;
        EXPECT_TRUE(menu.action(GridSummaryKind::None)->isChecked());
    }
    GridFooterMenu menu(&grid, Estimate);
    menu.action(GridSummaryKind::Sum)->trigger();
    EXPECT_EQ(grid.footerSummary(Estimate), GridSummaryKind::Sum);
    // Built after the change, to show that a new menu takes its check mark from the grid.
    GridFooterMenu again(&grid, Estimate);
    EXPECT_TRUE(again.action(GridSummaryKind::Sum)->isChecked());
    again.action(GridSummaryKind::None)->trigger();
    EXPECT_EQ(grid.footerSummary(Estimate), GridSummaryKind::None);
}

TEST_F(TableGridTest, ColumnSubmenuIsRebuiltAtEachPopupWithTheColumnsThatMayBeCustomised)
{
    // The copy is changed and set again as a whole. Before any column is moved, the logical index
    // of a column is also its place in this list.
    std::vector<GridColumn> columns = TaskColumns();
    columns[static_cast<size_t>(grid.logicalOf(Link))].hiddenFromCustomization = true;
    grid.setColumns(columns);
    QMenu menu;
    GridColumnMenu columnMenu(&menu, &grid);
    // Called directly, so the entries can be examined without popping the menu up.
    columnMenu.rebuild();
    QStringList captions;
    for (QAction* action : menu.actions())
        captions << action->text();
    EXPECT_EQ(captions.size(), static_cast<qsizetype>(columns.size()) - 1);
    EXPECT_FALSE(captions.contains(QStringLiteral("Hyperlink")));
    EXPECT_EQ(captions.first(), QStringLiteral("ID"));
    EXPECT_FALSE(menu.actions().last()->isChecked());  // the Note column, hidden

    // Triggering an entry flips the column's visibility, so Name, which was shown, becomes hidden.
    menu.actions()[2]->trigger();  // Name
    EXPECT_FALSE(grid.isColumnVisible(Name));
    // The entries follow the visual order. With Priority in front the menu starts Priority, ID,
    // Done, Name, which moves Name from entry 2 to entry 3.
    grid.moveColumn(Priority, 0);
    columnMenu.rebuild();
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Priority"));
    EXPECT_FALSE(menu.actions()[3]->isChecked());  // Name, after ID and Done
}

TEST_F(TableGridTest, ClickingHeadersSortsOneColumnAndCtrlClickAddsColumns)
{
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    GridHeader* header = grid.header();
    auto click = [&](int columnId, Qt::KeyboardModifiers modifiers = {}) {
        const int logical = grid.logicalOf(columnId);
        // The middle of the section keeps the press away from its edges, where a header starts a
        // resize instead of a click.
        const QPoint at(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2, header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, modifiers, at);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, modifiers, at, 10);
    };
    // Counting the clicks tells a click that never reached the header from one that sorted
    // wrongly.
    int clicks = 0;
    QObject::connect(header, &QHeaderView::sectionClicked, [&] { ++clicks; });
    click(Priority);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grid.sort(), (std::vector<GridSortEntry>{{Priority, Qt::AscendingOrder}}));
    click(Priority);
    EXPECT_EQ(grid.sort(), (std::vector<GridSortEntry>{{Priority, Qt::DescendingOrder}}));
    // With Ctrl the column goes behind the existing sort and Priority keeps its descending
    // direction. The plain click on ID further down replaces both entries.
    click(Name, Qt::ControlModifier);
    EXPECT_EQ(grid.sort(), (std::vector<GridSortEntry>{{Priority, Qt::DescendingOrder}, {Name, Qt::AscendingOrder}}));
    EXPECT_EQ(header->sortIndicators().size(), 2);
    // The indicators are keyed by logical index. A missing key would give the default value,
    // Ascending, so comparing with Descending also proves that the entry exists.
    EXPECT_EQ(header->sortIndicators().value(grid.logicalOf(Priority)), Qt::DescendingOrder);
    click(Id);
    EXPECT_EQ(grid.sort(), (std::vector<GridSortEntry>{{Id, Qt::AscendingOrder}}));
}

TEST_F(TableGridTest, BestFitLeavesRoomForTheSortDirectionOnEveryColumn)
{
    // The style leaves the direction out of a section too narrow for it, and any
    // column may be one of the sorted ones: the room is that of a stock header
    // that shows its indicator.
    QHeaderView stock(Qt::Horizontal);
    // Sharing the model gives both headers the same captions, which leaves the room for the
    // indicator as the thing compared.
    stock.setModel(grid.header()->model());
    stock.setSortIndicatorShown(true);
    for (int columnId : {Priority, Name}) {
        const int logical = grid.logicalOf(columnId);
        grid.bestFit(columnId);
        // At least, not exactly: the cells of a column may need more width than its caption.
        // Neither column is sorted here, so the room must be kept in advance.
        EXPECT_GE(grid.header()->sectionSize(logical), stock.sectionSizeHint(logical)) << columnId;
    }
}

TEST_F(TableGridTest, DraggedRowsCarryTheirRecordIdsAndTheOwnersExtraData)
{
    // Descending order makes display order differ from record order: T000007 comes before T000002,
    // though its record number is higher.
    grid.setSort({{Id, Qt::DescendingOrder}});
    grid.setDragDataHook([this](const QList<int>& records, QMimeData* data) {
        data->setText(QStringLiteral("%1 tasks").arg(records.size()));
    });
    grid.selectRecords({RecordOf(QStringLiteral("T000002")), RecordOf(QStringLiteral("T000007"))});
    // The caller owns the object that mimeData returns. However many cells of a row are among the
    // indexes, its id must appear once in the data.
    const std::unique_ptr<QMimeData> data(grid.model()->mimeData(grid.view()->selectionModel()->selectedIndexes()));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(GridMime::DecodeRecordIds(data->data(QString(GridMime::RecordIdsType))),
        (QStringList{QStringLiteral("T000007"), QStringLiteral("T000002")}));  // in display order
    EXPECT_EQ(data->text(), QStringLiteral("2 tasks"));
}

TEST_F(TableGridTest, TypingSearchesTheFocusedColumnAndSpaceTogglesACheckColumn)
{
    grid.show();
    grid.setSort({{Id, Qt::AscendingOrder}});
    grid.focusRecord(RecordOf(QStringLiteral("T000000")));
    // The search runs in the column of the current index, so the focus has to be on a cell of Name
    // and not just on the record.
    grid.view()->setCurrentIndex(grid.model()->indexOfRecord(RecordOf(QStringLiteral("T000000")), grid.logicalOf(Name)));
    QTest::keyClicks(grid.view(), QStringLiteral("fix"));
    EXPECT_EQ(FocusedId(), QStringLiteral("T000004"));  // "Fix roof 4"... the first Fix after the focus
    // Typed right after the first part, this extends the search text to "fix budget". The space
    // belongs to the text here and must not act as a key of its own.
    QTest::keyClicks(grid.view(), QStringLiteral(" budget"));
    EXPECT_TRUE(grid.model()->cellText(grid.focusedRecord(), grid.logicalOf(Name)).startsWith(QStringLiteral("Fix budget")));

    // Without the pause the next Space would still count as search text and the check box would
    // not change.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);  // the search is over
    const int record = RecordOf(QStringLiteral("T000001"));
    grid.view()->setCurrentIndex(grid.model()->indexOfRecord(record, grid.logicalOf(Done)));
    const bool before = source.tasks[static_cast<size_t>(record)].done;
    QTest::keyClick(grid.view(), Qt::Key_Space);
    EXPECT_NE(source.tasks[static_cast<size_t>(record)].done, before);

    bool hooked = false;
    // The hook notes whether it saw Space and returns the same value, where true means the key has
    // been dealt with.
    grid.setKeyHook([&](QKeyEvent* event) { return hooked = event->key() == Qt::Key_Space; });
    QTest::keyClick(grid.view(), Qt::Key_Space);
    EXPECT_TRUE(hooked);
    // The first Space already changed the value. A second change would bring it back to what it
    // was before, so a value that still differs proves that the grid did not act.
    EXPECT_NE(source.tasks[static_cast<size_t>(record)].done, before) << "the hook took the key";
}

TEST_F(TableGridTest, FieldChooserShowsHidesAndMovesColumnsFromTheKeyboard)
{
    grid.showFieldChooser();
    GridCustomizationDialog* chooser = grid.fieldChooser();
    // Key events go to the widget with the focus, and a widget has that just in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(chooser));
    QListWidget* list = chooser->list();
    EXPECT_EQ(list->count(), static_cast<int>(TaskColumns().size()));
    list->setFocus();
    list->setCurrentRow(2);  // Name
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_FALSE(grid.isColumnVisible(Name));
    // Finds a button by its accessible name and presses it from the keyboard. The focus leaves the
    // list, but the list's current row stays and decides which column moves.
    auto press = [&](const char* accessibleName) {
        for (QPushButton* button : chooser->findChildren<QPushButton*>()) {
            if (button->accessibleName() == QLatin1String(accessibleName)) {
                button->setFocus();
                QTest::keyClick(button, Qt::Key_Space);
                return;
            }
        }
        ADD_FAILURE() << "no button " << accessibleName;
    };
    // Name is hidden by now and still has a place among the columns: it goes from 2 to 3, and two
    // steps up then take it to 1.
    press("Move column down");
    EXPECT_EQ(grid.visualPosition(Name), 3);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Name"));
    press("Move column up");
    press("Move column up");
    EXPECT_EQ(grid.visualPosition(Name), 1);
    grid.setColumnVisible(Name, true);  // from elsewhere: the list follows
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
    chooser->close();
}

TEST(GridLevelsTest, SwitchesBetweenGridsByTabOrByTheOwner)
{
    GridLevels levels;
    auto* tasks = new TableGrid;
    auto* people = new TableGrid;
    levels.addLevel(QStringLiteral("Tasks"), tasks);
    levels.addLevel(QStringLiteral("Resources"), people);
    QList<int> changes;
    // Connected after both levels were added, so the list holds just the switches made below.
    QObject::connect(&levels, &GridLevels::activeLevelChanged, [&](int index) { changes << index; });
    EXPECT_EQ(levels.activeGrid(), tasks);
    levels.tabBar()->setCurrentIndex(1);
    EXPECT_EQ(levels.activeGrid(), people);
    levels.setActiveLevel(0);
    EXPECT_EQ(levels.tabBar()->currentIndex(), 0);
    // One entry per switch, whether it came from the tab bar or from the owner. Moving the tab
    // along with the level must not report the change a second time.
    EXPECT_EQ(changes, (QList<int>{1, 0}));
    levels.setTabsVisible(false);
    EXPECT_FALSE(levels.tabsVisible());
}

}  // namespace
