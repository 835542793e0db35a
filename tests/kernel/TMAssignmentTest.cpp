/*
 * Checks the manager that links tasks with resources, together with the task and resource managers
 * whose deletions it has to follow. The fixture registers the three with a fake kernel and
 * connects them through Follow. A test makes its tasks, people and links first and calls Listen
 * afterwards, so that the shared log begins with the action under test. The tests cover what is
 * announced and in which order, how positions shift after deletions, when the texts kept in a task
 * go stale, and links that have only one end. The last one compares the answers with a plain list
 * of pairs through random deletions.
 */
#include "kernel/TMAssignment.h"
#include "kernel/TMResource.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskListeners.h"
#include "kernel/TTMTaskManager.h"
#include "support/FakeKernel.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <functional>
#include <random>
#include <utility>

namespace {

// Writes every notification of the three managers into one log, so that the
// order across managers shows.
struct Recorder : IAssignmentEventListener, IResourceEventListener, ITaskEventListener {
    QStringList log;
    // The hooks are optional and run after their entry is logged, so whatever a hook sets off
    // appears in the log behind the announcement that caused it.
    std::function<void(ITMAssignment*, int)> onAssignmentDeleting;
    std::function<void(ITMTask*)> onTaskDeleting;

    void AssignmentAdded(ITMAssignment* a, int i) override
    {
        // An assignment is announced as added before its task is set, hence the dash for a missing
        // one.
        log << QStringLiteral("AssignmentAdded %1 %2").arg(a->GetTask() ? a->GetTask()->GetName() : "-").arg(i);
    }
    void AssignmentDeleted(int i) override { log << QStringLiteral("AssignmentDeleted %1").arg(i); }
    void AssignmentDeleting(ITMAssignment* a, int i) override
    {
        log << QStringLiteral("AssignmentDeleting %1 %2").arg(a->GetTask() ? a->GetTask()->GetName() : "-").arg(i);
        if (onAssignmentDeleting)
            onAssignmentDeleting(a, i);
    }
    void AssignmentChanged(ITMAssignment* a, int i) override
    {
        log << QStringLiteral("AssignmentChanged %1 %2").arg(a->GetTask()->GetName()).arg(i);
    }
    void ResourceAdded(ITMResource* r, int i) override { log << QStringLiteral("ResourceAdded %1 %2").arg(r->GetName()).arg(i); }
    void ResourceDeleted(int i) override { log << QStringLiteral("ResourceDeleted %1").arg(i); }
    void ResourceDeleting(ITMResource* r, int i) override
    {
        log << QStringLiteral("ResourceDeleting %1 %2").arg(r->GetName()).arg(i);
    }
    void ResourceChanged(ITMResource* r, int i) override
    {
        log << QStringLiteral("ResourceChanged %1 %2").arg(r->GetName()).arg(i);
    }
    void TaskAdded(ITMTask*, int) override {}
    void TaskDeleted(int i) override { log << QStringLiteral("TaskDeleted %1").arg(i); }
    void TaskDeleting(ITMTask* t, int i) override
    {
        log << QStringLiteral("TaskDeleting %1 %2").arg(t->GetName()).arg(i);
        if (onTaskDeleting)
            onTaskDeleting(t);
    }
    // Added, changed, moved and reset tasks leave no entry, so the exact log comparisons don't
    // depend on them.
    void TaskChanged(ITMTask*, int) override {}
    void TaskMoved(int, int) override {}
    void TasksReset() override {}
};

class Assignments : public ::testing::Test {
protected:
    Assignments()
    {
        kernel.Tasks = &tasks;
        kernel.Resources = &resources;
        kernel.Assignments = &assignments;
        // Connects the deletions: the tests below expect the links of a deleted task or resource
        // to go without a call to this manager.
        assignments.Follow(tasks, resources);
    }

    // NotifyAdded comes last, so that listeners get the task with its name and done state already
    // set.
    ITMTask* Task(const QString& name, bool done = false)
    {
        ITMTask* task = tasks.NewTask();
        task->SetName(name);
        task->SetDone(done);
        tasks.NotifyAdded(task);
        return task;
    }
    ITMResource* Person(const QString& name, const QString& department = QString())
    {
        ITMResource* resource = resources.NewResource();
        resource->SetName(name);
        resource->SetDepartment(department);
        resources.NotifyAdded(resource);
        return resource;
    }
    // One recorder listens to three managers, which makes the order between them visible. Entries
    // begin here, so call it once the setup is finished.
    void Listen()
    {
        assignments.AddListener(&recorder);
        resources.AddListener(&recorder);
        tasks.AddListener(&recorder);
    }
    // Turns a result into names in the order given, so that a failed comparison prints something
    // readable.
    QStringList Names(const std::vector<ITMTask*>& list) const
    {
        QStringList names;
        for (const ITMTask* t : list)
            names << t->GetName();
        return names;
    }
    QStringList Names(const std::vector<ITMResource*>& list) const
    {
        QStringList names;
        for (const ITMResource* r : list)
            names << r->GetName();
        return names;
    }

    // Members are constructed in this order and destroyed in reverse, so the kernel exists before
    // the managers that get its address and outlives them.
    FakeKernel kernel;
    TTMTaskManager tasks{&kernel};
    TTMResourceManager resources{&kernel};
    TTMAssignmentManager assignments{&kernel};
    Recorder recorder;
};

}  // namespace

TEST_F(Assignments, AssigningTwiceKeepsOneLinkAndAnnouncesOnlyTheFirst)
{
    ITMTask* task = Task("Write");
    ITMResource* ann = Person("Ann");
    Listen();

    ITMAssignment* first = assignments.Assign(task, ann);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTask(), task);
    EXPECT_EQ(first->GetResource(), ann);
    // Added goes out before the link is made, Changed once it is.
    EXPECT_EQ(recorder.log, QStringList({"AssignmentAdded - 0", "AssignmentChanged Write 0"}));

    recorder.log.clear();
    // The second call finds the existing link and returns it, without a new assignment or an
    // announcement.
    EXPECT_EQ(assignments.Assign(task, ann), first);
    EXPECT_EQ(assignments.Count(), 1);
    EXPECT_TRUE(recorder.log.isEmpty());
}

TEST_F(Assignments, AssigningWithoutTaskOrResourceMakesNothing)
{
    ITMTask* task = Task("Write");
    ITMResource* ann = Person("Ann");
    Listen();
    EXPECT_EQ(assignments.Assign(nullptr, ann), nullptr);
    EXPECT_EQ(assignments.Assign(task, nullptr), nullptr);
    EXPECT_EQ(assignments.Count(), 0);
    EXPECT_TRUE(recorder.log.isEmpty());
    // A missing end counts as not assigned, whichever side it is.
    EXPECT_FALSE(assignments.IsAssigned(nullptr, ann));
    EXPECT_FALSE(assignments.IsAssigned(task, nullptr));
    assignments.Unassign(nullptr, ann);  // must not fail
}

TEST_F(Assignments, AssignedNamesFollowAssignmentOrderAndUnassign)
{
    ITMTask* task = Task("Write");
    // Bob is made first but assigned second, so the expected texts show the order of the
    // assignments and not that of the resources.
    ITMResource* bob = Person("Bob", "Sales");
    ITMResource* ann = Person("Ann", "Legal");
    assignments.Assign(task, ann);
    assignments.Assign(task, bob);
    EXPECT_EQ(assignments.AssignedNames(task), QStringLiteral("Ann, Bob"));
    EXPECT_EQ(assignments.AssignedDepartments(task), QStringLiteral("Legal, Sales"));
    EXPECT_TRUE(assignments.IsAssigned(task, ann));

    assignments.Unassign(task, ann);
    EXPECT_EQ(assignments.AssignedNames(task), QStringLiteral("Bob"));
    EXPECT_EQ(assignments.AssignedDepartments(task), QStringLiteral("Sales"));
    EXPECT_FALSE(assignments.IsAssigned(task, ann));
    // A task without assignments and no task at all both give an empty text.
    EXPECT_EQ(assignments.AssignedNames(Task("Other")), QString());
    EXPECT_EQ(assignments.AssignedNames(nullptr), QString());
}

TEST_F(Assignments, EveryChangeOfATasksAssignmentsMarksItsTextsStale)
{
    struct Case {
        const char* what;
        std::function<void(ITMTask*, ITMResource*)> change;
    };
    // Each change gets a task with exactly one resource. The assign row brings in a new person,
    // because assigning the same one again would only return the existing link. The last row keeps
    // the assignment and swaps its resource.
    const Case cases[] = {
        {"assign", [&](ITMTask* t, ITMResource*) { assignments.Assign(t, Person("Cy")); }},
        {"unassign", [&](ITMTask* t, ITMResource* r) { assignments.Unassign(t, r); }},
        {"delete at", [&](ITMTask*, ITMResource*) { assignments.DeleteAt(0); }},
        {"delete for task", [&](ITMTask* t, ITMResource*) { assignments.DeleteForTask(t); }},
        {"delete for resource", [&](ITMTask*, ITMResource* r) { assignments.DeleteForResource(r); }},
        {"resource deleted", [&](ITMTask*, ITMResource* r) { resources.Delete(r); }},
        {"touch", [&](ITMTask*, ITMResource* r) { assignments.TouchTasksOfResource(r); }},
        {"another resource", [&](ITMTask*, ITMResource*) { assignments.GetAssignment(0)->SetResource(Person("Di")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ITMTask* task = Task("Write");
        ITMResource* ann = Person("Ann");
        assignments.Assign(task, ann);
        // Storing both texts is what clears the stale mark. The assertion after it makes sure that
        // a mark seen later comes from the change.
        task->StoreAssignedNamesText(assignments.AssignedNames(task));
        task->StoreAssignedDepartmentsText(assignments.AssignedDepartments(task));
        ASSERT_FALSE(task->AssignedTextsStale());
        c.change(task, ann);
        EXPECT_TRUE(task->AssignedTextsStale());
        // Empties the list for the next row: "delete at" and "another resource" reach their
        // assignment by index 0 and need it to be the one made in their own round.
        assignments.Clear();
    }
}

TEST_F(Assignments, DeletingATaskRemovesItsAssignmentsBeforeTheTaskManagerAnnouncesIt)
{
    ITMTask* write = Task("Write");
    ITMTask* read = Task("Read");
    ITMResource* ann = Person("Ann");
    ITMResource* bob = Person("Bob");
    assignments.Assign(write, ann);
    assignments.Assign(read, ann);
    assignments.Assign(write, bob);
    Listen();
    // Starts with Ann in it, so that the check for empty below also proves that the hook ran and
    // overwrote it.
    std::vector<ITMResource*> seenAtDeleting{ann};
    recorder.onTaskDeleting = [&](ITMTask* t) { seenAtDeleting = assignments.ResourcesOfTask(t); };

    ASSERT_TRUE(tasks.DeleteAt(0, false));

    // The two links of Write stand at 0 and 2 and go from the back, so removing the one at 2
    // doesn't shift the one at 0. The task itself is announced only after both are gone.
    EXPECT_EQ(recorder.log, QStringList({"AssignmentDeleting Write 2", "AssignmentDeleted 2",
                                         "AssignmentDeleting Write 0", "AssignmentDeleted 0", "TaskDeleting Write 0",
                                         "TaskDeleted 0"}));
    EXPECT_TRUE(seenAtDeleting.empty());
    EXPECT_EQ(assignments.Count(), 1);
    EXPECT_EQ(assignments.GetAssignment(0)->GetTask(), read);
    // Deleting a task removes links, not the people at their other end.
    EXPECT_EQ(resources.Count(), 2);
}

TEST_F(Assignments, TasksOfResourceKeepAssignmentOrderAndCanLeaveOutDoneTasks)
{
    ITMResource* ann = Person("Ann");
    ITMResource* bob = Person("Bob");
    ITMTask* c = Task("C");
    ITMTask* a = Task("A", true);
    ITMTask* b = Task("B");
    // Ann gets B, A, C, while the tasks were made as C, A, B, so the expected lists can't come
    // from the order of the tasks. A is done and drops out when the second argument is true.
    assignments.Assign(b, ann);
    assignments.Assign(a, ann);
    assignments.Assign(c, bob);
    assignments.Assign(c, ann);

    EXPECT_EQ(Names(assignments.TasksOfResource(ann, false)), QStringList({"B", "A", "C"}));
    EXPECT_EQ(Names(assignments.TasksOfResource(ann, true)), QStringList({"B", "C"}));
    EXPECT_TRUE(assignments.TasksOfResource(nullptr, false).empty());
}

TEST_F(Assignments, ResourcesOfTasksListsEachResourceOnceByIdText)
{
    ITMTask* one = Task("One");
    ITMTask* two = Task("Two");
    ITMTask* alone = Task("Alone");
    ITMResource* ann = Person("Ann");
    ITMResource* bob = Person("Bob");
    ITMResource* cy = Person("Cy");
    // These ids order the three as Bob, Cy, Ann, which differs from the order of their names and
    // of their creation.
    ann->SetIdText("{30000000-0000-0000-0000-000000000000}");
    bob->SetIdText("{10000000-0000-0000-0000-000000000000}");
    cy->SetIdText("{2000000a-0000-0000-0000-000000000000}");
    assignments.Assign(one, ann);
    assignments.Assign(one, bob);
    assignments.Assign(two, ann);
    assignments.Assign(two, cy);
    assignments.Assign(alone, Person("Di"));

    // Ann is assigned to both tasks but listed once. The null entry is skipped, and Di doesn't
    // appear because her task wasn't asked for.
    EXPECT_EQ(Names(assignments.ResourcesOfTasks({one, two, nullptr})), QStringList({"Bob", "Cy", "Ann"}));
    EXPECT_TRUE(assignments.ResourcesOfTasks({}).empty());
}

TEST_F(Assignments, IndexOfPairWantsExactIdTextsAndAnswersCurrentPositions)
{
    ITMTask* t1 = Task("T1");
    ITMTask* t2 = Task("T2");
    ITMResource* ann = Person("Ann");
    ITMResource* bob = Person("Bob");
    assignments.Assign(t1, ann);
    assignments.Assign(t1, bob);
    assignments.Assign(t2, bob);
    EXPECT_EQ(assignments.IndexOfPair(t2->GetIdText(), bob->GetIdText()), 2);
    // Ids are kept in upper case and this lookup compares exactly, so the lower-case form of
    // either id finds nothing. FindById is different and takes both cases.
    EXPECT_EQ(assignments.IndexOfPair(t2->GetIdText().toLower(), bob->GetIdText()), -1);
    EXPECT_EQ(assignments.IndexOfPair(t2->GetIdText(), bob->GetIdText().toLower()), -1);
    EXPECT_EQ(assignments.IndexOfPair(t2->GetIdText(), ann->GetIdText()), -1);
    EXPECT_EQ(assignments.IndexOfPair(QString(), QString()), -1);

    // Removing the link at 0 moves the others down: T2 with Bob goes from 2 to 1 and T1 with Bob
    // from 1 to 0. The lookup must answer with the new positions.
    assignments.Unassign(t1, ann);
    EXPECT_EQ(assignments.IndexOfPair(t2->GetIdText(), bob->GetIdText()), 1);
    EXPECT_EQ(assignments.IndexOfPair(t1->GetIdText(), bob->GetIdText()), 0);
    EXPECT_EQ(assignments.GetAssignment(2), nullptr);
    EXPECT_EQ(assignments.GetAssignment(-1), nullptr);
}

TEST_F(Assignments, IdsStayDistinctAndFindByIdTakesEitherCase)
{
    ITMAssignment* a = assignments.NewAssignment();
    ITMAssignment* b = assignments.NewAssignment();
    const QString id = QStringLiteral("{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}");
    a->SetIdText(id.toLower());
    // The id was set in lower case and is read back in upper case.
    EXPECT_EQ(a->GetIdText(), id);
    EXPECT_EQ(assignments.FindById(id), a);
    EXPECT_EQ(assignments.FindById(id.toLower()), a);

    const QString bId = b->GetIdText();
    b->SetIdText(id);  // taken by a: b keeps its own
    EXPECT_EQ(b->GetIdText(), bId);
    EXPECT_EQ(assignments.FindById(bId), b);

    b->SetIdText(QStringLiteral("no id"));  // a fresh id, and the index follows
    EXPECT_NE(b->GetIdText(), bId);
    EXPECT_EQ(assignments.FindById(bId), nullptr);
    EXPECT_EQ(assignments.FindById(b->GetIdText()), b);
    EXPECT_EQ(assignments.FindById(QStringLiteral("{00000000-0000-0000-0000-000000000001}")), nullptr);
}

TEST_F(Assignments, HalfMadeLinksAreIgnoredByEveryQuery)
{
    // As the file reader leaves an assignment whose task id did not resolve.
    ITMTask* task = Task("Write");
    ITMResource* ann = Person("Ann");
    // One assignment has only a resource and the other only a task. A query must not join the two
    // halves into a link between Ann and the task.
    assignments.NewAssignment()->SetResource(ann);
    assignments.NewAssignment()->SetTask(task);

    EXPECT_TRUE(assignments.TasksOfResource(ann, false).empty());
    EXPECT_EQ(assignments.AssignedNames(task), QString());
    EXPECT_FALSE(assignments.IsAssigned(task, ann));
    EXPECT_EQ(assignments.IndexOfPair(task->GetIdText(), ann->GetIdText()), -1);
    // A real link afterwards is a third assignment, found at its own position.
    assignments.Assign(task, ann);
    EXPECT_EQ(assignments.Count(), 3);
    EXPECT_EQ(assignments.IndexOfPair(task->GetIdText(), ann->GetIdText()), 2);
}

TEST_F(Assignments, DeleteLeavesAssignmentsOfOtherListsAlone)
{
    TTMAssignmentManager elsewhere(&kernel);
    ITMAssignment* foreign = elsewhere.NewAssignment();
    ITMAssignment* own = assignments.NewAssignment();
    // A foreign assignment, a null one and a position past the end are ignored without an error.
    // The foreign one must also survive in its own list.
    assignments.Delete(foreign);
    assignments.Delete(nullptr);
    assignments.DeleteAt(5);
    EXPECT_EQ(assignments.Count(), 1);
    assignments.Delete(own);
    EXPECT_EQ(assignments.Count(), 0);
    EXPECT_EQ(elsewhere.Count(), 1);
}

TEST_F(Assignments, ClearDeletesFromTheFrontInOneBatch)
{
    ITMResource* ann = Person("Ann");
    assignments.Assign(Task("A"), ann);
    assignments.Assign(Task("B"), ann);
    Listen();
    // Compared as a difference, because making the tasks and assignments above may already have
    // opened batches.
    const int batches = kernel.OutermostBatches;
    assignments.Clear();
    EXPECT_EQ(kernel.OutermostBatches, batches + 1);
    EXPECT_EQ(kernel.Depth, 0);
    EXPECT_EQ(assignments.Count(), 0);
    // Each deletion brings the next assignment to the front, so both are announced at position 0.
    EXPECT_EQ(recorder.log, QStringList({"AssignmentDeleting A 0", "AssignmentDeleted 0", "AssignmentDeleting B 0",
                                         "AssignmentDeleted 0"}));
}

TEST_F(Assignments, AListenerThatDeletesDuringADeletionBreaksNothing)
{
    ITMTask* task = Task("Write");
    ITMTask* other = Task("Read");
    ITMResource* ann = Person("Ann");
    ITMResource* bob = Person("Bob");
    ITMResource* cy = Person("Cy");
    assignments.Assign(task, ann);
    assignments.Assign(other, ann);
    assignments.Assign(task, bob);
    assignments.Assign(task, cy);
    Listen();
    // While the last of the task's assignments goes, a view drops the first one.
    bool dropped = false;
    // exchange returns the old flag, so only the first announcement drops a link. The nested
    // deletion announces itself through this same hook, and without the flag the hook would start
    // again on each nested call.
    recorder.onAssignmentDeleting = [&](ITMAssignment*, int) {
        if (!std::exchange(dropped, true))
            assignments.Unassign(task, ann);
    };
    assignments.DeleteForTask(task);
    // The links stand as Ann 0, Read 1, Bob 2, Cy 3. Once the hook has removed Ann's, Read is at 0
    // and has to stay there while the others go.
    EXPECT_EQ(assignments.Count(), 1);
    EXPECT_EQ(assignments.GetAssignment(0)->GetTask(), other);
    // Only Ann's link was at 0 when it went. A second such entry would mean that Read's link was
    // deleted through an outdated position.
    EXPECT_EQ(recorder.log.count(QStringLiteral("AssignmentDeleted 0")), 1);
}

TEST_F(Assignments, PositionsAndQueriesMatchAPlainListThroughManyDeletions)
{
    // A plain list, searched the slow way, is the reference for the indexed one.
    std::vector<ITMTask*> taskList;
    std::vector<ITMResource*> people;
    for (int i = 0; i < 60; ++i)
        taskList.push_back(Task(QStringLiteral("T%1").arg(i)));
    for (int i = 0; i < 7; ++i)
        people.push_back(Person(QStringLiteral("P%1").arg(i)));
    // A fixed seed and plain remainders instead of a library distribution: the generator's numbers
    // are set by the standard, so the sequence of links is reproducible.
    std::mt19937 random(7);
    std::vector<std::pair<ITMTask*, ITMResource*>> reference;
    for (int i = 0; i < 400; ++i) {
        ITMTask* t = taskList[random() % taskList.size()];
        ITMResource* r = people[random() % people.size()];
        // There are 60 * 7 = 420 possible pairs and 400 draws, so repeats are to be expected. The
        // reference skips them, just as Assign returns the existing link.
        if (std::find(reference.begin(), reference.end(), std::make_pair(t, r)) == reference.end())
            reference.emplace_back(t, r);
        assignments.Assign(t, r);
    }

    // Compares counts, positions in both directions and the resources of each task, including
    // tasks that have no link left. A failed ASSERT only leaves this lambda, so the loop below has
    // to ask for the failure itself.
    auto check = [&] {
        ASSERT_EQ(assignments.Count(), static_cast<int>(reference.size()));
        for (size_t i = 0; i < reference.size(); ++i) {
            const auto [t, r] = reference[i];
            ITMAssignment* a = assignments.GetAssignment(static_cast<int>(i));
            ASSERT_EQ(a->GetTask(), t) << i;
            ASSERT_EQ(a->GetResource(), r) << i;
            ASSERT_EQ(assignments.IndexOf(a), static_cast<int>(i));
            ASSERT_EQ(assignments.IndexOfPair(t->GetIdText(), r->GetIdText()), static_cast<int>(i));
        }
        for (ITMTask* t : taskList) {
            std::vector<ITMResource*> expected;
            for (const auto& [rt, rr] : reference) {
                if (rt == t)
                    expected.push_back(rr);
            }
            ASSERT_EQ(assignments.ResourcesOfTask(t), expected) << t->GetName().toStdString();
        }
    };
    check();
    while (!reference.empty()) {
        const size_t pick = random() % reference.size();
        // Copies the pair on purpose: the branches below erase the entry it came from, and a
        // reference would dangle.
        const auto [t, r] = reference[pick];
        switch (random() % 3) {
        case 0:
            assignments.DeleteAt(static_cast<int>(pick));
            reference.erase(reference.begin() + static_cast<long>(pick));
            break;
        case 1:
            assignments.Unassign(t, r);
            reference.erase(reference.begin() + static_cast<long>(pick));
            break;
        default:
            // This may remove several links at once, so the reference drops every pair with the
            // task and not just the picked one.
            assignments.DeleteForTask(t);
            std::erase_if(reference, [t = t](const auto& link) { return link.first == t; });
            break;
        }
        check();
        if (HasFatalFailure())
            return;
    }
}
