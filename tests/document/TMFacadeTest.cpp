/*
 * Drives a whole TTMFacade through its public managers and checks what callers can see: filter
 * fields, notification order, passwords, clipboard transfer, cascading deletions and recovery
 * after exceptions. The facade runs against a scripted prompt, a memory clipboard and, where a
 * test needs a database, a memory stream passed to SetStream, so nothing here touches the disk or
 * a real dialog. Callbacks arriving over different routes append text to one log, which lets a
 * test compare their relative order in a single vector comparison. Tests that take the root's
 * first category do so after SetStream, because that step must have put one there.
 */
#include "base/Clock.h"
#include "document/TMFacade.h"
#include "filtering/TMFilterItem.h"
#include "filtering/TMFilterItemField.h"
#include "filtering/TMFilterItemFieldTypes.h"
#include "filtering/TMFilterManager.h"
#include "filtering/TMFilterStruct.h"
#include "kernel/Clipboard.h"
#include "kernel/TMAssignment.h"
#include "kernel/TMCategory.h"
#include "kernel/TMEvents.h"
#include "kernel/TMResource.h"
#include "kernel/TMTaskListeners.h"
#include "kernel/TTMTaskManager.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using testing_support::ClockScope;
using testing_support::Dt;

namespace {

// Records what the kernel tells its clients and what the event queue delivers.
class Recorder : public IKernelClient, public ITaskEventListener {
public:
    // One sequence shared by client calls, task notices and the event lambda in the batch test, so
    // the order between these sources can be checked and not just the order within one of them.
    std::vector<std::string> Log;

    void BeforeSave(QIODevice*) override { Log.push_back("before-save"); }
    void AfterSave(QIODevice*) override { Log.push_back("after-save"); }
    void AfterLoad(QIODevice*, bool same) override { Log.push_back(same ? "loaded-same" : "loaded"); }
    void BeginUpdate() override { Log.push_back("begin"); }
    void EndUpdate() override { Log.push_back("end"); }

    // The index is part of the text, so a task reported at the wrong position fails the comparison
    // even when its name is right.
    void TaskAdded(ITMTask* t, int i) override { Log.push_back("added " + t->GetName().toStdString() + "@" + std::to_string(i)); }
    void TaskDeleted(int) override {}
    void TaskDeleting(ITMTask*, int) override {}
    void TaskChanged(ITMTask*, int) override {}
    void TaskMoved(int, int) override {}
    void TasksReset() override {}
};

// Members are built in declaration order and destroyed in reverse. The prompt and clipboard come
// first because the facade is constructed with their addresses and must be gone before they are.
struct Kernel {
    TScriptedPrompt prompt;
    TMemoryClipboard clipboard;
    TTMFacade kernel{&prompt, &clipboard};
};

}  // namespace

// Works on a facade without a stream, so the fields and the fixed condition have to be in place
// after construction alone.
TEST(KernelFacade, RegistersTheElevenFilterFieldsAndTheFixedCategoryCondition)
{
    Kernel k;
    // Row i is compared with entry i, so registration order counts as well as content. The columns
    // are name, field class and caption, matched letter for letter; a new or reworded field needs
    // its row changed here too.
    const char* expected[][3] = {
        {"FDone", "TTMFilterItemField_Integer", "Completion"}, {"FStatus", "TTMFilterItemField_Array", "Status"},
        {"FPriority", "TTMFilterItemField_Array", "Priority"}, {"FAssignment", "TTMFilterItemField_Array", "Assignment"},
        {"FTaskName", "TTMFilterItemField_String", "Name"}, {"FDueDate", "TTMFilterItemField_Date", "Due Date"},
        {"FDateCreated", "TTMFilterItemField_Date", "Date Created"},
        {"FDateModified", "TTMFilterItemField_Date", "Date Modified"},
        {"FDateOpened", "TTMFilterItemField_Date", "Date Opened"},
        {"FDateCompletted", "TTMFilterItemField_Date", "Date Completted"},
        {"FCategory", "TTMFilterItemField_Array", "Category"},
    };
    TTMFilterStruct* s = k.kernel.FilterStructure();
    // Stops the test on a wrong count, because the loop below dereferences entries 0 to 10 without
    // checking them.
    ASSERT_EQ(s->GetCount(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(s->GetEntry(i)->GetName(), QString::fromLatin1(expected[i][0]));
        EXPECT_EQ(s->GetEntry(i)->FieldClass(), QString::fromLatin1(expected[i][1]));
        EXPECT_EQ(s->GetEntry(i)->Caption(), QString::fromLatin1(expected[i][2]));
    }
    TTMFilterItem* work = k.kernel.FilterManager()->GetWorkItem();
    ASSERT_EQ(work->GetFieldCount(), 1);
    EXPECT_EQ(work->GetField(0)->GetName(), QStringLiteral("FCategory"));
    EXPECT_TRUE(work->GetField(0)->GetFixed());
    EXPECT_EQ(work->GetField(0)->ClassName(), QStringLiteral("TTMFilterItemField_Array"));
}

TEST(KernelFacade, AnswersTheFilterModelsValueQuestions)
{
    Kernel k;
    // Has to come before Child(0): the category used below is the one an empty database receives.
    k.kernel.SetStream(std::make_unique<TMemoryDatabaseStream>());
    ITMCategory* cat = k.kernel.CategoryManager()->Root()->Child(0);
    ITMTask* t = k.kernel.TaskManager()->NewTask();
    t->SetName(QStringLiteral("Weekly Report"));
    t->SetCategory(cat);
    t->SetPriority(TaskPriority::Highest);
    ITMResource* ann = k.kernel.ResourceManager()->NewResource();
    // Resolves the name and reads the task again on each call, so the same helper serves before
    // and after the task is changed.
    auto value = [&](const char* field) { return k.kernel.FieldValue(k.kernel.ResolveField(QString::fromLatin1(field)), *t); };

    // Lower case on purpose: field lookup ignores case. Completion is coded 2 for a task that is
    // not done and 1 for a done one, as the second reading of FDone below shows, so it must not be
    // treated as a 0/1 flag.
    EXPECT_EQ(value("fdone").toInt(), 2);
    EXPECT_EQ(value("FPriority").toInt(), 4);
    EXPECT_EQ(value("FStatus").toInt(), 0);
    EXPECT_EQ(value("FTaskName").toString(), QStringLiteral("Weekly Report"));
    EXPECT_EQ(value("FCategory").toString(), cat->GetIdText());
    // Missing values come back as null variants rather than as zero or an empty list.
    EXPECT_TRUE(value("FAssignment").isNull());
    EXPECT_TRUE(value("FDueDate").isNull());
    EXPECT_TRUE(value("FDateOpened").isNull());
    EXPECT_TRUE(value("FDateCompletted").isNull());
    EXPECT_EQ(value("FDateCreated").toDouble(), t->GetDateCreated());
    // An unknown field name gives -1, which callers can tell from the indexes of registered
    // fields.
    EXPECT_EQ(k.kernel.ResolveField(QStringLiteral("FNothing")), -1);

    k.kernel.AssignmentManager()->Assign(t, ann);
    t->SetHasDueDate(true);
    // This single status change has to make the task done and give it opened and completed dates;
    // no other setter for them is called before they are read below.
    t->SetStatus(TaskStatus::Ok);
    EXPECT_EQ(value("FAssignment").toStringList(), QStringList{ann->GetIdText()});
    EXPECT_EQ(value("FDueDate").toDouble(), t->GetDueDate());
    EXPECT_EQ(value("FDone").toInt(), 1);
    EXPECT_EQ(value("FDateOpened").toDouble(), t->GetDateOpened());
    EXPECT_EQ(value("FDateCompletted").toDouble(), t->GetDateCompleted());
}

TEST(KernelFacade, ClientsHearOnlyTheOutermostBatchAndEventsComeFirst)
{
    Kernel k;
    Recorder r;
    k.kernel.AddClient(&r);
    // If the second registration counted, the log below would hold "begin" twice.
    k.kernel.AddClient(&r);  // once only
    TTMEventListener listener;
    listener.SetEventManager(k.kernel.EventManager());
    // Writes into the recorder's log, which places event delivery in the same sequence as the
    // client calls.
    listener.OnEvent = [&](const TTMEvent& e) { r.Log.push_back("event " + std::to_string(e.Kind)); };

    k.kernel.BeginUpdate();
    // Posted while a batch is open, so it waits in the queue; the log is still without it after
    // the inner EndUpdate.
    k.kernel.EventManager()->PostEvent(TMEventKind::FilterChanged);
    k.kernel.BeginUpdate();
    k.kernel.EndUpdate();
    // The nesting depth has gone 1, 2, 1. The inner pair leaves no trace, and the kernel is not
    // idle until the depth is back to 0.
    EXPECT_EQ(r.Log, (std::vector<std::string>{"begin"}));
    EXPECT_FALSE(k.kernel.IsIdle());
    k.kernel.EndUpdate();
    // Clients refresh on "end", so queued events must be delivered before it; 15 is the Kind of
    // the one event posted above.
    EXPECT_EQ(r.Log, (std::vector<std::string>{"begin", "event 15", "end"}));
    EXPECT_TRUE(k.kernel.IsIdle());
}

TEST(KernelFacade, ANewEmptyDatabaseGetsMyTasksAndOneRefresh)
{
    Kernel k;
    Recorder r;
    k.kernel.AddClient(&r);
    EXPECT_FALSE(k.kernel.HasDatabase());
    k.kernel.SetStream(std::make_unique<TMemoryDatabaseStream>());
    EXPECT_TRUE(k.kernel.HasDatabase());
    EXPECT_TRUE(k.kernel.Load(true));
    ITMCategory* root = k.kernel.CategoryManager()->Root();
    ASSERT_EQ(root->ChildCount(), 1);
    EXPECT_EQ(root->Child(0)->GetName(), QStringLiteral("My Tasks"));
    EXPECT_EQ(root->Child(0)->GetImageIndex(), 1);
    EXPECT_EQ(k.kernel.TaskManager()->Count(), 0);
    // Two batches in all, with the load notice inside the second. The text "loaded" instead of
    // "loaded-same" means AfterLoad was called with its flag false.
    EXPECT_EQ(r.Log, (std::vector<std::string>{"begin", "end", "begin", "loaded", "end"}));
}

// Puts something into each manager first, so that the zero counts afterwards prove a removal and
// not an empty start.
TEST(KernelFacade, ClearAllEmptiesTheModelAndForgetsThePassword)
{
    Kernel k;
    k.kernel.SetStream(std::make_unique<TMemoryDatabaseStream>());
    ITMTask* t = k.kernel.TaskManager()->NewTask();
    ITMResource* r = k.kernel.ResourceManager()->NewResource();
    k.kernel.AssignmentManager()->Assign(t, r);
    k.kernel.FilterManager()->AddPreset(QStringLiteral("p"));
    k.kernel.SetPasswordProtected(true);
    // The flag and the verifier are set by separate calls, and ClearAll has to reset both.
    k.kernel.SetDatabasePassword(QStringLiteral("secret"));
    k.kernel.ClearAll();
    EXPECT_EQ(k.kernel.TaskManager()->Count(), 0);
    EXPECT_EQ(k.kernel.ResourceManager()->Count(), 0);
    EXPECT_EQ(k.kernel.AssignmentManager()->Count(), 0);
    // The root node itself survives; its children are what goes.
    EXPECT_EQ(k.kernel.CategoryManager()->Root()->ChildCount(), 0);
    EXPECT_EQ(k.kernel.FilterManager()->GetPresetCount(), 0);
    EXPECT_FALSE(k.kernel.PasswordProtected());
    EXPECT_TRUE(k.kernel.PasswordVerifier().isEmpty());
}

TEST(KernelFacade, PasswordVerifierNeverHoldsThePassword)
{
    Kernel k;
    k.kernel.SetDatabasePassword(QStringLiteral("Geheim-\u00fc"));
    // The stored text is an encoded Argon2id hash, and this prefix is what tells it apart from a
    // plain text such as the one set further down.
    EXPECT_TRUE(k.kernel.PasswordVerifier().startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(k.kernel.PasswordVerifier().contains(QStringLiteral("Geheim")));
    EXPECT_TRUE(k.kernel.CheckDatabasePassword(QStringLiteral("Geheim-\u00fc")));
    // Differs from the right password in the case of one letter, so a comparison that folds case
    // would fail here.
    EXPECT_FALSE(k.kernel.CheckDatabasePassword(QStringLiteral("geheim-\u00fc")));
    // A password text from an old file is compared exactly.
    k.kernel.SetPasswordVerifier(QStringLiteral("Old"));
    EXPECT_TRUE(k.kernel.CheckDatabasePassword(QStringLiteral("Old")));
    EXPECT_FALSE(k.kernel.CheckDatabasePassword(QStringLiteral("old")));
    // Setting no password clears the verifier; it does not store a hash of an empty text.
    k.kernel.SetDatabasePassword(QString());
    EXPECT_TRUE(k.kernel.PasswordVerifier().isEmpty());
}

TEST(KernelFacade, CopiedTasksPasteWithFreshIdsIntoTheChosenCategoryStampedNow)
{
    Kernel from;
    from.kernel.SetStream(std::make_unique<TMemoryDatabaseStream>());
    ITMCategory* source = from.kernel.CategoryManager()->Root()->Child(0);
    std::vector<ITMTask*> copied;
    for (const char* name : {"First", "Second"}) {
        ITMTask* t = from.kernel.TaskManager()->NewTask();
        t->SetName(QString::fromLatin1(name));
        t->SetCategory(source);
        t->SetPriority(TaskPriority::Urgent);
        t->SetNotePlainText({QStringLiteral("note of ") + QString::fromLatin1(name)});
        // An old date, so that a pasted task that kept it would differ from the pinned time of the
        // paste.
        t->SetDateCreated(Dt(2020, 1, 1));
        copied.push_back(t);
    }
    EXPECT_FALSE(from.kernel.ClipboardHasTasks());
    from.kernel.CopyTasksToClipboard(copied);
    EXPECT_TRUE(from.kernel.ClipboardHasTasks());

    // Another database reads the same clipboard.
    TScriptedPrompt prompt;
    // Shares the first kernel's clipboard by pointer. As "from" is declared earlier, it is
    // destroyed later and the clipboard outlives this facade.
    TTMFacade to(&prompt, &from.clipboard);
    to.SetStream(std::make_unique<TMemoryDatabaseStream>());
    // A second top-level category next to the one the database already has, so a paste that
    // ignored its target and took the first category would be noticed.
    ITMCategory* target = to.CategoryManager()->Root()->AddChild();
    target->SetName(QStringLiteral("Inbox"));
    Recorder r;
    // Registered with the task manager alone, not as a kernel client, so the log holds task
    // notices without begin and end.
    to.TaskManager()->AddListener(&r);
    // Pins the clock after copying and before pasting; the dates checked below can therefore only
    // come from the paste.
    ClockScope later(Dt(2024, 7, 1, 8, 0));
    std::vector<ITMTask*> pasted;
    to.PasteTasksFromClipboard(target, &pasted);
    ASSERT_EQ(pasted.size(), 2u);
    // Tasks arrive in the order in which they were copied, at indexes 0 and 1 of the empty list.
    EXPECT_EQ(r.Log, (std::vector<std::string>{"added First@0", "added Second@1"}));
    for (size_t i = 0; i < 2; ++i) {
        ITMTask* p = pasted[i];
        EXPECT_EQ(p->GetName(), copied[i]->GetName());
        EXPECT_NE(p->GetIdText(), copied[i]->GetIdText());
        EXPECT_EQ(p->GetCategory(), target);
        EXPECT_EQ(p->GetPriority(), TaskPriority::Urgent);
        EXPECT_EQ(p->NotePlainText(), copied[i]->NotePlainText());
        // The completed date is stamped as well, although neither task was completed.
        for (TDateTime d : {p->GetDateCreated(), p->GetDateOpened(), p->GetDateModified(), p->GetDateCompleted()})
            EXPECT_EQ(d, Dt(2024, 7, 1, 8, 0));
    }
    // Nothing to paste into, nothing pasted.
    to.PasteTasksFromClipboard(nullptr, &pasted);
    // The null target adds nothing, so the count is still the two tasks of the first paste.
    EXPECT_EQ(to.TaskManager()->Count(), 2);
}

TEST(KernelFacade, ADamagedOrNewerClipboardPayloadIsRefusedBeforeAnyTaskIsMade)
{
    Kernel k;
    k.kernel.SetStream(std::make_unique<TMemoryDatabaseStream>());
    ITMCategory* cat = k.kernel.CategoryManager()->Root()->Child(0);
    std::vector<ITMTask*> two = {k.kernel.TaskManager()->NewTask(), k.kernel.TaskManager()->NewTask()};
    k.kernel.CopyTasksToClipboard(two);
    // Taken before the loop, which overwrites the clipboard with altered payloads.
    const QByteArray good = k.clipboard.Data(kTaskClipboardFormat);

    // QByteArray copies on write, so changing the first byte here leaves "good" intact for the
    // shortened payload.
    QByteArray newer = good;
    newer[0] = 22;
    // Three kinds of damage: the last five bytes cut off, a raised first byte, and a payload of
    // three bytes. The last needs its length spelled out, because a C string would end at the
    // first zero byte.
    const QByteArray payloads[] = {good.left(good.size() - 5), newer, QByteArray("\x15\0\0", 3)};
    for (const QByteArray& payload : payloads) {
        k.clipboard.SetData(kTaskClipboardFormat, payload);
        std::vector<ITMTask*> pasted;
        k.kernel.PasteTasksFromClipboard(cat, &pasted);
        EXPECT_TRUE(pasted.empty());
        EXPECT_EQ(k.kernel.TaskManager()->Count(), 2);
    }
    // One message for each refused payload, and none from the copying before the loop.
    EXPECT_EQ(k.prompt.Messages.size(), 3);
}

TEST(KernelFacade, PlainTextLinesBecomeTasksInTheChosenCategory)
{
    Kernel k;
    k.kernel.SetStream(std::make_unique<TMemoryDatabaseStream>());
    ITMCategory* cat = k.kernel.CategoryManager()->Root()->Child(0);
    Recorder r;
    k.kernel.TaskManager()->AddListener(&r);
    // The listener sees both tasks only after both exist.
    struct CountOnAdd : ITaskEventListener {
        // Must be set before the listener is registered, since TaskAdded dereferences it without a
        // check.
        ITMTaskManager* M = nullptr;
        std::vector<int> CountsSeen;
        void TaskAdded(ITMTask*, int) override { CountsSeen.push_back(M->Count()); }
        void TaskDeleted(int) override {}
        void TaskDeleting(ITMTask*, int) override {}
        void TaskChanged(ITMTask*, int) override {}
        void TaskMoved(int, int) override {}
        void TasksReset() override {}
    } counter;
    counter.M = k.kernel.TaskManager();
    k.kernel.TaskManager()->AddListener(&counter);

    // The line of blanks makes no task, so three lines give two tasks. Leading blanks of a kept
    // line stay in the name, which is why the log below shows extra spaces after "added".
    k.kernel.TaskManager()->AddTasksFromText(cat->GetIdText(), QStringLiteral("  first line\r\n   \r\nsecond"));
    EXPECT_EQ(r.Log, (std::vector<std::string>{"added   first line@0", "added second@1"}));
    // Announcing each task as it was added would give 1, 2. Both notices see 2 because the whole
    // text is turned into tasks first.
    EXPECT_EQ(counter.CountsSeen, (std::vector<int>{2, 2}));
    EXPECT_EQ(k.kernel.TaskManager()->GetTask(0)->GetCategory(), cat);
    EXPECT_EQ(k.kernel.TaskManager()->GetTask(1)->GetCategory(), cat);
}

TEST(KernelFacade, DeletionsReachTheAssignmentsAndTheWorkingFilterThatFollowTheManagers)
{
    Kernel k;
    k.kernel.SetStream(std::make_unique<TMemoryDatabaseStream>());
    ITMCategory* work = k.kernel.CategoryManager()->Root()->AddChild();
    // The cast gives null both when the field is missing and when it has another class, so the one
    // assertion below covers the two cases.
    auto* categories = dynamic_cast<TTMFilterItemField_Array*>(
        k.kernel.FilterManager()->GetWorkItem()->FindField(QStringLiteral("FCategory")));
    ASSERT_NE(categories, nullptr);
    categories->AddValue(work->GetIdText(), QStringLiteral("Work"));
    ITMTaskManager& tasks = *k.kernel.TaskManager();
    ITMResourceManager& resources = *k.kernel.ResourceManager();
    ITMAssignmentManager& assignments = *k.kernel.AssignmentManager();
    ITMTask* kept = tasks.NewTask();
    ITMTask* doomed = tasks.NewTask();
    ITMResource* ann = resources.NewResource();
    ITMResource* bob = resources.NewResource();
    // Two tasks times two resources make four assignments. Deleting one task leaves 2, and
    // deleting one resource then leaves 1.
    for (ITMTask* t : {kept, doomed}) {
        for (ITMResource* r : {ann, bob})
            assignments.Assign(t, r);
    }

    tasks.DeleteAt(tasks.IndexOfId(doomed->GetIdText()), false);
    EXPECT_EQ(assignments.Count(), 2);
    resources.Delete(ann);
    EXPECT_EQ(assignments.Count(), 1);
    EXPECT_TRUE(assignments.IsAssigned(kept, bob));
    // A resource that takes another id (as the reader gives it) keeps its assignments.
    bob->SetIdText(QStringLiteral("{00000000-0000-0000-0000-0000000000B0}"));
    EXPECT_TRUE(assignments.IsAssigned(kept, bob));
    // Looking up the pair by the new id text has to work as well as looking it up by object; index
    // 0 is the one assignment left.
    EXPECT_EQ(assignments.IndexOfPair(kept->GetIdText(), bob->GetIdText()), 0);

    // The deleted id has to leave the condition's value list, while the condition itself stays and
    // is read right after.
    k.kernel.CategoryManager()->Root()->DeleteChild(work->IndexInParent());
    EXPECT_TRUE(categories->Values().isEmpty());
}

TEST(KernelFacade, AFailureInTheMiddleOfASaveOrALoadLeavesTheKernelFree)
{
    // A client that fails once at the chosen moment, with an error the kernel
    // does not handle itself.
    struct FailingClient : IKernelClient {
        // One-shot switches: std::exchange clears the flag while reading it, so the callback
        // throws once and the retry goes through.
        bool failSave = false;
        bool failLoad = false;
        void BeforeSave(QIODevice*) override
        {
            if (std::exchange(failSave, false))
                throw std::runtime_error("save");
        }
        void AfterSave(QIODevice*) override {}
        void AfterLoad(QIODevice*, bool) override
        {
            if (std::exchange(failLoad, false))
                throw std::runtime_error("load");
        }
        void BeginUpdate() override {}
        void EndUpdate() override {}
    };
    Kernel k;
    FailingClient client;
    k.kernel.AddClient(&client);
    k.kernel.SetStream(std::make_unique<TMemoryDatabaseStream>());
    // A good load first, so a later failure can only come from the switches.
    ASSERT_TRUE(k.kernel.Load(true));

    client.failSave = true;
    EXPECT_THROW(k.kernel.Save(), std::runtime_error);
    // The busy state has to be released while the exception unwinds; otherwise the Save that
    // follows would be refused and the stream would stay empty.
    EXPECT_FALSE(k.kernel.IsBusy());
    k.kernel.Save();
    // The cast holds because this test installed a TMemoryDatabaseStream itself.
    const QByteArray saved = static_cast<TMemoryDatabaseStream*>(k.kernel.Stream())->Contents();
    EXPECT_FALSE(saved.isEmpty()) << "the save after the failed one was refused";

    // The throw now comes from AfterLoad, at the other end of the operation. The retry reads back
    // what the successful save wrote.
    client.failLoad = true;
    EXPECT_THROW(k.kernel.Load(false), std::runtime_error);
    EXPECT_FALSE(k.kernel.IsBusy());
    EXPECT_TRUE(k.kernel.Load(false));
}
