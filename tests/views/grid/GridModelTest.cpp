// The grid's model and proxy on a synthetic source: sorting through the
// compare hook, grouping and group summaries, footer summaries, the record
// filter, and Qt's model tester through a table of operations.
#include "views/grid/GridTestSupport.h"
#include "views/grid/GridValueText.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <numeric>

using namespace gridtest;
using namespace synthetic;

namespace {

// The model is tested here over a small in-memory source whose tasks the tests change directly.
// The fixture links eight tasks, the columns and the model; a test then sets sort, grouping or
// filter, calls refresh() and compares record numbers, captions or signals with fixed results.
// After editing a task, a test must tell the source, through recordChanged() or the full update
// pair, since the model cannot see a plain assignment. The last test builds its own source and
// model and runs a chain of operations under Qt's model tester.
class GridModelTest : public ::testing::Test {
protected:
    GridModelTest()
    {
        source.tasks = EightTasks();
        model.setColumns(TaskColumns());
        model.setSource(&source);
    }

    // Sort and grouping are both replaced before one refresh, so leaving out the second argument
    // also removes an earlier grouping.
    void Apply(std::vector<GridSortEntry> sort, std::vector<GridSortEntry> grouping = {})
    {
        model.setSort(std::move(sort));
        model.setGrouping(std::move(grouping));
        model.refresh();
    }

    // Reads column 0 of the rows directly under the parent; for group rows that text is the
    // caption. Deeper levels need a further call with the group's index.
    QStringList RowTexts(const QModelIndex& parent = {})
    {
        QStringList texts;
        for (int row = 0; row < model.rowCount(parent); ++row)
            texts << model.index(row, 0, parent).data().toString();
        return texts;
    }

    // Declared before the model, so it is destroyed after it; the model holds a pointer to it.
    TaskSource source;
    GridModel model;
};

struct SortCase {
    // Shown with a failure, to tell the cases of one table apart.
    const char* name;
    std::vector<GridSortEntry> sort;
    const char* expected;
};

TEST_F(GridModelTest, SortsByColumnsThroughTheCompareHookKeepingEqualRecordsInSourceOrder)
{
    // The priorities fall into four sets: d h, a c f, b e and g. Descending order reverses the
    // sets but not the records in them, giving "g b e a c f d h". Only the case with names
    // descending as second key turns the sets around inside as well.
    const SortCase cases[] = {
        {"unsorted", {}, "a b c d e f g h"},
        {"priority keeps source order among equals", {{Priority, Qt::AscendingOrder}}, "d h a c f b e g"},
        {"descending keeps source order among equals too", {{Priority, Qt::DescendingOrder}}, "g b e a c f d h"},
        {"names without regard to case", {{Name, Qt::AscendingOrder}}, "a b c d e f g h"},
        {"two columns", {{Priority, Qt::DescendingOrder}, {Name, Qt::DescendingOrder}}, "g e b f c a h d"},
        {"category in tree order, not by name", {{Category, Qt::AscendingOrder}}, "b f d a e c h g"},
        {"tree order, then name descending", {{Category, Qt::AscendingOrder}, {Name, Qt::DescendingOrder}}, "f b d e a h c g"},
        {"no due date first", {{Due, Qt::AscendingOrder}}, "c h d b g e a f"},
    };
    // Through the source's sort keys, and through compare() at each comparison.
    for (const bool keys : {true, false}) {
        // Both ways of comparing must lead to the same expected order, so the whole table runs
        // once for each.
        source.givesSortKeys = keys;
        for (const SortCase& c : cases) {
            Apply(c.sort);
            EXPECT_EQ(ShownIds(model).join(QLatin1Char(' ')), QString::fromLatin1(c.expected))
                << c.name << (keys ? " (sort keys)" : " (compare)");
        }
    }
}

TEST_F(GridModelTest, SortsTextsAsTheValueComparisonDoes)
{
    // Case, accents, shared prefixes, prefixes of each other, empty and no
    // text, repeated often enough that the texts are sorted in runs.
    const QStringList names{QStringLiteral("alpha"), QStringLiteral("Alpha"), QStringLiteral("ALPHA beta"),
        QStringLiteral("alp"), QString(), QStringLiteral(""), QStringLiteral("\u00c9t\u00e9"),
        QStringLiteral("\u00e9T\u00c9 2"), QStringLiteral("Zeta"), QStringLiteral("zeta 10"), QStringLiteral("zeta 9"),
        QStringLiteral("\u0394elta"), QStringLiteral("\u03b4elta"), QStringLiteral("Stra\u00dfe"),
        QStringLiteral("strasse"), QStringLiteral("a\U0001F600"), QStringLiteral("a\u00ff"), QStringLiteral("a\u0100")};
    source.tasks = MakeTasks(200);
    // The step 7 has no factor in common with the 18 names, so all of them are used, each 11 or 12
    // times in 200 tasks, and equal names lie 18 records apart.
    for (size_t i = 0; i < source.tasks.size(); ++i)
        source.tasks[i].name = names[static_cast<qsizetype>((i * 7) % static_cast<size_t>(names.size()))];
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        std::vector<int> expected(source.tasks.size());
        std::iota(expected.begin(), expected.end(), 0);
        // The expected order comes from a plain stable sort with compareValues(). Descending tests
        // for a result above 0 and does not reverse the list, so equal names keep source order in
        // both directions.
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            const int result = GridDataSource::compareValues(source.value(a, Name), source.value(b, Name));
            return order == Qt::AscendingOrder ? result < 0 : result > 0;
        });
        Apply({{Name, order}});
        // Record numbers are compared and not texts, so two records with equal names in the wrong
        // order fail as well.
        EXPECT_EQ(model.rowIndex().records(), expected) << (order == Qt::AscendingOrder ? "ascending" : "descending");
    }
}

TEST_F(GridModelTest, GroupsUnderCaptionValueRowsWithSummaries)
{
    // The order of this list is the order in the caption: the sum comes before the count.
    model.setGroupSummaries({{Estimate, GridSummaryKind::Sum}, {Id, GridSummaryKind::Count}});
    Apply({{Name, Qt::AscendingOrder}}, {{Category, Qt::AscendingOrder}});
    EXPECT_EQ(RowTexts(), (QStringList{QStringLiteral("Category: Work  (Sum: 4, Count: 2)"),
                              QStringLiteral("Category: Work/Reports  (Sum: 4, Count: 1)"),
                              QStringLiteral("Category: Home  (Sum: 4, Count: 2)"),
                              QStringLiteral("Category: Errands  (Sum: 2.5, Count: 2)"),
                              QStringLiteral("Category: Archive  (Sum: 0, Count: 1)")}));
    // Work holds only its own two records; the one in Work/Reports has a group of its own, as its
    // count of 1 shows.
    const QModelIndex work = model.index(0, 0);
    ASSERT_EQ(model.rowCount(work), 2);
    EXPECT_EQ(model.recordAt(model.index(0, 0, work)), 1);  // bravo before foxtrot
    EXPECT_EQ(model.recordAt(model.index(1, 0, work)), 5);
    // A group row stands for no record, which the model reports as -1.
    EXPECT_EQ(model.recordAt(work), -1);
    // Asked from column 2, the parent must still be the group's index in column 0, as Qt's models
    // expect.
    EXPECT_EQ(model.parent(model.index(1, 2, work)), work);

    // The caption changes without a refresh, so this switch concerns the text and not the rows.
    model.setGroupSummariesShown(false);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Category: Work"));
}

TEST_F(GridModelTest, GroupsByDayWhenTheCompareHookSaysSoWithUndatedRecordsFirst)
{
    Apply({{Name, Qt::AscendingOrder}}, {{Due, Qt::AscendingOrder}});
    // Eight records make only four groups, since times on the same day fall together.
    ASSERT_EQ(model.rowCount(), 4);  // none, 1st, 2nd, 3rd of December
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 2);
    // Undated records have an empty value, so nothing follows the colon.
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Due Date&Time: "));
    const QModelIndex first = model.index(1, 0);
    ASSERT_EQ(model.rowCount(first), 2);
    // The grouping column does not order records inside its group. By time delta would come first;
    // by name it is bravo.
    EXPECT_EQ(model.recordAt(model.index(0, 0, first)), 1);  // bravo 17:00 before delta 08:00: by name
    EXPECT_EQ(model.recordAt(model.index(1, 0, first)), 3);
}

TEST_F(GridModelTest, NestsGroupsAndKeepsTheDisplayHookForGroupRows)
{
    // Returning nullopt falls back to the model's own text, which is why the inner groups still
    // read "Priority: 0". A returned text replaces the whole caption, column title included.
    model.setDisplayTextHook([](const GridCellContext& cell) -> std::optional<QString> {
        if (cell.groupRow && cell.column->id == Done)
            return cell.value.toBool() ? QStringLiteral("Finished") : QStringLiteral("To do");
        return std::nullopt;
    });
    // Descending puts true before false, so the finished tasks lead.
    Apply({}, {{Done, Qt::DescendingOrder}, {Priority, Qt::AscendingOrder}});
    EXPECT_EQ(RowTexts(), (QStringList{QStringLiteral("Finished"), QStringLiteral("To do")}));
    const QModelIndex finished = model.index(0, 0);
    EXPECT_EQ(RowTexts(finished), (QStringList{QStringLiteral("Priority: 0"), QStringLiteral("Priority: 5")}));
    const QModelIndex todo = model.index(1, 0);
    EXPECT_EQ(RowTexts(todo),
        (QStringList{QStringLiteral("Priority: 0"), QStringLiteral("Priority: 2"), QStringLiteral("Priority: 4")}));
    const QModelIndex two = model.index(1, 0, todo);
    // These are a, c and f, the three open tasks of priority 2.
    EXPECT_EQ(model.rowCount(two), 3);
    EXPECT_EQ(model.parent(model.index(2, 0, two)), two);
    EXPECT_EQ(model.parent(two), todo);
}

struct FooterCase {
    int column;
    GridSummaryKind kind;
    const char* expected;
};

TEST_F(GridModelTest, FooterSummariesOverTheRecordsThatPassTheFilter)
{
    // The average is 14.5 / 8 = 1.8125, shown with two decimals. Several cases use the same column
    // in turn, and each new kind replaces the one before.
    const FooterCase all[] = {
        {Estimate, GridSummaryKind::Sum, "Sum: 14.5"},
        {Estimate, GridSummaryKind::Average, "Avg: 1.81"},
        {Estimate, GridSummaryKind::Min, "Min: 0"},
        {Estimate, GridSummaryKind::Max, "Max: 4"},
        {Name, GridSummaryKind::Count, "Count: 8"},
        {Name, GridSummaryKind::Max, "Max: hotel"},
        {Due, GridSummaryKind::Min, "Min: 12/1/26 8:00 AM"},  // Null dates skipped
        {Priority, GridSummaryKind::None, ""},
    };
    for (const FooterCase& c : all) {
        model.setFooterSummary(c.column, c.kind);
        EXPECT_EQ(model.footerText(c.column), QString::fromUtf8(c.expected)) << c.expected;
    }
    // Home has the two records a and e. The filter works on the rows only from the refresh on, and
    // the footer then counts just those that passed.
    model.setRecordFilter([this](int record) { return source.tasks[static_cast<size_t>(record)].category == QLatin1String("Home"); });
    model.refresh();
    model.setFooterSummary(Estimate, GridSummaryKind::Sum);
    model.setFooterSummary(Name, GridSummaryKind::Count);
    EXPECT_EQ(model.footerText(Estimate), QStringLiteral("Sum: 4"));
    EXPECT_EQ(model.footerText(Name), QStringLiteral("Count: 2"));

    // Only sums get their own text here; the count has to keep the standard one, which the last
    // line checks.
    model.setSummaryTextHook([](const GridSummaryContext& summary) -> std::optional<QString> {
        if (summary.kind == GridSummaryKind::Sum)
            return QStringLiteral("%1 h").arg(summary.value.toDouble());
        return std::nullopt;
    });
    EXPECT_EQ(model.footerText(Estimate), QStringLiteral("4 h"));
    EXPECT_EQ(model.footerText(Name), QStringLiteral("Count: 2"));
}

TEST_F(GridModelTest, TheFooterFollowsChangedValuesAndStaysThroughASort)
{
    model.setFooterSummary(Estimate, GridSummaryKind::Sum);
    Apply({{Estimate, Qt::AscendingOrder}});
    EXPECT_EQ(model.footerText(Estimate), QStringLiteral("Sum: 14.5"));
    // The estimate of "a" goes from 1 to 10, so the sum rises by 9, from 14.5 to 23.5.
    source.tasks[0].estimate = 10;  // moves to the end of the order
    source.recordChanged(0);
    EXPECT_EQ(ShownIds(model).last(), QStringLiteral("a"));
    EXPECT_EQ(model.footerText(Estimate), QStringLiteral("Sum: 23.5"));
    // A new sort and grouping arrange the same records anew and must leave the sum alone.
    Apply({{Name, Qt::DescendingOrder}}, {{Category, Qt::AscendingOrder}});
    EXPECT_EQ(model.footerText(Estimate), QStringLiteral("Sum: 23.5"));
    // The edit lies between the two calls, so the model learns of it at the end. The estimate of
    // "b" drops from 2.5 to 0, hence 21.
    source.beginFullUpdate();
    source.tasks[1].estimate = 0;
    source.endFullUpdate();
    EXPECT_EQ(model.footerText(Estimate), QStringLiteral("Sum: 21"));
}

TEST_F(GridModelTest, TheRecordFilterDecidesWhatIsShownUntilItChanges)
{
    QString wanted = QStringLiteral("Work");
    // The lambda holds wanted by reference, so the later assignment changes the filter without the
    // model being told. The prefix test also lets "d" in Work/Reports through.
    model.setRecordFilter([&](int record) { return source.tasks[static_cast<size_t>(record)].category.startsWith(wanted); });
    Apply({{Name, Qt::AscendingOrder}});
    EXPECT_EQ(ShownIds(model), (QStringList{QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("f")}));
    // A record that the filter hides has no position, reported as -1.
    EXPECT_EQ(model.rowIndex().positionOf(0), -1);
    wanted = QStringLiteral("Errands");
    EXPECT_EQ(model.rowCount(), 3) << "a changed filter waits for the refresh";
    model.refresh();
    EXPECT_EQ(ShownIds(model), (QStringList{QStringLiteral("c"), QStringLiteral("h")}));
}

TEST_F(GridModelTest, AChangedRecordMovesWhenItsPlaceChangesAndStaysOtherwise)
{
    Apply({{Priority, Qt::AscendingOrder}});
    int resets = 0;
    int changes = 0;
    int moves = 0;
    // Connected after Apply(), so the reset it causes is not counted.
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    QObject::connect(&model, &QAbstractItemModel::rowsMoved, [&] { ++moves; });
    source.tasks[0].name = QStringLiteral("Alpha two");  // not a sort key
    source.recordChanged(0);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(moves, 0);
    // Now equal to "g", so source order decides: record 0 comes before record 6, and "a" lands
    // second to last.
    source.tasks[0].priority = 5;  // after every other but "g", whose record comes later
    source.recordChanged(0);
    EXPECT_EQ(resets, 0) << "one row moves, the others stay";
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(ShownIds(model), (QStringList{QStringLiteral("d"), QStringLiteral("h"), QStringLiteral("c"),
                                   QStringLiteral("f"), QStringLiteral("b"), QStringLiteral("e"), QStringLiteral("a"),
                                   QStringLiteral("g")}));
    // Priority 3 falls between the 2 of "c" and "f" and the 4 of "b" and "e". The full order is
    // now d c f h b e a g, of which three rows from row 2 on are checked.
    source.tasks[7].priority = 3;  // "h" moves down between "f" and "b"
    source.recordChanged(7);
    EXPECT_EQ(ShownIds(model).mid(2, 3), (QStringList{QStringLiteral("f"), QStringLiteral("h"), QStringLiteral("b")}));
    // The two tables must stay each other's inverse after the moves: the position of a record has
    // to lead back to that record.
    for (int record = 0; record < source.recordCount(); ++record)
        EXPECT_EQ(model.rowIndex().records()[static_cast<size_t>(model.rowIndex().positionOf(record))], record);
    // Grouped, a change of group rebuilds.
    Apply({{Priority, Qt::AscendingOrder}}, {{Category, Qt::AscendingOrder}});
    source.tasks[0].category = QStringLiteral("Archive");
    source.recordChanged(0);
    // One reset comes from Apply() just above, the other from the record that changed its group.
    EXPECT_EQ(resets, 2);
    EXPECT_TRUE(model.indexOfRecord(0).parent().data().toString().startsWith(QStringLiteral("Category: Archive")));
}

TEST_F(GridModelTest, AChangedRecordLeavesOrJoinsTheFilteredRowsAtItsPlace)
{
    model.setRecordFilter([&](int record) { return !source.tasks[static_cast<size_t>(record)].done; });
    Apply({{Name, Qt::AscendingOrder}});
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    EXPECT_EQ(ShownIds(model), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                   QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("h")}));
    // A record that no longer passes the filter must leave by a single row removal, without a
    // reset.
    source.tasks[2].done = true;
    source.recordChanged(2);
    ASSERT_EQ(removed.count(), 1);
    // Argument 1 of rowsRemoved and rowsInserted is the first row; argument 0 is the parent.
    EXPECT_EQ(removed.front().at(1).toInt(), 2) << "the row of \"c\"";
    source.tasks[6].done = false;  // "Golf", between "foxtrot" and "hotel"
    source.recordChanged(6);
    ASSERT_EQ(inserted.count(), 1);
    // With "c" gone the rows are a b e f h, so "g" goes in as row 4.
    EXPECT_EQ(inserted.front().at(1).toInt(), 4);
    EXPECT_EQ(ShownIds(model), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("e"),
                                   QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h")}));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(model.rowIndex().positionOf(2), -1);
    // Record 7 lost one row above it and gained one, so it is back at 5; the positions behind a
    // change have to be updated too.
    EXPECT_EQ(model.rowIndex().positionOf(7), 5);
}

TEST_F(GridModelTest, ShowsEachDisplayKindByItsOwnRoles)
{
    source.tasks[0].link = QStringLiteral("https://example.org");
    source.tasks[0].note = QStringLiteral("First line\nsecond line");
    source.tasks[0].complete = 40;
    model.setPreviewColumn(Note);
    model.refresh();
    const QModelIndex row = model.indexOfRecord(0);
    // The enumerators are column ids. logicalOf() turns an id into the model's column, so the
    // checks do not depend on where a column stands.
    auto cell = [&](int id, int role) { return row.siblingAtColumn(model.logicalOf(id)).data(role); };
    // A check column gives its state through its own role and no display text, or the word would
    // appear beside the box. The accessible text carries the state in words.
    EXPECT_EQ(cell(Done, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(cell(Done, Qt::DisplayRole).toString(), QString());
    EXPECT_EQ(cell(Done, Qt::AccessibleTextRole).toString(), QStringLiteral("Not checked"));
    EXPECT_EQ(cell(Complete, Qt::DisplayRole).toString(), QStringLiteral("40%"));
    // The cell stops at the line break, while the preview role delivers the whole note.
    EXPECT_EQ(cell(Note, Qt::DisplayRole).toString(), QStringLiteral("First line"));
    EXPECT_EQ(cell(Note, GridModel::PreviewTextRole).toString(), QStringLiteral("First line\nsecond line"));
    EXPECT_TRUE(cell(Link, Qt::FontRole).value<QFont>().underline());
    EXPECT_FALSE(cell(Status, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(cell(Due, Qt::DisplayRole).toString(), QStringLiteral("12/3/26 9:00 AM"));
    EXPECT_TRUE(model.flags(row.siblingAtColumn(model.logicalOf(Done))) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(row.siblingAtColumn(model.logicalOf(Name))) & Qt::ItemIsEditable);

    // Takes effect at the next read, without a refresh. Assigning the comparison sets strikeOut to
    // false for the other records.
    model.setCellStyleHook([](const GridCellContext& c, GridCellStyle& style) {
        style.strikeOut = c.record == 0;
        if (c.column->id == Priority)
            style.foreground = Qt::red;
    });
    EXPECT_TRUE(cell(Name, Qt::FontRole).value<QFont>().strikeOut());
    EXPECT_EQ(cell(Priority, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // Record 1 gets no special style, so the role must return nothing and leave the view its own
    // font.
    EXPECT_FALSE(model.indexOfRecord(1, model.logicalOf(Name)).data(Qt::FontRole).isValid());
}

// Every operation the grid performs, under Qt's model tester.
struct Operation {
    const char* name;
    // The source is passed along with the model because some operations change the data and report
    // it, while others go through the model.
    std::function<void(TaskSource&, GridModel&)> run;
};

TEST(GridModelTester, FindsNoFaultThroughFilterSortGroupUpdateInsertAndRemove)
{
    // The order counts: each operation starts from what the previous ones left, so the sort and
    // the filter set first stay in force to the end.
    const Operation operations[] = {
        {"filter", [](TaskSource& s, GridModel& m) {
             m.setRecordFilter([&s](int r) { return s.tasks[static_cast<size_t>(r)].priority > 0; });
             m.refresh();
         }},
        {"sort", [](TaskSource&, GridModel& m) { m.setSort({{Name, Qt::DescendingOrder}}); m.refresh(); }},
        {"group", [](TaskSource&, GridModel& m) { m.setGrouping({{Category, Qt::AscendingOrder}, {Done, Qt::AscendingOrder}}); m.refresh(); }},
        {"full update", [](TaskSource& s, GridModel&) {
             // Erasing and reversing give nearly every task a new record number, so the model
             // cannot keep any number from before the update.
             s.beginFullUpdate();
             s.tasks.erase(s.tasks.begin() + 3);
             std::reverse(s.tasks.begin(), s.tasks.end());
             s.endFullUpdate();
         }},
        {"insert", [](TaskSource& s, GridModel&) {
             // The task is put in first and announced afterwards, with first record and count, so
             // the source already holds it when the model reads it. It passes the filter with
             // priority 3.
             s.tasks.insert(s.tasks.begin() + 2, MakeTask("new", "November", 3, "Home"));
             s.recordsInserted(2, 1);
         }},
        {"remove", [](TaskSource& s, GridModel&) {
             // Removal follows the same order: the two tasks are gone before the call names their
             // old first number and the count.
             s.tasks.erase(s.tasks.begin(), s.tasks.begin() + 2);
             s.recordsRemoved(0, 2);
         }},
        {"change a record", [](TaskSource& s, GridModel&) {
             // Priority 0 fails the filter, so this takes the record out of its group if it was
             // shown.
             s.tasks[1].priority = 0;
             s.recordChanged(1);
         }},
        {"toggle a check", [](TaskSource&, GridModel& m) {
             // The column has to be looked up by id, and the record must be one that is shown,
             // since a hidden one has no index. Here the change enters through the model and not
             // through the source.
             const QModelIndex check = m.indexOfRecord(m.rowIndex().records().front(), m.logicalOf(Done));
             m.setData(check, Qt::Checked, Qt::CheckStateRole);
         }},
        {"ungroup", [](TaskSource&, GridModel& m) { m.setGrouping({}); m.refresh(); }},
        {"move a record", [](TaskSource& s, GridModel& m) {
             // The sort is still by name descending, so the new name sends the last shown record
             // towards the top.
             const int record = m.rowIndex().records().back();
             s.tasks[static_cast<size_t>(record)].name = QStringLiteral("zz first");
             s.recordChanged(record);
         }},
        {"filter a record out", [](TaskSource& s, GridModel& m) {
             // Takes the second shown record, so that rows on both sides of it have to stay
             // correct.
             const int record = m.rowIndex().records()[1];
             s.tasks[static_cast<size_t>(record)].priority = 0;
             s.recordChanged(record);
         }},
        {"filter a record in", [](TaskSource& s, GridModel&) {
             // The operation before has just set one record to priority 0, so the search finds
             // one. Its distance from the start is the record number.
             const auto hidden = std::find_if(s.tasks.begin(), s.tasks.end(), [](const Task& t) { return t.priority == 0; });
             hidden->priority = 4;
             s.recordChanged(static_cast<int>(hidden - s.tasks.begin()));
         }},
        {"empty the source", [](TaskSource& s, GridModel&) {
             // Ends with no records at all, the case in which an index kept too long would show.
             s.beginFullUpdate();
             s.tasks.clear();
             s.endFullUpdate();
         }},
    };
    // Created before the tester, so it is in place for the first message. Nothing here clears it,
    // so after a failure the first operation named is the one to look at.
    const ModelTesterMessages messages;
    TaskSource source;
    source.tasks = MakeTasks(60);
    GridModel model;
    model.setColumns(TaskColumns());
    model.setSource(&source);
    // In warning mode the tester writes its findings as messages and lets the test run on.
    // Declared last, it is destroyed before the model it watches.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    for (const Operation& operation : operations) {
        operation.run(source, model);
        EXPECT_TRUE(messages.messages().isEmpty()) << operation.name << ": "
                                                  << messages.messages().join(QLatin1Char('\n')).toStdString();
    }
}

}  // namespace
