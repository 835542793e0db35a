/*
 * Checks the resource list of a project: creation, lookup by index and id, change notices and
 * deletion, together with the assignments that tie resources to tasks. The fixture wires three
 * real managers to a fake kernel and lets the assignment manager follow the other two, so removing
 * a resource also removes its assignments. One log listens to both resources and assignments,
 * which makes the order of notices across the two lists visible.
 */
#include "base/KernelErrors.h"
#include "kernel/TMAssignment.h"
#include "kernel/TMResource.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "support/FakeKernel.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <utility>

namespace {

struct ResourceLog : IResourceEventListener, IAssignmentEventListener {
    QStringList log;
    // Optional hook, run after the "Deleting" entry is logged and while the resource still exists,
    // so a test can interfere in the middle of a deletion.
    std::function<void()> onDeleting;

    void ResourceAdded(ITMResource* r, int i) override { log << QStringLiteral("Added %1 %2").arg(r->GetName()).arg(i); }
    void ResourceDeleted(int i) override { log << QStringLiteral("Deleted %1").arg(i); }
    void ResourceDeleting(ITMResource* r, int i) override
    {
        log << QStringLiteral("Deleting %1 %2").arg(r->GetName()).arg(i);
        if (onDeleting)
            onDeleting();
    }
    void ResourceChanged(ITMResource* r, int i) override { log << QStringLiteral("Changed %1 %2").arg(r->GetName()).arg(i); }
    void AssignmentAdded(ITMAssignment*, int) override {}
    void AssignmentDeleted(int i) override { log << QStringLiteral("AssignmentDeleted %1").arg(i); }
    void AssignmentDeleting(ITMAssignment* a, int i) override
    {
        // Reading the task's name relies on the notice arriving while the assignment can still
        // reach its task.
        log << QStringLiteral("AssignmentDeleting %1 %2").arg(a->GetTask()->GetName()).arg(i);
    }
    void AssignmentChanged(ITMAssignment*, int) override {}
};

class Resources : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the kernel receives pointers to
    // finished managers. Without Follow the assignment list would not be tied to the tasks and
    // resources whose removal it has to react to.
    Resources()
    {
        kernel.Tasks = &tasks;
        kernel.Resources = &resources;
        kernel.Assignments = &assignments;
        assignments.Follow(tasks, resources);
    }
    // The name is set before NotifyAdded so that listeners see it in the "Added" notice. The list
    // keeps the resource; callers must not free it.
    ITMResource* Person(const QString& name)
    {
        ITMResource* resource = resources.NewResource();
        resource->SetName(name);
        resources.NotifyAdded(resource);
        return resource;
    }
    ITMTask* Task(const QString& name)
    {
        ITMTask* task = tasks.NewTask();
        task->SetName(name);
        return task;
    }

    // Declared first because the managers take its address when built; it is also destroyed after
    // them.
    FakeKernel kernel;
    TTMTaskManager tasks{&kernel};
    TTMResourceManager resources{&kernel};
    TTMAssignmentManager assignments{&kernel};
    ResourceLog log;
};

}  // namespace

TEST(ResourceRecord, DisplayNameAddsTheJobTitleOnlyWhenThereIsOne)
{
    struct Case {
        const char* name;
        const char* jobtitle;
        const char* shown;
    };
    const Case cases[] = {
        {"Ann", "", "Ann"},
        {"Ann", "Engineer", "Ann (Engineer)"},
        {"", "Engineer", " (Engineer)"},
    };
    // Works without a kernel, as formatting a name needs none. An empty name is not treated
    // specially, hence the leading space in the third case.
    TTMResourceManager manager(nullptr);
    for (const Case& c : cases) {
        ITMResource* r = manager.NewResource();
        r->SetName(QString::fromUtf8(c.name));
        r->SetJobtitle(QString::fromUtf8(c.jobtitle));
        EXPECT_EQ(r->DisplayName(), QString::fromUtf8(c.shown)) << c.name << "/" << c.jobtitle;
    }
}

TEST_F(Resources, NewResourcesAreEmptyAppendedAndAnnouncedOnlyOnRequest)
{
    resources.AddListener(&log);
    resources.AddListener(&log);  // once only
    ITMResource* ann = resources.NewResource();
    // Taking these addresses compiles only because the getters return references.
    for (const QString* field : {&ann->GetName(), &ann->GetEMail(), &ann->GetAddress(), &ann->GetPhone(),
                                 &ann->GetJobtitle(), &ann->GetFtpFileName(), &ann->GetDepartment()})
        EXPECT_TRUE(field->isEmpty());
    // NewResource appends silently; the "Added" notice comes from NotifyAdded alone.
    EXPECT_TRUE(log.log.isEmpty());

    ann->SetName("Ann");
    resources.NotifyAdded(ann);
    ITMResource* bob = Person("Bob");
    resources.NotifyChanged(ann);
    EXPECT_EQ(resources.GetResource(0), ann);
    EXPECT_EQ(resources.GetResource(1), bob);
    EXPECT_EQ(log.log, QStringList({"Added Ann 0", "Added Bob 1", "Changed Ann 0"}));

    resources.RemoveListener(&log);
    Person("Cy");
    EXPECT_EQ(log.log.size(), 3);
}

TEST_F(Resources, LookupsOutsideTheListRaiseTheIndexError)
{
    ITMResource* ann = Person("Ann");
    // With one resource in the list, index 1 is already outside. FindById throws for an unknown
    // id, whereas IndexOfId answers -1.
    EXPECT_THROW(resources.GetResource(1), EListIndexError);
    EXPECT_THROW(resources.GetResource(-1), EListIndexError);
    EXPECT_THROW(resources.FindById(QStringLiteral("{00000000-0000-0000-0000-000000000001}")), EListIndexError);
    // Only the exact id text finds it.
    EXPECT_EQ(resources.FindById(ann->GetIdText()), ann);
    EXPECT_EQ(resources.IndexOfId(ann->GetIdText().toLower()), -1);
    EXPECT_EQ(resources.IndexOfId(QString()), -1);
}

TEST_F(Resources, IdIndexFollowsIdChangesAndDeletions)
{
    Person("Ann");
    ITMResource* bob = Person("Bob");
    ITMResource* cy = Person("Cy");
    // A copy of the text, needed to show after the change that the old id no longer finds
    // anything.
    const QString old = bob->GetIdText();
    const QString id = QStringLiteral("{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}");
    // The id goes in as lower case and is found as upper case: setting an id normalizes its text,
    // while a lookup does not.
    bob->SetIdText(id.toLower());
    EXPECT_EQ(resources.IndexOfId(old), -1);
    EXPECT_EQ(resources.IndexOfId(id), 1);

    // A damaged file may give two resources one id: the first in the list answers.
    cy->SetIdText(id);
    EXPECT_EQ(resources.FindById(id), bob);
    resources.DeleteAt(0);
    // With Ann gone, Bob moves from 1 to 0, and the id lookup must report the shifted position.
    EXPECT_EQ(resources.IndexOfId(id), 0);
    resources.Delete(bob);
    // Removing the first holder of a shared id must not drop the id itself, since Cy still carries
    // it.
    EXPECT_EQ(resources.FindById(id), cy);
    EXPECT_EQ(resources.IndexOf(cy), 0);
    TTMResourceManager other(nullptr);
    ITMResource* twin = other.NewResource();
    twin->SetIdText(id);
    EXPECT_EQ(resources.IndexOf(twin), -1);  // same id, yet not in this list
}

TEST_F(Resources, DeletingAnAssignedResourceDeletesItsAssignmentsLastFirst)
{
    ITMResource* ann = Person("Ann");
    ITMResource* bob = Person("Bob");
    ITMTask* t1 = Task("T1");
    ITMTask* t2 = Task("T2");
    ITMTask* t3 = Task("T3");
    assignments.Assign(t1, ann);
    assignments.Assign(t2, bob);
    assignments.Assign(t2, ann);
    assignments.Assign(t3, ann);
    // Listening starts after the setup, so the log holds only what the deletion causes.
    resources.AddListener(&log);
    assignments.AddListener(&log);

    resources.Delete(ann);

    // Ann's assignments sit at 0, 2 and 3, Bob's at 1. Going from the back, removing 3 and then 2
    // leaves the lower positions valid. The resource's own notices enclose the whole cascade.
    EXPECT_EQ(log.log, QStringList({"Deleting Ann 0", "AssignmentDeleting T3 3", "AssignmentDeleted 3",
                                    "AssignmentDeleting T2 2", "AssignmentDeleted 2", "AssignmentDeleting T1 0",
                                    "AssignmentDeleted 0", "Deleted 0"}));
    EXPECT_EQ(tasks.Count(), 3);
    EXPECT_EQ(resources.Count(), 1);
    EXPECT_EQ(assignments.Count(), 1);
    EXPECT_TRUE(assignments.IsAssigned(t2, bob));
}

TEST_F(Resources, OutOfRangeOrForeignDeletionsDoNothing)
{
    Person("Ann");
    TTMResourceManager other(&kernel);
    ITMResource* foreign = other.NewResource();
    resources.AddListener(&log);
    resources.DeleteAt(1);
    resources.DeleteAt(-1);
    // The foreign resource is at position 0 of its own list, as Ann is here; deleting by position
    // alone would hit Ann.
    resources.Delete(foreign);
    resources.Delete(nullptr);
    EXPECT_EQ(resources.Count(), 1);
    EXPECT_TRUE(log.log.isEmpty());
}

TEST_F(Resources, ClearRunsInOneBatchAndTakesTheAssignmentsAlong)
{
    ITMTask* task = Task("T");
    assignments.Assign(task, Person("Ann"));
    assignments.Assign(task, Person("Bob"));
    resources.AddListener(&log);
    const int batches = kernel.OutermostBatches;
    resources.Clear();
    // Both deletions share one outermost batch, and the depth of zero shows that it was closed
    // again.
    EXPECT_EQ(kernel.OutermostBatches, batches + 1);
    EXPECT_EQ(kernel.Depth, 0);
    EXPECT_EQ(resources.Count(), 0);
    EXPECT_EQ(assignments.Count(), 0);
    // Clear removes from the front, so Bob has moved to 0 by his turn. Assignment notices are
    // absent because the log listens to resources only.
    EXPECT_EQ(log.log, QStringList({"Deleting Ann 0", "Deleted 0", "Deleting Bob 0", "Deleted 0"}));
}

TEST_F(Resources, AssignmentsFollowAResourceThatTakesANewId)
{
    ITMResource* ann = Person("Ann");
    ITMTask* task = Task("T");
    assignments.Assign(task, ann);
    // The pair lookup below goes by id text, so the assignment has to take over the new id or it
    // would lose its resource.
    ann->SetIdText(QStringLiteral("{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}"));
    EXPECT_TRUE(assignments.IsAssigned(task, ann));
    EXPECT_EQ(assignments.IndexOfPair(task->GetIdText(), ann->GetIdText()), 0);
    EXPECT_EQ(assignments.TasksOfResource(ann, false), std::vector<ITMTask*>{task});
    resources.Delete(ann);
    EXPECT_EQ(assignments.Count(), 0);
}

TEST_F(Resources, AListenerThatDeletesTheResourceWhileItIsBeingDeletedBreaksNothing)
{
    Person("Ann");
    ITMResource* bob = Person("Bob");
    assignments.Assign(Task("T"), bob);
    resources.AddListener(&log);
    bool nested = false;
    log.onDeleting = [&] {
        // exchange returns the old value while setting the flag, so only the first notice starts a
        // nested deletion.
        if (!std::exchange(nested, true))
            resources.DeleteAt(1);
    };
    resources.DeleteAt(1);
    // The nested call has already removed Bob when the outer one resumes. The outer one must
    // notice this and neither delete again nor send a second "Deleted" notice; Ann stays.
    EXPECT_EQ(resources.Count(), 1);
    EXPECT_EQ(assignments.Count(), 0);
    EXPECT_EQ(log.log.count(QStringLiteral("Deleted 1")), 1);
}
