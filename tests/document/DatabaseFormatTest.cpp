/*
 * Writes a sample database as bytes in a chosen format version, loads it through the facade from a
 * memory stream and compares the resulting objects or the bytes saved again. The sample is built
 * afresh in each test that uses it, so a test may alter its copy before writing. The same route
 * serves older versions, password protection, damaged bytes and empty files, while the clipboard
 * test feeds a single task record through pasting. Stream and password callback have to be in
 * place before Load, and the clock is fixed wherever loading may take the current time as a start
 * date.
 */
#include "base/Clock.h"
#include "base/DatabaseStream.h"
#include "document/TMFacade.h"
#include "filtering/TMFilterItem.h"
#include "filtering/TMFilterItemFieldTypes.h"
#include "filtering/TMFilterManager.h"
#include "kernel/Clipboard.h"
#include "kernel/ITMResource.h"
#include "kernel/TMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "persistence/ColumnsLayoutStore.h"
#include "recurrence/TMRecurrenceRuleList.h"
#include "support/FixtureBuilder.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace fixture;

namespace {

constexpr auto Id = &SampleId;

// Gives one rule for each kind from 0 to 5, in that order. The position in the vector has to equal
// the kind, because ThroughTheSetters uses a task's recurrence kind as an index into it. The
// caller passes the start of the last rule, which in the sample is the task's due date.
std::vector<Rule> SixRules(double onceStart)
{
    std::vector<Rule> rules;
    Rule hourly{0, 45310.25};
    hourly.a = 2;
    hourly.b = 30;
    Rule daily{1, 45311.375};
    daily.a = 3;
    daily.endKind = 1;
    daily.endAfterCount = 4;
    Rule weekly{2, 45312.5};
    weekly.a = 3;
    weekly.b = 1;
    // In these masks bit n stands for item n, counted from 1. 0x0006 has bits 1 and 2 set, 0x22
    // has bits 1 and 5, and December below is bit 12, 0x1000.
    weekly.months = 0x0006;  // January, February
    weekly.days = 0x22;      // Monday, Friday
    weekly.weeks = 0x22;     // 1st, Last
    Rule monthly{3, 45313.0};
    monthly.a = 31;
    monthly.months = 0x1000;  // December
    monthly.endKind = 2;
    // The fraction is there to show that an end date comes back as stored and is not cut to a
    // whole day.
    monthly.endOnDate = 45700.999;
    Rule annually{4, 45314.0};
    annually.a = 2;
    Rule once{5, onceStart};
    rules = {hourly, daily, weekly, monthly, annually, once};
    return rules;
}

// One database with something in every section and every field set.
Database SampleDatabase()
{
    Database db;
    // The pairs hold an index and whether the category is expanded under it; the load test reads
    // them back through GetExpanded(0) and GetExpanded(1).
    Category a{Id(1), QStringLiteral("Alpha"), 1, {{0, true}, {1, false}}, {}};
    a.children = {Category{Id(2), QStringLiteral("Beta"), 0, {}, {}}, Category{Id(3), QStringLiteral("Gamma"), 2, {}, {}}};
    db.categories = {a, Category{Id(4), QStringLiteral("Delta"), 0, {{1, true}}, {}}};

    // This task carries values that differ from what a reader would fall back on, so that a
    // skipped field shows up in the comparison.
    Task t1;
    t1.id = Id(11);
    t1.name = QStringLiteral("Write report");
    t1.note = QStringLiteral("line one\r\nline two\r\n");
    t1.rtf = QStringLiteral("{\\rtf1 line one}\r\n");
    t1.categoryId = Id(2);
    t1.priority = 3;
    t1.hasDue = true;
    t1.due = 45432.625;
    t1.storedDue = 45432.625;
    t1.reminderOn = true;
    t1.reminderKind = 1;
    // Two of unit 1 are two hours, matching the 2.0 / 24 below: the occurrence at .625 of the day
    // is 15:00, the reminder 13:00.
    t1.beforeValue = 2;
    t1.beforeUnit = 1;
    t1.reminderOccurrence = 45432.625;
    t1.reminderDateTime = 45432.625 - 2.0 / 24;
    t1.sound = QStringLiteral("/sounds/ding.wav");
    t1.email = QStringLiteral("ann@example.org, bob@example.org");
    t1.showMessage = false;
    t1.complete = 40;
    t1.status = 1;
    t1.url = QStringLiteral("https://example.org/report");
    t1.rules = SixRules(45432.625);
    t1.lastRecurrenceKind = 2;
    t1.estimated = 2.5;
    t1.actual = 0.25;

    Task t2;
    t2.id = Id(12);
    t2.name = QStringLiteral("Pay bills");
    t2.categoryId = Id(4);
    // Done, 100 percent and status 5 agree with one another. Loading adjusts these three to fit,
    // so a mismatch here would change the task and spoil the byte comparison after saving.
    t2.done = true;
    t2.complete = 100;
    t2.status = 5;
    t2.due = 45401.0;
    t2.storedDue = 45401.0;
    t2.rules = SixRules(45401.0);

    Task t3;  // its category is not in the file
    t3.id = Id(13);
    t3.name = QStringLiteral("Orphan");
    t3.categoryId = Id(99);
    t3.priority = 0;
    t3.status = 2;
    t3.complete = 10;
    t3.due = 45402.0;
    t3.storedDue = 45402.0;
    t3.rules = SixRules(45402.0);
    db.tasks = {t1, t2, t3};

    AddSampleFiltersResourcesAndLayouts(db);
    // The third assignment names task 98, which is not in the sample. Its resource does exist, and
    // that matters: an unknown resource makes the file unreadable, an unknown task does not.
    db.assignments = {Assignment{Id(41), Id(31), Id(11)}, Assignment{Id(42), Id(32), Id(11)},
                      Assignment{Id(43), Id(32), Id(98)}};
    return db;
}

// Loads the given bytes on construction and keeps what a test needs to look at afterwards: the
// messages shown, the kernel, the stream's bytes and the result of Load. A failed load does not
// throw here, so a test has to check loaded before it relies on the contents.
struct LoadedKernel {
    explicit LoadedKernel(const QByteArray& bytes, bool upgrade = false)
    {
        auto stream = std::make_unique<TMemoryDatabaseStream>(bytes);
        // The plain pointer is taken before the move, because the unique_ptr is empty afterwards.
        memory = stream.get();
        kernel.SetStream(std::move(stream));
        loaded = kernel.Load(upgrade);
    }
    ITMTask* Task(const QString& id) const { return kernel.TaskManager()->FindById(id); }

    // Declared before the kernel, which is given its address: members are built in this order and
    // destroyed in reverse, so the prompt outlives the kernel.
    TScriptedPrompt prompt;
    TTMFacade kernel{&prompt};
    // Not owned. The kernel holds the stream, so this may be read just as long as the kernel keeps
    // it.
    TMemoryDatabaseStream* memory = nullptr;
    bool loaded = false;
};

}  // namespace

TEST(DatabaseFormat, Version21LoadsEveryField)
{
    LoadedKernel k(Write(SampleDatabase(), 21));
    ASSERT_TRUE(k.loaded);
    EXPECT_TRUE(k.prompt.Messages.isEmpty());
    EXPECT_EQ(k.kernel.LoadedVersion(), 21);

    ITMCategory* root = k.kernel.CategoryManager()->Root();
    // Two, not three: the category that SetStream adds to a new kernel gives way to those in the
    // file.
    ASSERT_EQ(root->ChildCount(), 2);
    ITMCategory* alpha = root->Child(0);
    EXPECT_EQ(alpha->GetIdText(), Id(1));
    EXPECT_EQ(alpha->GetImageIndex(), 1);
    EXPECT_TRUE(alpha->GetExpanded(0));
    EXPECT_FALSE(alpha->GetExpanded(1));
    ASSERT_EQ(alpha->ChildCount(), 2);
    EXPECT_EQ(alpha->Child(1)->GetName(), QStringLiteral("Gamma"));
    EXPECT_TRUE(root->Child(1)->GetExpanded(1));

    ASSERT_EQ(k.kernel.TaskManager()->Count(), 3);
    ITMTask* t = k.Task(Id(11));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetName(), QStringLiteral("Write report"));
    // The line break at the end of the stored note closes the second line and does not start an
    // empty third one.
    EXPECT_EQ(t->NotePlainText(), (QStringList{QStringLiteral("line one"), QStringLiteral("line two")}));
    EXPECT_EQ(t->NoteRTFText(), QStringList{QStringLiteral("{\\rtf1 line one}")});
    EXPECT_EQ(t->GetCategory(), alpha->Child(0));
    EXPECT_EQ(t->GetPriority(), TaskPriority::High);
    EXPECT_TRUE(t->GetHasDueDate());
    EXPECT_EQ(t->GetDueDate(), 45432.625);
    EXPECT_TRUE(t->GetReminderOn());
    EXPECT_EQ(t->GetReminderKind(), 1);
    EXPECT_EQ(t->GetReminderBeforeValue(), 2);
    EXPECT_EQ(t->GetReminderBeforeUnit(), 1);
    EXPECT_EQ(t->GetReminderDateTime(), 45432.625 - 2.0 / 24);
    EXPECT_EQ(t->GetReminderSound(), QStringLiteral("/sounds/ding.wav"));
    EXPECT_EQ(t->GetReminderEMail(), QStringLiteral("ann@example.org, bob@example.org"));
    EXPECT_FALSE(t->GetReminderShowMessage());
    EXPECT_EQ(t->GetComplete(), 40);
    EXPECT_EQ(t->GetStatus(), TaskStatus::Open);
    EXPECT_EQ(t->GetURL(), QStringLiteral("https://example.org/report"));
    EXPECT_EQ(t->GetDateCreated(), 45300.25);
    EXPECT_EQ(t->GetDateOpened(), 45300.5);
    EXPECT_EQ(t->GetDateCompleted(), 45301.0);
    EXPECT_EQ(t->GetDateModified(), 45302.75);
    EXPECT_EQ(t->GetRecurrenceKind(), 5);
    EXPECT_EQ(t->GetLastRecurrenceKind(), 2);
    EXPECT_EQ(t->GetEstimatedTime(), 2.5);
    EXPECT_EQ(t->GetActualTime(), 0.25);
    const ITMRecurrenceRule* monthly = t->RecurrenceRules().FindByKind(3);
    EXPECT_EQ(monthly->GetStartDate(), 45313.0);
    EXPECT_EQ(monthly->GetEndKind(), 2);
    // The end date keeps its fraction, although it names a day.
    EXPECT_EQ(monthly->GetEndOnDate(), 45700.999);

    EXPECT_TRUE(k.Task(Id(12))->GetDone());
    EXPECT_EQ(k.Task(Id(13))->GetCategory(), nullptr);  // unresolved: no category

    TTMFilterItem* work = k.kernel.FilterManager()->GetWorkItem();
    EXPECT_EQ(k.kernel.FilterManager()->GetIdText(), Id(20));
    EXPECT_EQ(work->GetFieldCount(), 2);
    auto* fixedCategory = dynamic_cast<TTMFilterItemField_Array*>(work->FindField(QStringLiteral("FCategory")));
    ASSERT_NE(fixedCategory, nullptr);
    EXPECT_TRUE(fixedCategory->GetFixed());
    EXPECT_TRUE(fixedCategory->HasValue(Id(1)));
    ASSERT_EQ(k.kernel.FilterManager()->GetPresetCount(), 1);
    TTMFilterItem* preset = k.kernel.FilterManager()->GetPreset(0);
    EXPECT_EQ(preset->GetName(), QStringLiteral("Urgent work"));
    auto* pri = dynamic_cast<TTMFilterItemField_Array*>(preset->FindField(QStringLiteral("FPriority")));
    ASSERT_NE(pri, nullptr);
    EXPECT_EQ(pri->HideEmpty(), 1);

    ASSERT_EQ(k.kernel.ResourceManager()->Count(), 2);
    const ITMResource* ann = k.kernel.ResourceManager()->GetResource(0);
    EXPECT_EQ(ann->GetDepartment(), QStringLiteral("Press"));
    EXPECT_EQ(ann->GetFtpFileName(), QStringLiteral("ann"));
    EXPECT_EQ(ann->DisplayName(), QStringLiteral("Ann (Editor)"));
    ASSERT_EQ(k.kernel.AssignmentManager()->Count(), 3);
    // The assignment to the unknown task 98 is kept and counted, with no task behind it.
    EXPECT_EQ(k.kernel.AssignmentManager()->GetAssignment(2)->GetTask(), nullptr);
    // The names follow the order of the assignments; both of this task's resources are listed.
    EXPECT_EQ(k.kernel.AssignmentManager()->AssignedNames(t), QStringLiteral("Ann, Bob"));

    TSTColumnListList* layouts = k.kernel.ColumnLayouts();
    ASSERT_EQ(layouts->Count(), 2);
    EXPECT_EQ(layouts->Active(0)->Name, QStringLiteral("Default"));
    EXPECT_EQ(layouts->Active(1)->Name, QStringLiteral("People"));
    EXPECT_EQ(layouts->Get(0)->Columns[1], (TSTColumn{QStringLiteral("colDue"), false, 90, 0}));
    EXPECT_EQ(layouts->Get(0)->Sort, (QStringList{QStringLiteral("0=1"), QStringLiteral("1=0")}));
}

TEST(DatabaseFormat, Version21WrittenBackIsTheSameFile)
{
    Database db = SampleDatabase();
    db.active1 = QStringLiteral("People");  // saving writes the layout's own name
    // References to nothing are written as empty ids (below); everything else
    // comes back byte for byte.
    db.tasks[2].categoryId = Id(3);
    db.assignments[2].taskId = Id(12);
    const QByteArray original = Write(db, 21);
    LoadedKernel k(original);
    ASSERT_TRUE(k.loaded);
    k.kernel.Save();
    const QByteArray written = k.memory->Contents();
    // Sizes are compared first, so the loop below cannot index past the end of the written bytes.
    ASSERT_EQ(written.size(), original.size());
    for (int i = 0; i < original.size(); ++i)
        ASSERT_EQ(written[i], original[i]) << "first difference at byte " << i;
}

TEST(DatabaseFormat, AWorkingFilterStoredWithoutTheCategoryConditionGetsItBack)
{
    Database db = SampleDatabase();
    // Takes out the first condition of the working filter. The reader then has to put the fixed
    // category condition back.
    db.working.conditions.erase(db.working.conditions.begin());
    LoadedKernel k(Write(db, 21));
    ASSERT_TRUE(k.loaded);
    TTMFilterItemField* category = k.kernel.FilterManager()->GetWorkItem()->FindField(QStringLiteral("FCategory"));
    ASSERT_NE(category, nullptr);
    EXPECT_TRUE(category->GetFixed());
}

TEST(DatabaseFormat, ReferencesToNothingAreWrittenAsEmptyIds)
{
    LoadedKernel k(Write(SampleDatabase(), 21));
    ASSERT_TRUE(k.loaded);
    k.kernel.Save();
    // Loads the saved bytes a second time, to show that an empty id is read as no reference and
    // not as an error.
    LoadedKernel again(k.memory->Contents());
    ASSERT_TRUE(again.loaded);
    EXPECT_EQ(again.Task(Id(13))->GetCategory(), nullptr);
    EXPECT_EQ(again.kernel.AssignmentManager()->GetAssignment(2)->GetTask(), nullptr);
    // The raw bytes are searched because the getters give null for an unknown id and for an empty
    // one alike.
    EXPECT_FALSE(k.memory->Contents().contains(Id(99).toLatin1()));
    EXPECT_FALSE(k.memory->Contents().contains(Id(98).toLatin1()));
}

TEST(DatabaseFormat, OlderVersionsLoadUnderTheirGates)
{
    // Each flag tells whether that part of the sample is expected to survive a file of the given
    // version. Where it is false, the checks below expect the default in its place.
    struct Case {
        int version;
        bool recurrenceFields, rtf, estimates, presets, departments, layouts, expanded;
    };
    // The rows show between which versions a field came in. Departments and layouts are missing in
    // 8 and present in 11; the recurrence fields and rich text are present from the 17 row on,
    // estimates and presets in 19. The expanded state is in none of them, and the version 21 test
    // covers it.
    const Case cases[] = {
        {11, false, false, false, false, true, true, false},
        {17, true, true, false, false, true, true, false},
        {19, true, true, true, true, true, true, false},
        {8, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        LoadedKernel k(Write(SampleDatabase(), c.version));
        ASSERT_TRUE(k.loaded);
        EXPECT_EQ(k.kernel.LoadedVersion(), c.version);
        ITMTask* t = k.Task(Id(11));
        ASSERT_NE(t, nullptr);
        // The defaults for files without these fields are kind 5, the single occurrence, for the
        // last recurrence and 0 for the reminder kind.
        EXPECT_EQ(t->GetLastRecurrenceKind(), c.recurrenceFields ? 2 : 5);
        EXPECT_EQ(t->GetReminderKind(), c.recurrenceFields ? 1 : 0);
        // Without a stored rich-text note the plain one is taken.
        EXPECT_EQ(t->NoteRTFText().value(0), c.rtf ? QStringLiteral("{\\rtf1 line one}") : QStringLiteral("line one"));
        EXPECT_EQ(t->GetEstimatedTime(), c.estimates ? 2.5 : 0.0);
        // The modification date and the two resources have no flag, as they load in all four
        // versions.
        EXPECT_EQ(t->GetDateModified(), 45302.75);
        EXPECT_EQ(k.kernel.FilterManager()->GetPresetCount(), c.presets ? 1 : 0);
        EXPECT_EQ(k.kernel.ResourceManager()->Count(), 2);
        EXPECT_EQ(k.kernel.ResourceManager()->GetResource(0)->GetDepartment(),
                  c.departments ? QStringLiteral("Press") : QString());
        EXPECT_EQ(k.kernel.ColumnLayouts()->Count(), c.layouts ? 2 : 0);
        EXPECT_EQ(k.kernel.CategoryManager()->Root()->Child(0)->GetExpanded(0), c.expanded);
        if (c.presets) {
            auto* pri = dynamic_cast<TTMFilterItemField_Array*>(
                k.kernel.FilterManager()->GetPreset(0)->FindField(QStringLiteral("FPriority")));
            ASSERT_NE(pri, nullptr);
            EXPECT_EQ(pri->Values().size(), 2);  // read without the HideEmpty number of later files
            EXPECT_EQ(pri->HideEmpty(), 0);
        }
    }
}

TEST(DatabaseFormat, AnUpgradeRewritesAnOldFileAsVersion21)
{
    const QByteArray v17 = Write(SampleDatabase(), 17);
    LoadedKernel kept(v17, false);
    ASSERT_TRUE(kept.loaded);
    // Loading an old file without the upgrade leaves its bytes alone; the format changes at the
    // next Save.
    EXPECT_EQ(kept.memory->Contents(), v17);
    kept.kernel.Save();
    // 21 is 0x15, stored with the lowest byte first. The length 4 is passed because a plain C
    // string would end at the first zero byte.
    EXPECT_EQ(kept.memory->Contents().left(4), QByteArray("\x15\0\0\0", 4));

    LoadedKernel upgraded(v17, true);
    ASSERT_TRUE(upgraded.loaded);
    // No Save is called here: with the upgrade requested, Load itself rewrites the stream.
    EXPECT_EQ(upgraded.memory->Contents().left(4), QByteArray("\x15\0\0\0", 4));
    LoadedKernel again(upgraded.memory->Contents());
    ASSERT_TRUE(again.loaded);
    EXPECT_EQ(again.kernel.TaskManager()->Count(), 3);
    EXPECT_EQ(again.Task(Id(11))->GetName(), QStringLiteral("Write report"));
}

TEST(DatabaseFormat, LoadTimeRulesForRepeatingAndCoupledTasks)
{
    // A repeating task that starts over takes the current time as its start, which can be compared
    // exactly while the clock stands still.
    testing_support::ClockScope clock(testing_support::Dt(2024, 6, 1, 12, 0));
    Database db = SampleDatabase();
    db.tasks[0].recurrenceKind = 1;  // repeating and stored done: starts over now
    db.tasks[0].done = true;
    db.tasks[1].done = false;        // status Ok but not done: the status marks it done
    db.tasks[2].status = 1;          // Open at 0 % comes back at 1 %
    db.tasks[2].complete = 0;
    LoadedKernel k(Write(db, 21));
    ASSERT_TRUE(k.loaded);
    ITMTask* repeating = k.Task(Id(11));
    EXPECT_FALSE(repeating->GetDone());
    // The start stored for kind 1 was 45311.375. It is replaced by the fixed time, because the
    // task was done and begins a new round.
    EXPECT_EQ(repeating->RecurrenceRules().FindByKind(1)->GetStartDate(), testing_support::Dt(2024, 6, 1, 12, 0));
    EXPECT_TRUE(k.Task(Id(12))->GetDone());
    EXPECT_EQ(k.Task(Id(12))->GetComplete(), 100);
    EXPECT_EQ(k.Task(Id(13))->GetComplete(), 1);
}

namespace {

// What the setters make of a record's done, status, completion, reminder and
// recurrence kind when applied in record order: the reader must come to the
// same task without them.
struct CoupledState {
    bool done, reminderOn;
    TaskStatus status;
    qint32 complete;
    TDateTime kindStart;
};

// Works out the expected result for one stored record by calling the task's own setters in the
// order of the record's fields. The order counts, since a setter may change what an earlier one
// has set; status, for example, comes after completion and can mark the task done. Reordering the
// calls would change the expectation the reader is measured against.
CoupledState ThroughTheSetters(const Task& stored)
{
    TTMTask t(false);
    // The rules have to exist first, because the result of FindByKind below is used without a null
    // check.
    t.RecurrenceRules().CreateDefaults();
    t.SetDone(stored.done);
    t.SetReminderOn(stored.reminderOn);
    t.SetComplete(stored.complete);
    t.SetStatus(TaskCodes::StatusFromByte(stored.status));
    t.SetRecurrenceKind(static_cast<quint8>(stored.recurrenceKind));
    ITMRecurrenceRule* rule = t.RecurrenceRules().FindByKind(t.GetRecurrenceKind());
    // Works because SixRules puts the rule of kind n at index n.
    rule->SetStartDate(stored.rules[static_cast<std::size_t>(stored.recurrenceKind)].start);
    // A repeating task starts over if it was stored as done or if completion or status made it
    // done. Testing t alone would miss a record stored as done that a later setter has opened
    // again.
    if (t.GetRecurrenceKind() != RuleKind::Once && (stored.done || t.GetDone())) {
        t.SetDone(false);
        rule->SetStartDate(Clock::Now());
    }
    return {t.GetDone(), t.GetReminderOn(), t.GetStatus(), t.GetComplete(), rule->GetStartDate()};
}

}  // namespace

TEST(DatabaseFormat, ARecordLoadsAsItsSettersWouldLeaveItWithoutStamps)
{
    testing_support::ClockScope clock(testing_support::Dt(2024, 6, 1, 12, 0));
    Database db = SampleDatabase();
    // A copy, not a reference, since the list it comes from is cleared on the next line. This task
    // has no due date set and no reminder of its own.
    const Task model = db.tasks[2];
    db.tasks.clear();
    // Ids from 100 on stay clear of the numbers used in the sample, which end at 99.
    int n = 100;
    for (bool done : {false, true})
        for (quint8 status = 0; status < 6; ++status)
            for (qint32 complete : {0, 50, 100})
                for (qint32 kind : {5, 1})
                    for (bool reminderOn : {false, true}) {
                        // Runs for 2 * 6 * 3 * 2 * 2 = 144 combinations, giving ids 100 to 243.
                        // They are written into one file and loaded together, so one load serves
                        // them all.
                        Task t = model;
                        t.id = Id(n++);
                        t.done = done;
                        t.status = status;
                        t.complete = complete;
                        t.recurrenceKind = kind;
                        t.reminderOn = reminderOn;
                        db.tasks.push_back(t);
                    }
    db.assignments.clear();
    LoadedKernel k(Write(db, 21));
    ASSERT_TRUE(k.loaded);
    for (const Task& stored : db.tasks) {
        SCOPED_TRACE(testing::Message() << "done " << stored.done << " status " << int(stored.status) << " complete "
                                        << stored.complete << " kind " << stored.recurrenceKind << " reminder "
                                        << stored.reminderOn);
        // Computed under the same fixed clock as the load, so a start date set to the current time
        // is equal on both sides.
        const CoupledState want = ThroughTheSetters(stored);
        const ITMTask* t = k.Task(stored.id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetDone(), want.done);
        EXPECT_EQ(t->GetReminderOn(), want.reminderOn);
        EXPECT_EQ(t->GetStatus(), want.status);
        EXPECT_EQ(t->GetComplete(), want.complete);
        EXPECT_EQ(t->RecurrenceRules().FindByKind(t->GetRecurrenceKind())->GetStartDate(), want.kindStart);
        // The stored dates stay: loading stamps nothing.
        EXPECT_EQ(t->GetDateCreated(), stored.created);
        EXPECT_EQ(t->GetDateOpened(), stored.opened);
        EXPECT_EQ(t->GetDateCompleted(), stored.completed);
        EXPECT_EQ(t->GetDateModified(), stored.modified);
    }
}

TEST(DatabaseFormat, NotesAreKeptAsTextsWithTheirLineBreaksMadeCrLf)
{
    Database db = SampleDatabase();
    db.tasks[0].note = QStringLiteral("one\ntwo\rthree");  // written by some other tool
    db.tasks[0].rtf.clear();                              // defaults to the plain note
    db.tasks[1].note = QStringLiteral("same\r\n");
    db.tasks[1].rtf = QStringLiteral("same\r\n");
    LoadedKernel k(Write(db, 21));
    ASSERT_TRUE(k.loaded);
    const ITMTask* mixed = k.Task(Id(11));
    // Single LF and single CR both become CR LF, and the last line, which had no break, gets one
    // too.
    EXPECT_EQ(mixed->PlainNote(), QStringLiteral("one\r\ntwo\r\nthree\r\n"));
    EXPECT_EQ(mixed->NotePlainText(), (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    EXPECT_EQ(mixed->RtfNote(), mixed->PlainNote());
    // Equal notes share one text.
    const ITMTask* same = k.Task(Id(12));
    // isSharedWith asks whether both strings use the same memory, which a comparison of the texts
    // would not show.
    EXPECT_TRUE(same->RtfNote().isSharedWith(same->PlainNote()));
    EXPECT_EQ(same->NoteRTFText(), QStringList{QStringLiteral("same")});
}

TEST(DatabaseFormat, LegacyVersion5AddsNumberedCategoriesAndMapsPriorities)
{
    Bytes o;
    // The file begins with version 5, the protection flag and the password as plain text.
    o.i32(5).b(true).str(QStringLiteral("pw")).i32(0);
    // Two categories follow, each with a number, a name and an image index: 7 is Home with image
    // 3, 9 is Work with image 4. Tasks refer to these numbers, not to ids.
    o.i32(2).i32(7).str(QStringLiteral("Home")).i32(3).i32(9).str(QStringLiteral("Work")).i32(4);
    struct LegacyTask {
        const char* name;
        quint8 priority;
        qint32 category;
        qint32 complete;
    };
    // Two entries go outside the known values: high names category 5, which the file does not
    // define, and odd has priority 7. The first ends up without a category, the second with normal
    // priority.
    const LegacyTask tasks[] = {{"low", 0, 9, 0}, {"normal", 1, 7, 50}, {"high", 2, 5, 100}, {"odd", 7, 9, 0}};
    o.i32(4);
    for (const LegacyTask& t : tasks) {
        o.i32(1).str(QString::fromLatin1(t.name)).str(QStringLiteral("n\r\n")).byte(t.priority).b(true).dbl(45400.5);
        o.b(false).i32(t.category).b(false).dbl(45400.0).dbl(0.25).str(QString()).i32(t.complete);
        o.str(QStringLiteral("x@example.org"));
    }
    TScriptedPrompt prompt;
    TTMFacade kernel(&prompt);
    auto stream = std::make_unique<TMemoryDatabaseStream>(o.data());
    TMemoryDatabaseStream* memory = stream.get();
    kernel.SetStream(std::move(stream));  // adds "My Tasks" first
    bool asked = false;
    // Has to be set before Load, which calls it in the middle of reading. Setting asked shows that
    // the question was really put.
    kernel.SetPasswordCallback([&](bool* rejected) {
        asked = true;
        *rejected = !kernel.CheckDatabasePassword(QStringLiteral("pw"));
    });
    ASSERT_TRUE(kernel.Load(false));
    EXPECT_TRUE(asked);
    ITMCategory* root = kernel.CategoryManager()->Root();
    // Three, unlike in version 21: the numbered categories are added after the one that SetStream
    // made, which stays. Category 7 is therefore child 1 and category 9 child 2.
    ASSERT_EQ(root->ChildCount(), 3);
    EXPECT_EQ(root->Child(0)->GetName(), QStringLiteral("My Tasks"));
    EXPECT_EQ(root->Child(1)->GetName(), QStringLiteral("Home"));
    EXPECT_EQ(root->Child(2)->GetImageIndex(), 4);
    ITMTaskManager* m = kernel.TaskManager();
    ASSERT_EQ(m->Count(), 4);
    const TaskPriority priorities[] = {TaskPriority::Low, TaskPriority::Normal, TaskPriority::High, TaskPriority::Normal};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m->GetTask(i)->GetPriority(), priorities[i]);
    EXPECT_EQ(m->GetTask(0)->GetCategory(), root->Child(2));
    EXPECT_EQ(m->GetTask(1)->GetCategory(), root->Child(1));
    EXPECT_EQ(m->GetTask(2)->GetCategory(), nullptr);
    // This version stores no status, so it follows from completion: 50 percent gives Open and 0
    // percent gives Created.
    EXPECT_EQ(m->GetTask(1)->GetStatus(), TaskStatus::Open);
    EXPECT_EQ(m->GetTask(0)->GetStatus(), TaskStatus::Created);
    EXPECT_EQ(m->GetTask(0)->GetReminderEMail(), QStringLiteral("x@example.org"));
    EXPECT_TRUE(m->GetTask(0)->GetReminderShowMessage());  // not stored before version 6
    // Read once, then written at once in the current layout, with a verifier.
    EXPECT_EQ(memory->Contents().left(4), QByteArray("\x15\0\0\0", 4));
    EXPECT_FALSE(memory->Contents().contains("pw\x01"));
    // The prefix marks an encoded Argon2id hash: the plain password of the old file has been
    // replaced by a verifier.
    EXPECT_TRUE(kernel.PasswordVerifier().startsWith(QStringLiteral("$argon2id$")));
}

TEST(DatabaseFormat, AProtectedFileAsksAndIsClosedWhenRefused)
{
    Database db = SampleDatabase();
    db.passwordProtected = true;
    db.verifier = QStringLiteral("letmein");  // an older program's password text
    const QByteArray bytes = Write(db, 21);
    // Each round starts from the same bytes with a new kernel and stream, so the refused attempt
    // cannot affect the accepted one.
    for (const QString& typed : {QStringLiteral("wrong"), QStringLiteral("letmein")}) {
        TScriptedPrompt prompt;
        TTMFacade kernel(&prompt);
        auto stream = std::make_unique<TMemoryDatabaseStream>(bytes);
        TMemoryDatabaseStream* memory = stream.get();
        kernel.SetStream(std::move(stream));
        kernel.SetPasswordCallback([&](bool* rejected) { *rejected = !kernel.CheckDatabasePassword(typed); });
        // True for the wrong password as well: a refusal is no read error. LoadRejected tells the
        // two outcomes apart, and a refused kernel has no database and no tasks.
        EXPECT_TRUE(kernel.Load(false));
        if (typed == QStringLiteral("wrong")) {
            EXPECT_TRUE(kernel.LoadRejected());
            EXPECT_FALSE(kernel.HasDatabase());
            EXPECT_EQ(kernel.TaskManager()->Count(), 0);
            continue;
        }
        EXPECT_FALSE(kernel.LoadRejected());
        EXPECT_EQ(kernel.TaskManager()->Count(), 3);
        // After the right password, saving replaces the old text with a hash, so the typed word no
        // longer occurs in the file.
        kernel.Save();
        EXPECT_FALSE(memory->Contents().contains("letmein"));
        // A second kernel reads the saved bytes, to show that the hash accepts the password it was
        // made from.
        TTMFacade reread(&prompt);
        reread.SetStream(std::make_unique<TMemoryDatabaseStream>(memory->Contents()));
        // Starts as false, so the test also fails if the callback is never called.
        bool ok = false;
        reread.SetPasswordCallback([&](bool* rejected) {
            ok = reread.CheckDatabasePassword(QStringLiteral("letmein"));
            *rejected = !ok;
        });
        EXPECT_TRUE(reread.Load(false));
        EXPECT_TRUE(ok);
        EXPECT_TRUE(reread.PasswordVerifier().startsWith(QStringLiteral("$argon2id$")));
    }
}

TEST(DatabaseFormat, DamagedFilesGiveTheReadErrorAndAClearedKernel)
{
    // The cuts below start at length 1, because a file without any bytes loads as a new database.
    // Lengths up to 64 are all tried, since the header lies there; after that every seventh length
    // keeps the number of loads down.
    const QByteArray good = Write(SampleDatabase(), 21);
    // Demands the same outcome for any damage: Load fails, the message appears exactly once and
    // nothing half read remains. The check for no categories also covers the one a new kernel
    // starts with.
    auto expectRefused = [](const QByteArray& bytes, const std::string& what) {
        LoadedKernel k(bytes);
        EXPECT_FALSE(k.loaded) << what;
        EXPECT_EQ(k.prompt.Messages, QStringList{QStringLiteral("Error while reading file.")}) << what;
        EXPECT_FALSE(k.kernel.HasDatabase()) << what;
        EXPECT_EQ(k.kernel.TaskManager()->Count(), 0) << what;
        EXPECT_EQ(k.kernel.CategoryManager()->Root()->ChildCount(), 0) << what;
        EXPECT_EQ(k.kernel.ResourceManager()->Count(), 0) << what;
    };
    // Every cut short of the whole file.
    for (int length = 1; length < good.size(); length += (length < 64 ? 1 : 7))
        expectRefused(good.left(length), "cut at " + std::to_string(length));

    // From here on the files have their full length, and a single value in them is wrong. The
    // sample is built anew each time, so that just one fault is present.
    Database db = SampleDatabase();
    db.presets[0].conditions[0].className = QStringLiteral("TTMFilterItemField_Color");
    expectRefused(Write(db, 21), "unknown condition class");
    db = SampleDatabase();
    // The kinds run from 0 to 5. Without a range check, 9 would ask for a rule that does not
    // exist.
    db.tasks[1].recurrenceKind = 9;
    expectRefused(Write(db, 21), "recurrence kind out of range");
    db = SampleDatabase();
    // An unknown resource refuses the whole file, whereas an unknown task or category is merely
    // read as no reference.
    db.assignments[0].resourceId = Id(77);
    expectRefused(Write(db, 21), "assignment of an unknown resource");
    QByteArray newer = good;
    // The version's lowest byte comes first, so this makes it 22, one above the newest the reader
    // knows.
    newer[0] = 22;
    expectRefused(newer, "a newer format");
    QByteArray huge = good;
    // The length takes four bytes from offset 6, lowest first. With 0x7f in the highest it is more
    // than two billion and still positive, so a check for negative lengths would let it pass; it
    // has to be compared with the bytes that are left.
    huge[5 + 1] = '\xff';  // the verifier's length
    huge[5 + 4] = '\x7f';
    expectRefused(huge, "a length beyond the file");
}

TEST(DatabaseFormat, FlippedBytesNeverCrashTheReader)
{
    const QByteArray good = Write(SampleDatabase(), 21);
    for (int i = 0; i < good.size(); i += 3) {
        QByteArray bad = good;
        // XOR with a value other than zero changes the byte in every case. 0x5A flips four bits in
        // both halves, so lengths, flags and text are all disturbed.
        bad[i] = static_cast<char>(bad[i] ^ 0x5A);
        LoadedKernel k(bad);
        // Some changes, such as one inside a name, still give a readable file, so success is
        // allowed. What has to hold is that a failed load leaves no tasks behind.
        if (!k.loaded) {
            EXPECT_EQ(k.kernel.TaskManager()->Count(), 0);
        }
    }
}

TEST(DatabaseFormat, AnEmptyDatabaseIsWrittenAsTheMinimalFile)
{
    // The braces matter: with round brackets, k(QByteArray()) would declare a function instead of
    // an object.
    LoadedKernel k{QByteArray()};
    ASSERT_TRUE(k.loaded);
    // A file without bytes loads as a new database, which already has a starting category. It is
    // removed so that the saved file is really empty.
    k.kernel.CategoryManager()->Clear();
    k.kernel.Save();
    const QByteArray bytes = k.memory->Contents();
    // Makes sure the file goes on after the 14 bytes compared below; it may not end with them.
    ASSERT_GE(bytes.size(), 15);
    EXPECT_EQ(testing_support::ToHex(bytes.left(14)), QStringLiteral("15 00 00 00 01 00 00 00 00 00 00 00 00 00"));
    // An empty database written and read back is still empty.
    LoadedKernel again(bytes);
    ASSERT_TRUE(again.loaded);
    EXPECT_EQ(again.kernel.CategoryManager()->Root()->ChildCount(), 0);
    // The one condition is the fixed category condition, which the working filter has even in an
    // empty database.
    EXPECT_EQ(again.kernel.FilterManager()->GetWorkItem()->GetFieldCount(), 1);
    EXPECT_EQ(again.kernel.ColumnLayouts()->Count(), 0);
}

TEST(DatabaseFormat, AClipboardPayloadOfAnOlderVersionPastesUnderThatVersionsGates)
{
    // Version 17: rules and the rich-text note are there, the effort figures not yet.
    Bytes payload;
    // The payload begins with its own version, and pasting reads the task by that number and not
    // by the current format. The task below has to be written for the same version, or the fields
    // would no longer line up.
    payload.i32(17).byte(1).i32(1);
    fixture::WriteTask(payload, SampleDatabase().tasks[0], 17);
    TMemoryClipboard clipboard;
    clipboard.SetData(kTaskClipboardFormat, payload.data());

    TScriptedPrompt prompt;
    TTMFacade kernel(&prompt, &clipboard);
    kernel.SetStream(std::make_unique<TMemoryDatabaseStream>());
    // SetStream has already made this category, so no Load is needed before pasting.
    ITMCategory* inbox = kernel.CategoryManager()->Root()->Child(0);
    std::vector<ITMTask*> pasted;
    kernel.PasteTasksFromClipboard(inbox, &pasted);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0]->GetName(), QStringLiteral("Write report"));
    // A pasted task gets a new id, since the original with id 11 may still be in the database. Its
    // category is the paste target and not the stored one.
    EXPECT_NE(pasted[0]->GetIdText(), Id(11));
    EXPECT_EQ(pasted[0]->GetCategory(), inbox);
    EXPECT_EQ(pasted[0]->GetLastRecurrenceKind(), 2);
    EXPECT_EQ(pasted[0]->NoteRTFText().value(0), QStringLiteral("{\\rtf1 line one}"));
    // The sample task has an estimate of 2.5, but version 17 has no place for it, so the default
    // of 0 is expected.
    EXPECT_EQ(pasted[0]->GetEstimatedTime(), 0.0);
    EXPECT_TRUE(prompt.Messages.isEmpty());
}
