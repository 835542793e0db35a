/*
 * Checks the editable copy of a task that exists before any task does: its defaults, how status
 * and completion drive each other, its validation, and its conversion into a real task. A draft is
 * filled field by field, Check reports the first problem with its field, and Create writes the
 * values into a kernel or throws without adding anything. The rule tables run on a new draft per
 * row, and where a kernel is involved on a new one too, so rows cannot affect each other. Where
 * times matter, a ClockScope must be in force before the draft is built, because its defaults come
 * from the clock.
 */
#include "document/TaskDraft.h"

#include "document/TMFacade.h"
#include "filtering/TMFilterItem.h"
#include "filtering/TMFilterItemFieldTypes.h"
#include "filtering/TMFilterManager.h"
#include "kernel/ITMCategory.h"
#include "kernel/Prompt.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskListeners.h"
#include "kernel/TTMTaskManager.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::ClockScope;
using testing_support::Dt;

namespace {

// The prompt is declared before the kernel that receives its address, so it is still there while
// the kernel is destroyed.
struct Document {
    TScriptedPrompt prompt;
    TTMFacade kernel{&prompt};

    // Without a parent the category goes under the root. No stream is set in this fixture, so the
    // tree starts empty and the first category added this way is the first top-level one.
    ITMCategory* AddCategory(const QString& name, ITMCategory* parent = nullptr)
    {
        ITMCategory* category = (parent ? parent : kernel.CategoryManager()->Root())->AddChild();
        category->SetName(name);
        return category;
    }
    // Adds the id to the working filter's category condition, which is where the draft looks for
    // the chosen category. The id is not checked here, so a test can choose one that does not
    // exist.
    void ChooseInTree(const QString& id)
    {
        static_cast<TTMFilterItemField_Array*>(
            kernel.FilterManager()->GetWorkItem()->FindField(QStringLiteral("FCategory")))
            ->AddValue(id, QString());
    }
};

// A draft that passes every check, in the document's first category.
TTaskDraft ValidDraft(Document& doc)
{
    TTaskDraft draft;
    draft.name = QStringLiteral("Write report");
    // Each call adds another "Work" category to the document, so two drafts made from one document
    // sit in two different categories.
    draft.categoryId = doc.AddCategory(QStringLiteral("Work"))->GetIdText();
    return draft;
}

// What the document tells its clients and the task manager's listeners, in order.
class Recorder : public IKernelClient, public ITaskEventListener {
public:
    // Client calls and task notices share this list, which shows whether a task is announced
    // inside the batch.
    std::vector<std::string> log;

    void BeforeSave(QIODevice*) override {}
    void AfterSave(QIODevice*) override {}
    void AfterLoad(QIODevice*, bool) override {}
    void BeginUpdate() override { log.push_back("begin"); }
    void EndUpdate() override { log.push_back("end"); }
    void TaskAdded(ITMTask* task, int index) override
    {
        // The task is complete by the time it is announced.
        log.push_back("added " + task->GetName().toStdString() + "@" + std::to_string(index) +
                      (task->GetCategory() ? " in " + task->GetCategory()->GetName().toStdString() : ""));
    }
    void TaskDeleted(int) override {}
    void TaskDeleting(ITMTask*, int) override {}
    void TaskChanged(ITMTask*, int) override {}
    void TaskMoved(int, int) override {}
    void TasksReset() override {}
};

}  // namespace

TEST(TaskDraft, ANewDraftHoldsTheEditorsDefaults)
{
    // The odd 20 seconds show that the defaults keep the full time and do not round to the minute.
    const ClockScope clock(Dt(2024, 5, 15, 10, 30, 20));
    const TTaskDraft draft;
    EXPECT_TRUE(draft.name.isEmpty());
    EXPECT_TRUE(draft.categoryId.isEmpty());
    EXPECT_EQ(draft.priority, TaskPriority::Normal);
    EXPECT_EQ(draft.status, TaskStatus::Created);
    EXPECT_EQ(draft.complete, 0);
    EXPECT_FALSE(draft.done);
    EXPECT_FALSE(draft.hasDueDate);
    EXPECT_EQ(draft.dueDate, Dt(2024, 5, 15, 10, 30, 20));
    EXPECT_EQ(draft.onceDue, Dt(2024, 5, 15, 10, 30, 20));
    EXPECT_FALSE(draft.reminderOn);
    EXPECT_EQ(draft.reminderKind, ReminderKind::At);
    // The reminder's moment is held in two parts: the date at midnight here and the time of day,
    // 10:30:20, in the next field. Each can be empty by itself.
    EXPECT_EQ(draft.reminderDate, Dt(2024, 5, 15));
    EXPECT_EQ(draft.reminderTime, DateUtil::TimeOf(Dt(2024, 5, 15, 10, 30, 20)));
    EXPECT_EQ(draft.beforeValue, 1);
    EXPECT_EQ(draft.beforeUnit, ReminderUnit::Minutes);
    EXPECT_TRUE(draft.showMessage);
    EXPECT_EQ(draft.recurrenceKind, RuleKind::Once);
    EXPECT_EQ(draft.lastRecurrenceKind, RuleKind::Once);
    // Built under the same pinned clock as the draft, so that any start times taken from the clock
    // agree.
    TTMRecurrenceRuleList defaults;
    defaults.CreateDefaults();
    EXPECT_TRUE(draft.rules.IsEqual(defaults));
}

TEST(TaskDraft, TheDefaultCategoryIsTheOneChosenInTheTreeElseTheFirstTopLevelOne)
{
    struct Case {
        const char* what;
        bool chooseReports;
        bool chooseUnknown;
        const char* expected;  // name; empty for none
    };
    const Case cases[] = {
        {"nothing chosen", false, false, "Work"},
        {"a subcategory chosen", true, false, "Reports"},
        {"a category chosen that is gone", false, true, "Work"},
    };
    for (const Case& c : cases) {
        // A new document for each row; a category chosen in one row would otherwise still be
        // chosen in the next.
        Document doc;
        // Added first, since the fallback takes the first top-level category. "Home" gives the
        // fallback a second candidate that it must pass over.
        ITMCategory* work = doc.AddCategory(QStringLiteral("Work"));
        ITMCategory* reports = doc.AddCategory(QStringLiteral("Reports"), work);
        doc.AddCategory(QStringLiteral("Home"));
        // An id that matches no category must lead to the fallback and not be handed on to the
        // draft.
        if (c.chooseUnknown)
            doc.ChooseInTree(QStringLiteral("{00000000-0000-0000-0000-00000000ABCD}"));
        if (c.chooseReports)
            doc.ChooseInTree(reports->GetIdText());
        const ITMCategory* category = doc.kernel.CategoryManager()->FindById(TTaskDraft::DefaultCategoryId(doc.kernel));
        ASSERT_NE(category, nullptr) << c.what;
        EXPECT_EQ(category->GetName(), QLatin1String(c.expected)) << c.what;
    }
    Document empty;
    // Without any category there is nothing to fall back on, and the result is an empty id.
    EXPECT_TRUE(TTaskDraft::DefaultCategoryId(empty.kernel).isEmpty());
}

TEST(TaskDraft, RemembersTheRulesOfAReadableHistory)
{
    QTemporaryDir dir;
    const QString complete = dir.filePath(QStringLiteral("complete.dsk"));
    const QString partial = dir.filePath(QStringLiteral("partial.dsk"));
    const QString damaged = dir.filePath(QStringLiteral("damaged.dsk"));
    TTMRecurrenceRuleList remembered;
    remembered.CreateDefaults();
    // This one changed start date makes the remembered rules differ from the defaults; without it
    // a history that was not read would look the same as one that was.
    remembered.FindByKind(RuleKind::Weekly)->SetStartDate(Dt(2023, 1, 2, 8, 0));
    remembered.SaveToFile(complete);
    TTMRecurrenceRuleList threeKinds;
    // The rule kinds are consecutive numbers, so this range covers Hourly to Weekly inclusive and
    // leaves the later kinds out of the file.
    for (quint8 kind = RuleKind::Hourly; kind <= RuleKind::Weekly; ++kind)
        threeKinds.Add(TTMRecurrenceRuleFactory::Instance().CreateRule(kind));
    // The same change as in the complete history, so that once the missing kinds are filled with
    // defaults both files must give equal rules.
    threeKinds.FindByKind(RuleKind::Weekly)->SetStartDate(Dt(2023, 1, 2, 8, 0));
    threeKinds.SaveToFile(partial);
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given because the text contains zero bytes; written as a C string it would
    // stop after the first byte.
    file.write("\x01\x00\x00\x00\x06", 5);
    // Flushes the bytes to disk before a draft tries to read them.
    file.close();

    struct Case {
        QString path;
        bool remembers;
    };
    // A kind the history lacks gets its default rule.
    const Case cases[] = {{complete, true},
                          {partial, true},
                          {damaged, false},
                          {dir.filePath(QStringLiteral("missing.dsk")), false}};
    for (const Case& c : cases) {
        TTaskDraft draft;
        draft.LoadRecurrenceHistory(c.path);
        // For the damaged and the missing file the draft keeps its defaults, which differ from the
        // remembered rules in the weekly start date.
        EXPECT_EQ(draft.rules.IsEqual(remembered), c.remembers) << c.path.toStdString();
        // Holds for each row: whatever the file contains, the draft ends up with one full set of
        // kinds.
        EXPECT_EQ(draft.rules.Count(), RuleKind::Count) << c.path.toStdString();
    }
}

TEST(TaskDraft, TheStatusSetsTheCompletionAndTheCompletionTheStatus)
{
    struct StatusCase {
        TaskStatus from;
        qint32 complete;
        TaskStatus to;
        qint32 expected;
        bool editable, done;
    };
    // Opening moves the completion off both ends: 0 becomes 1 and 100 becomes 99, while 40 stays.
    // Waiting keeps the number, even 100; PutOnHold turns 100 into 0 but keeps 40; Ok and
    // Cancelled give 100. In each row the draft is done exactly when the result is 100, and
    // completion is editable just for Created and Open.
    const StatusCase statusCases[] = {
        {TaskStatus::Open, 40, TaskStatus::Created, 0, true, false},
        {TaskStatus::Created, 0, TaskStatus::Open, 1, true, false},
        {TaskStatus::Ok, 100, TaskStatus::Open, 99, true, false},
        {TaskStatus::Open, 40, TaskStatus::Open, 40, true, false},
        {TaskStatus::Open, 40, TaskStatus::Waiting, 40, false, false},
        {TaskStatus::Ok, 100, TaskStatus::Waiting, 100, false, true},
        {TaskStatus::Ok, 100, TaskStatus::PutOnHold, 0, false, false},
        {TaskStatus::Open, 40, TaskStatus::PutOnHold, 40, false, false},
        {TaskStatus::Open, 40, TaskStatus::Cancelled, 100, false, true},
        {TaskStatus::Created, 0, TaskStatus::Ok, 100, false, true},
    };
    for (const StatusCase& c : statusCases) {
        TTaskDraft draft;
        // Written directly instead of through ChangeStatus, which would adjust the completion and
        // spoil the starting point. The done flag stays at its default false, so the row from Ok
        // to Waiting also shows that ChangeStatus works it out anew.
        draft.status = c.from;
        draft.complete = c.complete;
        draft.ChangeStatus(c.to);
        const std::string what = TaskCodes::Token(c.from).toStdString() + "@" + std::to_string(c.complete) + "->" +
                                 TaskCodes::Token(c.to).toStdString();
        EXPECT_EQ(draft.status, c.to) << what;
        EXPECT_EQ(draft.complete, c.expected) << what;
        EXPECT_EQ(draft.CompleteEditable(), c.editable) << what;
        EXPECT_EQ(draft.done, c.done) << what;
    }

    struct CompleteCase {
        TaskStatus from;
        qint32 complete;
        TaskStatus status;
        qint32 expected;
        bool done;
    };
    // A typed number moves the status: 50 turns Created into Open, and 100 gives Ok. A typed 0 on
    // an open draft stays 0 and stays Open, unlike a change of status to Open, which raises 0 to
    // 1.
    const CompleteCase completeCases[] = {
        {TaskStatus::Created, 50, TaskStatus::Open, 50, false},
        {TaskStatus::Open, 100, TaskStatus::Ok, 100, true},
        {TaskStatus::Created, 100, TaskStatus::Ok, 100, true},
        {TaskStatus::Open, 0, TaskStatus::Open, 0, false},
    };
    for (const CompleteCase& c : completeCases) {
        TTaskDraft draft;
        // Goes through ChangeStatus this time, so an open draft already stands at 1 before the
        // number is typed.
        draft.ChangeStatus(c.from);
        draft.ChangeComplete(c.complete);
        const std::string what = TaskCodes::Token(c.from).toStdString() + " typed " + std::to_string(c.complete);
        EXPECT_EQ(draft.status, c.status) << what;
        EXPECT_EQ(draft.complete, c.expected) << what;
        EXPECT_EQ(draft.done, c.done) << what;
    }
}

TEST(TaskDraft, ChecksInTheEditorsOrderAndNamesTheField)
{
    QTemporaryDir dir;
    // An empty file will do, as the check passes it without regard to its content.
    const QString sound = dir.filePath(QStringLiteral("ding.wav"));
    QFile soundFile(sound);
    ASSERT_TRUE(soundFile.open(QIODevice::WriteOnly));
    soundFile.close();
    const QString noSound = dir.filePath(QStringLiteral("gone.wav"));

    using Field = TTaskDraft::Field;
    struct Case {
        const char* what;
        // A plain function pointer, which a lambda converts to only if it captures nothing. That
        // is why both sound paths are passed as arguments.
        void (*change)(TTaskDraft&, const QString& sound, const QString& noSound);
        // No value means that the draft passes.
        std::optional<Field> field;
        QString message;
    };
    const Case cases[] = {
        {"valid", [](TTaskDraft&, const QString&, const QString&) {}, std::nullopt, QString()},
        {"no name before no category",
         [](TTaskDraft& d, const QString&, const QString&) {
             // A name of blanks counts as empty. The category is cleared too, to show that the
             // name is reported first.
             d.name = QStringLiteral("  ");
             d.categoryId.clear();
         },
         Field::Name, QStringLiteral("You must fill 'Name'")},
        {"no category", [](TTaskDraft& d, const QString&, const QString&) { d.categoryId.clear(); }, Field::Category,
         QStringLiteral("You must select 'Category'")},
        {"due date on, boxes empty",
         [](TTaskDraft& d, const QString&, const QString&) {
             // The reminder's date is missing as well, yet the due date has to be the one
             // reported.
             d.hasDueDate = true;
             d.onceDue.reset();
             d.reminderOn = true;
             d.reminderDate.reset();
         },
         Field::DueDate, QStringLiteral("You must fill 'Due Date'")},
        {"no due date needs no boxes", [](TTaskDraft& d, const QString&, const QString&) { d.onceDue.reset(); },
         std::nullopt, QString()},
        {"reminder at, no date",
         [](TTaskDraft& d, const QString&, const QString&) {
             // With both parts empty, the date is reported before the time.
             d.reminderOn = true;
             d.reminderDate.reset();
             d.reminderTime.reset();
         },
         Field::ReminderDate, QStringLiteral("You must fill 'Reminder Date'")},
        {"reminder at, no time",
         [](TTaskDraft& d, const QString&, const QString&) {
             d.reminderOn = true;
             d.reminderTime.reset();
         },
         Field::ReminderTime, QStringLiteral("You must fill 'Reminder Time'")},
        {"reminder off needs nothing",
         [](TTaskDraft& d, const QString&, const QString& gone) {
             // Three faults that would each matter with the reminder on; as it is off by default,
             // none is looked at.
             d.reminderDate.reset();
             d.beforeValue.reset();
             d.reminderSound = gone;
         },
         std::nullopt, QString()},
        {"reminder before, no amount",
         [](TTaskDraft& d, const QString&, const QString&) {
             d.reminderOn = true;
             d.reminderKind = ReminderKind::Before;
             // Cleared to show that a Before reminder does not need a date. With amount and unit
             // both empty, the amount is reported first.
             d.reminderDate.reset();
             d.beforeValue.reset();
             d.beforeUnit.reset();
         },
         Field::BeforeValue, QStringLiteral("You must fill 'Before'.")},
        {"reminder before, no unit",
         [](TTaskDraft& d, const QString&, const QString&) {
             d.reminderOn = true;
             d.reminderKind = ReminderKind::Before;
             d.beforeUnit.reset();
         },
         Field::BeforeUnit, QStringLiteral("You must fill 'Before Kind'.")},
        {"sound that exists",
         [](TTaskDraft& d, const QString& s, const QString&) {
             d.reminderOn = true;
             d.reminderSound = s;
         },
         std::nullopt, QString()},
        {"sound that is gone",
         [](TTaskDraft& d, const QString&, const QString& gone) {
             d.reminderOn = true;
             d.reminderSound = gone;
         },
         Field::ReminderSound, QStringLiteral("Sound file ('%1') wasn't found").arg(noSound)},
    };
    for (const Case& c : cases) {
        Document doc;
        TTaskDraft draft = ValidDraft(doc);
        // The change is applied to a draft that passes, so whatever Check finds was put there by
        // the row itself.
        c.change(draft, sound, noSound);
        const std::optional<TTaskDraft::Problem> problem = draft.Check();
        // Must end the test on a mismatch, because the expected field is dereferenced below and an
        // empty optional has none to give.
        ASSERT_EQ(problem.has_value(), c.field.has_value()) << c.what;
        if (!problem)
            continue;
        EXPECT_EQ(problem->field, *c.field) << c.what;
        EXPECT_EQ(problem->message, c.message) << c.what;
    }
}

TEST(TaskDraft, CreateWritesTheFieldsAndAnnouncesTheTaskInOneBatch)
{
    // The draft is built at 10:30 and written at 10:45, which lets the checks tell values taken at
    // creation from those taken when the draft was filled.
    const ClockScope clock(Dt(2024, 5, 15, 10, 30));
    Document doc;
    Recorder recorder;
    doc.kernel.AddClient(&recorder);
    doc.kernel.Tasks()->AddListener(&recorder);
    // The recorder is already attached here, yet the expected log starts with Create's own batch:
    // adding a category does not open one.
    TTaskDraft draft = ValidDraft(doc);
    draft.priority = TaskPriority::High;
    draft.plainNote = {QStringLiteral("first"), QStringLiteral("second")};
    draft.hasDueDate = true;
    // The draft's separate dueDate stays at 10:30 on the 15th. The task must get this value
    // instead, since the recurrence kind is Once.
    draft.onceDue = Dt(2024, 5, 20, 9, 0);
    draft.url = QStringLiteral("https://example.org/r");
    draft.estimatedDays = 2.5;
    // Takes the draft from Created to Open and so raises the completion from 0 to 1, the value
    // expected on the task.
    draft.ChangeStatus(TaskStatus::Open);
    draft.reminderOn = true;
    draft.reminderKind = ReminderKind::Before;
    draft.beforeValue = 2;
    draft.beforeUnit = ReminderUnit::Hours;

    const ClockScope later(Dt(2024, 5, 15, 10, 45));
    ITMTask* task = draft.Create(doc.kernel);
    // The recorder is declared after the document and destroyed before it, so it is taken out of
    // both lists while it still exists.
    doc.kernel.Tasks()->RemoveListener(&recorder);
    doc.kernel.RemoveClient(&recorder);

    // Index, name and category appear in one notice between begin and end, so the fields were
    // written before the task was announced.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin", "added Write report@0 in Work", "end"}));
    ASSERT_EQ(doc.kernel.Tasks()->Count(), 1);
    EXPECT_EQ(doc.kernel.Tasks()->GetTask(0), task);
    EXPECT_EQ(task->GetPriority(), TaskPriority::High);
    EXPECT_EQ(task->NotePlainText(), draft.plainNote);
    EXPECT_TRUE(task->GetHasDueDate());
    // The edited due date travels in the Once rule.
    EXPECT_EQ(task->GetDueDate(), Dt(2024, 5, 20, 9, 0));
    EXPECT_EQ(task->GetRecurrenceKind(), RuleKind::Once);
    EXPECT_EQ(task->GetStatus(), TaskStatus::Open);
    EXPECT_EQ(task->GetComplete(), 1);
    // The opened date is the time of Create, not 10:30, when the draft's status was changed.
    EXPECT_EQ(task->GetDateOpened(), Dt(2024, 5, 15, 10, 45));
    EXPECT_FALSE(task->GetDone());
    EXPECT_EQ(task->GetURL(), draft.url);
    EXPECT_EQ(task->GetEstimatedTime(), 2.5);
    EXPECT_EQ(task->GetDateModified(), Dt(2024, 5, 15, 10, 45));
    // The alarm is computed from the fields as written: two hours before the due date.
    EXPECT_EQ(task->GetReminderDateTime(), Dt(2024, 5, 20, 7, 0));
    EXPECT_FALSE(task->GetEditing());
}

TEST(TaskDraft, ADoneDraftIsDoneAndARepeatingOneCompletesItsFirstOccurrence)
{
    const ClockScope clock(Dt(2024, 5, 15, 10, 30));
    {
        // In a scope of its own, so that this document is gone before the second one is built
        // under the same name.
        Document doc;
        TTaskDraft draft = ValidDraft(doc);
        draft.ChangeStatus(TaskStatus::Ok);
        const ITMTask* task = draft.Create(doc.kernel);
        EXPECT_TRUE(task->GetDone());
        EXPECT_EQ(task->GetComplete(), 100);
        EXPECT_EQ(doc.kernel.Tasks()->Count(), 1);
    }
    Document doc;
    TTaskDraft draft = ValidDraft(doc);
    draft.hasDueDate = true;
    // Both default to Once and are moved together, which keeps the previous kind in line with the
    // current one.
    draft.recurrenceKind = draft.lastRecurrenceKind = RuleKind::Daily;
    // Fixes the first occurrence at 16 May, 9:00. Completing it moves the daily series on by one
    // day, to 17 May at the same time.
    draft.rules.FindByKind(RuleKind::Daily)->SetStartDate(Dt(2024, 5, 16, 9, 0));
    draft.ChangeStatus(TaskStatus::Ok);
    const ITMTask* series = draft.Create(doc.kernel);
    // The finished occurrence is a task of its own; the series goes on, not done.
    ASSERT_EQ(doc.kernel.Tasks()->Count(), 2);
    // Picks whichever of the two tasks is not the series, so the test does not depend on where the
    // finished occurrence is inserted.
    const ITMTask* occurrence = doc.kernel.Tasks()->GetTask(0) == series ? doc.kernel.Tasks()->GetTask(1)
                                                                          : doc.kernel.Tasks()->GetTask(0);
    EXPECT_TRUE(occurrence->GetDone());
    EXPECT_EQ(occurrence->GetName(), QStringLiteral("Write report"));
    EXPECT_EQ(occurrence->GetDueDate(), Dt(2024, 5, 16, 9, 0));
    EXPECT_FALSE(series->GetDone());
    EXPECT_EQ(series->GetRecurrenceKind(), RuleKind::Daily);
    EXPECT_EQ(series->GetDueDate(), Dt(2024, 5, 17, 9, 0));
}

TEST(TaskDraft, CreateRefusesADraftThatFailsACheckAndAddsNothing)
{
    Document doc;
    TTaskDraft unnamed = ValidDraft(doc);
    unnamed.name.clear();
    TTaskDraft elsewhere = ValidDraft(doc);
    // Filled but unknown, so a check for an empty id would let it through; the refusal has to come
    // from looking the category up in this document.
    elsewhere.categoryId = QStringLiteral("{00000000-0000-0000-0000-00000000ABCD}");
    // Pointers rather than copies, because the handler below compares addresses to decide which
    // field to expect.
    for (const TTaskDraft* draft : {&unnamed, &elsewhere}) {
        try {
            draft->Create(doc.kernel);
            // Reached only when Create returns normally, which would mean the draft was accepted.
            // An exception of another type is not caught here and fails the test too.
            ADD_FAILURE() << "created " << draft->name.toStdString();
        } catch (const ETaskDraftRefused& refused) {
            EXPECT_EQ(refused.Problem().field,
                      draft == &unnamed ? TTaskDraft::Field::Name : TTaskDraft::Field::Category);
        }
    }
    // Checked after both attempts, so neither refusal may leave a half-made task behind.
    EXPECT_EQ(doc.kernel.Tasks()->Count(), 0);
}
