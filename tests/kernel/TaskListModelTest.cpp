// An item model that follows the task manager by the rule in TMTaskListeners.h
// (own rows, changed only when the outermost batch ends), checked by Qt's model
// tester through every kind of change the task list knows.
#include "document/TMFacade.h"
#include "kernel/Clipboard.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskListeners.h"
#include "kernel/TTMTaskManager.h"
#include "support/ModelTesterComplaints.h"
#include "support/ScriptedPrompt.h"

#include <QAbstractItemModelTester>
#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The names of the tasks, in order, with a dot for a row that shows nothing.
std::string Names(const std::vector<ITMTask*>& tasks)
{
    std::string names;
    for (const ITMTask* task : tasks)
        names += task ? task->GetName().toStdString() : std::string(".");
    return names;
}

// Reads the manager's list as it is at this moment. Both the model's starting rows and the
// expected result of the tests come from here.
std::vector<ITMTask*> TasksOf(const ITMTaskManager& manager)
{
    std::vector<ITMTask*> tasks;
    for (int i = 0; i < manager.Count(); ++i)
        tasks.push_back(manager.GetTask(i));
    return tasks;
}

// Keeps its own copy of the task order, so that rowCount() changes only between a begin and an end
// call of the model. Task events merely mark the copy stale or empty a row; EndUpdate() then
// brings it in line through Synchronize(). A changed task is the exception: it is reported at
// once, since no row shifts.
class TaskListModel : public QAbstractListModel, private IKernelClient, private ITaskEventListener {
public:
    // The initializers rely on the order of the fields: m_tasks must be set before TasksOf() reads
    // through it, and the rows are filled before the subscriptions begin.
    explicit TaskListModel(ITMKernel& kernel)
        : m_tasks(kernel.TaskManager())
        , m_rows(TasksOf(*m_tasks))
        , m_clientSubscription(kernel.SubscribeClient(this))
        , m_taskSubscription(m_tasks->Subscribe(this))
    {
        IndexRows();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // An index outside the rows, an index with a parent or another role gives an empty value.
        // So does a row whose task has been deleted in the running batch.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
            role != Qt::DisplayRole)
            return QVariant();
        const ITMTask* task = m_rows[static_cast<size_t>(index.row())];
        return task ? QVariant(task->GetName()) : QVariant();
    }

    const std::vector<ITMTask*>& Rows() const { return m_rows; }

private:
    void BeforeSave(QIODevice*) override {}
    void AfterSave(QIODevice*) override {}
    // Marks the rows only; they are rebuilt at the next EndUpdate().
    void AfterLoad(QIODevice*, bool) override { m_stale = true; }
    void BeginUpdate() override {}
    void EndUpdate() override { Synchronize(); }

    // The index is ignored because it counts in the manager's list, which may already differ from
    // the rows shown here.
    void TaskAdded(ITMTask*, int) override { m_stale = true; }
    void TaskDeleted(int) override {}
    void TaskDeleting(ITMTask* task, int) override
    {
        // The row stays until the batch ends, but it lets go of the task now.
        const auto row = m_rowOf.constFind(task);
        if (row != m_rowOf.cend()) {
            m_rows[static_cast<size_t>(*row)] = nullptr;
            m_rowOf.erase(row);
        }
        m_stale = true;
    }
    void TaskChanged(ITMTask* task, int) override
    {
        // A task added in this batch has no row yet and is skipped; its data is read once the row
        // is inserted. For a known task the stored row is still right, because rows do not shift
        // before the batch ends.
        const auto row = m_rowOf.constFind(task);
        if (row != m_rowOf.cend())
            emit dataChanged(index(*row), index(*row));
    }
    void TaskMoved(int, int) override { m_stale = true; }
    void TasksReset() override
    {
        // Drops the task pointers but keeps the number of rows, so views see no unannounced
        // change. Synchronize() later removes the emptied rows as one run.
        std::fill(m_rows.begin(), m_rows.end(), nullptr);
        m_rowOf.clear();
        m_stale = true;
    }

    // Brings the rows to the manager's list: removals first, then each row in
    // turn is either in place, moved up from further down, or inserted.
    void Synchronize()
    {
        // Most of the work is skipped when a batch brought only changed tasks, since those leave
        // the order alone.
        if (!m_stale)
            return;
        // Cleared before the signals go out, so that a change reported while they run marks the
        // rows stale again.
        m_stale = false;
        // Goes from the bottom up so that a removal does not shift the rows still to be examined.
        // Neighbouring empty rows go in one step: with A, C and D deleted from ABCD, rows 2 to 3
        // are removed first, then row 0.
        for (int last = rowCount() - 1; last >= 0; --last) {
            if (m_rows[static_cast<size_t>(last)])
                continue;
            int first = last;
            while (first > 0 && !m_rows[static_cast<size_t>(first - 1)])
                --first;
            // The begin call has to come while the rows still have their old size, and the end
            // call once they have the new one; the same holds for the moves and inserts below.
            beginRemoveRows(QModelIndex(), first, last);
            m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
            endRemoveRows();
            last = first;
        }
        // The tasks that survived the removals. Rows inserted later need not be added, because
        // they end up before position i and are not looked at again.
        const QSet<const ITMTask*> shown(m_rows.begin(), m_rows.end());
        // At the top of each turn, rows 0 to i - 1 already match the manager's list. A task that
        // is shown but not at row i must therefore be further down.
        for (int i = 0; i < m_tasks->Count();) {
            ITMTask* task = m_tasks->GetTask(i);
            if (i < rowCount() && m_rows[static_cast<size_t>(i)] == task) {
                ++i;
            } else if (shown.contains(task)) {
                // For the order DABC from rows ABCD, D is found at row 3 and moved to row 0; A, B
                // and C are then in place and cause no further move.
                const auto at = std::find(m_rows.begin() + i, m_rows.end(), task);
                const int from = static_cast<int>(at - m_rows.begin());
                beginMoveRows(QModelIndex(), from, from, QModelIndex(), i);
                // Puts the found row at i and shifts the rows between by one, which is the same
                // change that was announced to the views.
                std::rotate(m_rows.begin() + i, at, at + 1);
                endMoveRows();
                ++i;
            } else {
                // Widens the insert over neighbouring new tasks, so that E and F added together
                // are announced as the single range 4 to 5.
                int last = i;
                while (last + 1 < m_tasks->Count() && !shown.contains(m_tasks->GetTask(last + 1)))
                    ++last;
                beginInsertRows(QModelIndex(), i, last);
                for (int k = i; k <= last; ++k)
                    m_rows.insert(m_rows.begin() + k, m_tasks->GetTask(k));
                endInsertRows();
                i = last + 1;
            }
        }
        IndexRows();
    }

    // Rebuilt from scratch, since one insert or removal can change the row number of many tasks.
    void IndexRows()
    {
        m_rowOf.clear();
        for (size_t row = 0; row < m_rows.size(); ++row)
            m_rowOf.insert(m_rows[row], static_cast<int>(row));
    }

    // Not owned; the kernel must outlive the model.
    ITMTaskManager* m_tasks;
    // Null marks a task that was deleted while its row still waits for the end of the batch.
    std::vector<ITMTask*> m_rows;
    QHash<const ITMTask*, int> m_rowOf;  // valid from one batch end to the next
    bool m_stale = false;
    // The subscriptions stand last so that they are destroyed first, while the rows and the map
    // still exist.
    TSubscription m_clientSubscription;
    TSubscription m_taskSubscription;
};

// A database with four tasks, A and B in "My Tasks", C and D in "Work".
struct Database {
    // Declared before the kernel, which is given its address, so it is built earlier and destroyed
    // later.
    TScriptedPrompt prompt;
    TTMFacade kernel{&prompt};
    ITMCategory* myTasks = nullptr;
    ITMCategory* work = nullptr;

    Database()
    {
        // Save and load go to memory, which lets the reload case run without a file.
        kernel.SetStream(std::make_unique<TMemoryDatabaseStream>());
        // The category at position 0 is there from the start; the one added next takes position 1,
        // which the case that deletes a category relies on.
        myTasks = kernel.CategoryManager()->Root()->Child(0);
        work = kernel.CategoryManager()->Root()->AddChild();
        work->SetName(QStringLiteral("Work"));
        for (const char* name : {"A", "B", "C", "D"})
            Add(name, std::string(name) < "C" ? myTasks : work);
    }
    ITMTaskManager& Tasks() { return *kernel.TaskManager(); }
    // Name and category are set before NotifyAdded(), so listeners hear of a finished task.
    ITMTask* Add(const char* name, ITMCategory* category)
    {
        ITMTask* task = Tasks().NewTask();
        task->SetName(QString::fromLatin1(name));
        task->SetCategory(category);
        Tasks().NotifyAdded(task);
        return task;
    }
    // Looks the id up by the position at the time of the call, so a later change of order does not
    // affect an id already taken.
    QString Id(int index) { return Tasks().GetTask(index)->GetIdText(); }
};

// One way of changing the list, run on a new database that starts as ABCD, with the names expected
// in order afterwards.
struct Operation {
    const char* what;
    std::function<void(Database&)> act;
    const char* tasksAfter;
};

const Operation kOperations[] = {
    {"a line of text becomes a task",
     [](Database& db) { db.Tasks().AddTasksFromText(db.myTasks->GetIdText(), QStringLiteral("E")); }, "ABCDE"},
    {"tasks added in the caller's batch",
     [](Database& db) {
         // Joins both additions into one batch, so the model synchronizes once and inserts two
         // rows together.
         TKernelBatch batch(&db.kernel);
         db.Add("E", db.work);
         db.Add("F", db.work);
     },
     "ABCDEF"},
    {"NewTask, filled, then NotifyAdded",
     [](Database& db) {
         ITMTask* task = db.Tasks().NewTask();
         task->SetName(QStringLiteral("E"));
         db.Tasks().NotifyAdded(task);
     },
     "ABCDE"},
    {"two new tasks announced in the other order",
     [](Database& db) {
         // The place in the list comes from the order of NewTask(), not from that of
         // NotifyAdded(): the result is ABCDEF although F is announced first.
         ITMTask* e = db.Tasks().NewTask();
         ITMTask* f = db.Tasks().NewTask();
         e->SetName(QStringLiteral("E"));
         f->SetName(QStringLiteral("F"));
         db.Tasks().NotifyAdded(f);
         db.Tasks().NotifyAdded(e);
     },
     "ABCDEF"},
    {"a duplicate", [](Database& db) { db.Tasks().DuplicateTask(db.Tasks().GetTask(1)); }, "ABCDB"},
    {"one task deleted", [](Database& db) { db.Tasks().DeleteAt(1, false); }, "ACD"},
    {"several deleted in one batch",
     [](Database& db) { db.Tasks().DeleteSelected({db.Id(0), db.Id(2), db.Id(3)}); }, "B"},
    {"a category deleted with its tasks", [](Database& db) { db.kernel.CategoryManager()->Root()->DeleteChild(1); },
     "AB"},
    {"a task moved down", [](Database& db) { db.Tasks().Move(0, 3); }, "DABC"},
    {"a task moved up", [](Database& db) { db.Tasks().Move(3, 1); }, "ADBC"},
    {"a task changed", [](Database& db) { db.Tasks().ToggleDone(2); }, "ABCD"},
    {"added, deleted and moved in one batch",
     [](Database& db) {
         // Within the batch the list goes from ABCDE to BCDE and then to EBCD, so Id(1) names B.
         // The model meanwhile keeps four rows with the first one empty, then removes that row and
         // inserts E at row 0.
         TKernelBatch batch(&db.kernel);
         db.Add("E", db.work);
         db.Tasks().DeleteAt(0, false);
         db.Tasks().Move(0, 3);
         db.Tasks().SetStatusFor(TaskStatus::Open, {db.Id(1)});
     },
     "EBCD"},
    {"the list cleared", [](Database& db) { db.Tasks().Clear(); }, ""},
    {"the whole database cleared", [](Database& db) { db.kernel.ClearAll(); }, ""},
    {"the database loaded again",
     [](Database& db) {
         // Stores ABCD, then alters the list, so the load has something to undo. A failed
         // assertion leaves just this lambda; the checks in the test still run.
         db.kernel.Save();
         db.Add("E", db.myTasks);
         db.Tasks().DeleteAt(0, false);
         ASSERT_TRUE(db.kernel.Load(false));
     },
     "ABCD"},
};

}  // namespace

TEST(TaskListModel, FollowsEveryChangeOfTheTaskListAndPassesTheModelTester)
{
    TesterComplaints complaints;
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.what);
        // A new database for each operation, so each starts from ABCD. The tester is declared
        // after the model, and the model after the database, so that they are destroyed in the
        // opposite order.
        Database db;
        TaskListModel model(db.kernel);
        // In Warning mode the tester logs a broken rule and goes on, instead of ending the
        // program.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

        op.act(db);

        EXPECT_EQ(Names(TasksOf(db.Tasks())), op.tasksAfter);
        // Compares the task pointers, as names may repeat: the duplicate case ends with two tasks
        // called B.
        EXPECT_EQ(model.Rows(), TasksOf(db.Tasks())) << Names(model.Rows());
        EXPECT_EQ(TesterComplaints::Take(), QStringList());
    }
}

TEST(TaskListModel, RowsStayAsTheyWereUntilTheBatchEndsAndNeverHoldAFreedTask)
{
    Database db;
    TaskListModel model(db.kernel);
    {
        TKernelBatch batch(&db.kernel);
        db.Tasks().DeleteAt(1, false);
        db.Add("E", db.work);
        // B is gone but its row remains as an empty one, and E is not shown yet: still four rows,
        // while the manager already has A, C, D and E.
        EXPECT_EQ(Names(model.Rows()), "A.CD");
        EXPECT_FALSE(model.index(1).data().isValid());
    }
    EXPECT_EQ(Names(model.Rows()), "ACDE");
}

// The check above can fail: a model that reads the manager's list directly is
// told of a new task only after its row count has grown, which the tester sees.
TEST(TaskListModel, TheTesterCatchesAModelThatReadsTheLiveList)
{
    struct LiveModel : QAbstractListModel, ITaskEventListener {
        ITMTaskManager* tasks = nullptr;
        int rowCount(const QModelIndex& parent = QModelIndex()) const override
        {
            return parent.isValid() ? 0 : tasks->Count();
        }
        QVariant data(const QModelIndex&, int) const override { return QVariant(); }
        // Adding E raises Count() from 4 to 5 before this runs. The tester notes 5 rows at the
        // begin call, expects 6 after the end call, and still finds 5.
        void TaskAdded(ITMTask*, int index) override
        {
            beginInsertRows(QModelIndex(), index, index);
            endInsertRows();
        }
        void TaskDeleted(int) override {}
        void TaskDeleting(ITMTask*, int) override {}
        void TaskChanged(ITMTask*, int) override {}
        void TaskMoved(int, int) override {}
        void TasksReset() override {}
    };
    TesterComplaints complaints;
    Database db;
    LiveModel model;
    // Has to be set before the tester is built, because the tester asks for the row count straight
    // away.
    model.tasks = db.kernel.TaskManager();
    const TSubscription subscription = db.Tasks().Subscribe(&model);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    db.Add("E", db.work);
    EXPECT_FALSE(TesterComplaints::Take().isEmpty());
}
