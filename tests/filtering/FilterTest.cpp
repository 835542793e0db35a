// Filters: matching tasks through the working filter, editing conditions, and
// the presets with their change events.
#include "FilterTestSupport.h"

#include "base/KernelErrors.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace filter_testing;
using testing_support::Dt;

namespace {

// Runs a filter manager's working filter over tasks whose field values are scripted, then edits
// its conditions and stores them as presets. The filter tests start from a fresh FilterKernel,
// whose working filter already holds the fixed FCategory condition at index 0, so an added
// condition begins at index 1. Verdicts come from Accepts, which asks the value provider for
// values, and the provider's counters show how many conditions really needed one. An EventLog is
// attached after the setup a test wants to leave out, so the expected entries cover just the calls
// that follow it.
const QString kWeekly = QStringLiteral("Weekly Report");
const QString kCatA = QStringLiteral("{00000000-0000-0000-0000-00000000000A}");
const QString kCatB = QStringLiteral("{00000000-0000-0000-0000-00000000000B}");

}  // namespace

// Three added conditions stay out of the verdict for two reasons: the text and date conditions
// hold nothing to test, and the status condition is switched off. The fixed category condition is
// empty as well.
TEST(FilterMatching, NoConditionsOrOnlyEmptyAndDisabledOnesAcceptEveryTask)
{
    FilterKernel k;
    const ITMTask& task = k.values.Task({{"FTaskName", kWeekly}, {"FStatus", 1}});
    EXPECT_TRUE(k.Work()->Accepts(task));

    Add<TTMFilterItemField_String>(k.Work(), QStringLiteral("FTaskName"));
    Add<TTMFilterItemField_Date>(k.Work(), QStringLiteral("FDueDate"));
    auto* status = Add<TTMFilterItemField_Array>(k.Work(), QStringLiteral("FStatus"));
    // Key 5 would reject this task, whose status is 1, so it is the disabling that keeps the
    // verdict true.
    status->AddValue(QStringLiteral("5"), QStringLiteral("Ok"));
    status->SetEnabled(false);
    EXPECT_TRUE(k.Work()->Accepts(task));
    EXPECT_EQ(k.values.valueCalls, 0);  // nothing was evaluated
}

// The conditions are joined by "and". The task's status is the number 1 while the condition's key
// is the text "1", and "rep" is found in "Weekly Report" regardless of case.
TEST(FilterMatching, EveryTakingPartConditionMustAcceptAndTheFirstRejectionEndsTheVisit)
{
    FilterKernel k;
    auto* status = Add<TTMFilterItemField_Array>(k.Work(), QStringLiteral("FStatus"));
    status->AddValue(QStringLiteral("1"), QStringLiteral("Open"));
    auto* name = Add<TTMFilterItemField_String>(k.Work(), QStringLiteral("FTaskName"));
    name->SetText(QStringLiteral("rep"));

    const ITMTask& openReport = k.values.Task({{"FTaskName", kWeekly}, {"FStatus", 1}});
    const ITMTask& openMemo = k.values.Task({{"FTaskName", QStringLiteral("Memo")}, {"FStatus", 1}});
    const ITMTask& doneReport = k.values.Task({{"FTaskName", kWeekly}, {"FStatus", 5}});
    EXPECT_TRUE(k.Work()->Accepts(openReport));
    EXPECT_FALSE(k.Work()->Accepts(openMemo));

    // The two verdicts above already read values, so the counter restarts here. The next verdict
    // costs one read, for the status 5; the empty category condition costs none.
    k.values.valueCalls = 0;
    EXPECT_FALSE(k.Work()->Accepts(doneReport));
    EXPECT_EQ(k.values.valueCalls, 1);  // the name was never asked for

    bool accept = false;  // a row already rejected stays rejected
    // This form narrows a verdict the caller already holds. The task passes both conditions, so
    // false can remain only if acceptance never turns the flag back to true.
    k.Work()->Accepts(openReport, accept);
    EXPECT_FALSE(accept);
}

// Being fixed matters to editing calls such as Clear(false), not to matching: once it has a key,
// this condition filters like an added one.
TEST(FilterMatching, TheFixedCategoryConditionTakesPart)
{
    FilterKernel k;
    const ITMTask& inA = k.values.Task({{"FCategory", kCatA}});
    const ITMTask& inB = k.values.Task({{"FCategory", kCatB}});
    k.category->AddValue(kCatA, QStringLiteral("A"));
    EXPECT_TRUE(k.Work()->Accepts(inA));
    EXPECT_FALSE(k.Work()->Accepts(inB));
}

// Covers a field whose value is a list. Such a task matches when one of its entries is among the
// keys, and a task without a value passes unless empty ones are hidden.
TEST(FilterMatching, AssignmentsWithHideEmpty)
{
    FilterKernel k;
    auto* assignment = Add<TTMFilterItemField_Array>(k.Work(), QStringLiteral("FAssignment"));
    const ITMTask& unassigned = k.values.Task({});
    const ITMTask& toAnn = k.values.Task({{"FAssignment", QStringList{"{ANN}"}}});
    // Two assignees, so that the last case, with the key {CY}, shows a match on an entry other
    // than the first.
    const ITMTask& toBob = k.values.Task({{"FAssignment", QStringList{"{BOB}", "{CY}"}}});

    struct Case {
        const char* what;
        bool hideEmpty;
        QStringList keys;
        bool unassigned, ann, bob;
    } const cases[] = {
        {"empty condition", false, {}, true, true, true},
        {"only assigned tasks", true, {}, false, true, true},
        {"tasks of Ann or unassigned", false, {"{ANN}"}, true, true, false},
        {"tasks of Ann only", true, {"{ANN}"}, false, true, false},
        {"tasks of Cy", true, {"{CY}"}, false, false, true},
    };
    for (const Case& c : cases) {
        // One condition object serves all cases, so its keys must go first. Otherwise {ANN} from
        // the fourth case would still accept Ann's task in the fifth.
        assignment->Clear();
        assignment->SetHideEmpty(c.hideEmpty);
        for (const QString& key : c.keys)
            assignment->AddValue(key, key);
        // Hiding empty values is a test in its own right, so the condition counts as empty only
        // when it has no keys and that switch is off as well.
        EXPECT_EQ(assignment->IsEmpty(), !c.hideEmpty && c.keys.isEmpty()) << c.what;
        EXPECT_EQ(k.Work()->Accepts(unassigned), c.unassigned) << c.what;
        EXPECT_EQ(k.Work()->Accepts(toAnn), c.ann) << c.what;
        EXPECT_EQ(k.Work()->Accepts(toBob), c.bob) << c.what;
    }
}

// An integer condition needs both a value and the active switch. With value 2 set but not
// activated it still lets the task with 1 through; once active it accepts 2 and rejects 1.
TEST(FilterMatching, CompletionTwoShowsOnlyTasksNotDone)
{
    FilterKernel k;
    auto* done = Add<TTMFilterItemField_Integer>(k.Work(), QStringLiteral("FDone"));
    done->SetValue(2);
    const ITMTask& open = k.values.Task({{"FDone", 2}});
    const ITMTask& finished = k.values.Task({{"FDone", 1}});
    EXPECT_TRUE(k.Work()->Accepts(finished));  // not active yet
    done->SetActive(true);
    EXPECT_TRUE(k.Work()->Accepts(open));
    EXPECT_FALSE(k.Work()->Accepts(finished));
}

// The comparison is strict and takes the time of day into account. Midnight today equals the bound
// and fails, while one minute earlier, 23:59 yesterday, is below it and passes.
TEST(FilterMatching, DueBeforeTodayRejectsTodayAtMidnightAndAcceptsYesterdayLate)
{
    FilterKernel k;
    auto* due = Add<TTMFilterItemField_Date>(k.Work(), QStringLiteral("FDueDate"));
    due->SetMode(TMDateFilterMode::Compare);
    due->SetOperator(TMDateOperator::Less);
    due->SetValue(Clock::Today());
    const ITMTask& todayMidnight = k.values.Task({{"FDueDate", Clock::Today()}});
    const ITMTask& yesterdayLate = k.values.Task({{"FDueDate", Clock::Today() - DateUtil::OneMinute}});
    // A missing date is not treated as a very early one. It fails the comparison because including
    // empty dates was not switched on.
    const ITMTask& noDueDate = k.values.Task({});
    EXPECT_FALSE(k.Work()->Accepts(todayMidnight));
    EXPECT_TRUE(k.Work()->Accepts(yesterdayLate));
    EXPECT_FALSE(k.Work()->Accepts(noDueDate));
}

// A condition keeps the field code it got for its name, so a hundred verdicts cost one lookup.
// Changing the name must drop that code, or the condition would go on reading the old field.
TEST(FilterMatching, AFieldNameIsResolvedOnceUntilItChanges)
{
    FilterKernel k;
    // The odd casing shows that the provider's lookup ignores case.
    auto* name = Add<TTMFilterItemField_String>(k.Work(), QStringLiteral("ftaskNAME"));
    name->SetText(QStringLiteral("rep"));
    const ITMTask& report = k.values.Task({{"FTaskName", kWeekly}, {"FStatus", 1}});
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(k.Work()->Accepts(report));
    EXPECT_EQ(k.values.resolveCalls, 1);

    name->SetName(QStringLiteral("FStatus"));  // "1" does not contain "rep"
    EXPECT_FALSE(k.Work()->Accepts(report));
    EXPECT_EQ(k.values.resolveCalls, 2);

    // The test provider answers -1 for an unknown name and then has no value to give. A text
    // condition lets a task without a value pass, so the verdict returns to true although "rep" is
    // still set.
    name->SetName(QStringLiteral("FNoSuchField"));  // no value: unchanged
    EXPECT_TRUE(k.Work()->Accepts(report));
}

TEST(FilterMatching, WithoutAValueProviderNoTaskHasValues)
{
    FilterKernel k;
    const ITMTask& task = k.values.Task({{"FStatus", 1}});
    auto* status = Add<TTMFilterItemField_Array>(k.Work(), QStringLiteral("FStatus"));
    status->AddValue(QStringLiteral("1"), QStringLiteral("Open"));
    // Needed for the last check: an array condition with keys alone also accepts a task without a
    // value, so removing the provider would not change the verdict.
    status->SetHideEmpty(true);
    EXPECT_TRUE(k.Work()->Accepts(task));
    k.manager.SetValueProvider(nullptr);
    EXPECT_FALSE(k.Work()->Accepts(task));
}

// Within a pass the conditions may be tested in another order than they were added. That may save
// value reads but must not change a verdict, so the same six tasks are judged both outside and
// inside a pass.
TEST(FilterPass, TestsTheCheapConditionsFirstAndGivesTheVerdictsOfATaskByTask)
{
    FilterKernel k;
    // Added dearest first: the text, the date, then the status.
    Add<TTMFilterItemField_String>(k.Work(), QStringLiteral("FTaskName"))->SetText(QStringLiteral("rep"));
    auto* due = Add<TTMFilterItemField_Date>(k.Work(), QStringLiteral("FDueDate"));
    due->SetMode(TMDateFilterMode::Compare);
    due->SetOperator(TMDateOperator::GreaterOrEqual);
    due->SetValue(Dt(2024, 5, 1));
    // Lets the second and the last task through, which have no due date.
    due->SetIncludeEmpty(true);
    Add<TTMFilterItemField_Array>(k.Work(), QStringLiteral("FStatus"))->AddValue(QStringLiteral("1"), QStringLiteral("Open"));
    Add<TTMFilterItemField_Integer>(k.Work(), QStringLiteral("FPriority"))->SetValue(3);  // idle

    const ITMTask* tasks[] = {
        &k.values.Task({{"FTaskName", kWeekly}, {"FStatus", 1}, {"FDueDate", Dt(2024, 5, 2)}}),
        &k.values.Task({{"FTaskName", kWeekly}, {"FStatus", 1}}),
        &k.values.Task({{"FTaskName", kWeekly}, {"FStatus", 1}, {"FDueDate", Dt(2024, 4, 30)}}),
        &k.values.Task({{"FTaskName", QStringLiteral("Memo")}, {"FStatus", 1}, {"FDueDate", Dt(2024, 5, 2)}}),
        &k.values.Task({{"FTaskName", kWeekly}, {"FStatus", 5}, {"FDueDate", Dt(2024, 5, 2)}}),
        &k.values.Task({{"FStatus", 1}}),
    };
    // Verdicts taken before a pass exists, as the reference for those inside it.
    std::vector<bool> alone;
    for (const ITMTask* task : tasks)
        alone.push_back(k.Work()->Accepts(*task));
    // The third task is due on 30 April, before the bound of 1 May; the fourth lacks "rep" in its
    // name; the fifth has status 5. The last has neither name nor date, and both conditions let
    // such a task pass.
    EXPECT_EQ(alone, (std::vector<bool>{true, true, false, false, false, true}));

    // Stays alive to the end of the test, so the read count below is also taken inside the pass.
    TTMFilterPass pass(&k.manager);
    std::vector<bool> inPass;
    for (const ITMTask* task : tasks)
        inPass.push_back(k.Work()->Accepts(*task));
    EXPECT_EQ(inPass, alone);

    k.values.valueCalls = 0;
    // This task passes the text and date conditions, so testing in the order of adding would take
    // three reads before the status rejected it.
    EXPECT_FALSE(k.Work()->Accepts(*tasks[4]));
    EXPECT_EQ(k.values.valueCalls, 1);  // the status said no; name and date were never asked for
}

// A pass may prepare its conditions once, but it must notice later edits. Each step changes one
// aspect, such as text, enabled state, mode or the set of conditions, and expects the next verdict
// to follow.
TEST(FilterPass, AConditionChangedDuringAPassCountsFromTheNextTaskOn)
{
    FilterKernel k;
    auto* name = Add<TTMFilterItemField_String>(k.Work(), QStringLiteral("FTaskName"));
    auto* due = Add<TTMFilterItemField_Date>(k.Work(), QStringLiteral("FDueDate"));
    const ITMTask& report = k.values.Task({{"FTaskName", kWeekly}, {"FDueDate", Dt(2024, 5, 2)}});

    TTMFilterPass pass(&k.manager);
    EXPECT_TRUE(k.Work()->Accepts(report));
    name->SetText(QStringLiteral("memo"));
    EXPECT_FALSE(k.Work()->Accepts(report));
    name->SetEnabled(false);
    EXPECT_TRUE(k.Work()->Accepts(report));
    due->SetMode(TMDateFilterMode::Compare);
    due->SetOperator(TMDateOperator::Less);
    // The task is due on 2 May, which is not before 1 May, so the date alone now rejects it; the
    // text condition is still disabled.
    due->SetValue(Dt(2024, 5, 1));
    EXPECT_FALSE(k.Work()->Accepts(report));
    due->Clear();  // outside any update bracket
    EXPECT_TRUE(k.Work()->Accepts(report));
    // Passing true removes the fixed category condition too. From here on name, due and k.category
    // no longer refer to conditions of this filter.
    k.Work()->Clear(true);
    // The task has no status, so hiding empty values rejects it. This proves that a condition
    // added in the middle of a pass is picked up.
    Add<TTMFilterItemField_Array>(k.Work(), QStringLiteral("FStatus"))->SetHideEmpty(true);
    EXPECT_FALSE(k.Work()->Accepts(report));
}

// A relative date range is worked out from the time the pass began, so tasks judged before and
// after midnight are measured against the same month.
TEST(FilterPass, ThisMonthIsTheMonthOfThePassStartEvenWhenMidnightFallsDuringIt)
{
    testing_support::ClockScope clock(Dt(2024, 2, 29, 23, 59));
    FilterKernel k;
    auto* due = Add<TTMFilterItemField_Date>(k.Work(), QStringLiteral("FDueDate"));
    due->SetMode(TMDateFilterMode::Range);
    due->SetRange(TMDateRange::ThisMonth);
    const ITMTask& lastOfFebruary = k.values.Task({{"FDueDate", Dt(2024, 2, 29, 23, 59)}});
    const ITMTask& firstOfMarch = k.values.Task({{"FDueDate", Dt(2024, 3, 1)}});
    {
        // The inner block ends this pass before the next one starts, which is what lets the second
        // pass take a new reference time.
        TTMFilterPass pass(&k.manager);
        EXPECT_TRUE(k.Work()->Accepts(lastOfFebruary));
        // Moves the clock from 23:59 on 29 February to 00:59 on 1 March, while the running pass
        // keeps February.
        Clock::Advance(DateUtil::OneHour);
        EXPECT_TRUE(k.Work()->Accepts(lastOfFebruary));
        EXPECT_FALSE(k.Work()->Accepts(firstOfMarch));
    }
    // Starts in March, so both verdicts swap.
    TTMFilterPass next(&k.manager);
    EXPECT_FALSE(k.Work()->Accepts(lastOfFebruary));
    EXPECT_TRUE(k.Work()->Accepts(firstOfMarch));
}

// An unknown class name yields null and leaves the filter unchanged. A known one is appended after
// the fixed category at index 1 and linked to its filter and manager; with two conditions, 2 and
// -1 are out of range and throw.
TEST(FilterEditing, AddFieldMakesOnlyTheFourKinds)
{
    FilterKernel k;
    EXPECT_EQ(k.Work()->AddField(QStringLiteral("TTMFilterItemField_Bool"), QStringLiteral("FX")), nullptr);
    EXPECT_EQ(k.Work()->GetFieldCount(), 1);
    TTMFilterItemField* added = k.Work()->AddField(kString, QStringLiteral("FTaskName"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(k.Work()->GetField(1), added);
    EXPECT_EQ(added->GetItem(), k.Work());
    EXPECT_EQ(added->Manager(), &k.manager);
    EXPECT_THROW(k.Work()->GetField(2), EListIndexError);
    EXPECT_THROW(k.Work()->GetField(-1), EListIndexError);
}

// FindField hands out the filter's own condition, not a copy, so removing a key through the found
// pointer shows up in k.category.
TEST(FilterEditing, TheCategoryTreeRemovesADeletedCategoryFromTheWorkingFilter)
{
    FilterKernel k;
    k.category->AddValue(kCatA, QStringLiteral("A"));
    k.category->AddValue(kCatB, QStringLiteral("B"));
    // FindField returns the base type. The checked cast gives null both for a missing field and
    // for a condition of another kind, and the assertion stops the test in either case.
    auto* found = dynamic_cast<TTMFilterItemField_Array*>(k.Work()->FindField(QStringLiteral("fcategory")));
    ASSERT_NE(found, nullptr);
    found->RemoveValue(kCatA);
    EXPECT_EQ(k.category->Values().keys(), QStringList{kCatB});
}

// Clearing an empty condition or an unknown name is silent, so callers may clear without asking
// first. An unknown name also counts as empty.
TEST(FilterEditing, ClearFieldClearsAndAnnouncesOnlyANonEmptyCondition)
{
    FilterKernel k;
    EventLog log(k.kernel.Events);
    k.Work()->ClearField(QStringLiteral("FCategory"));
    k.Work()->ClearField(QStringLiteral("FNoSuchField"));
    EXPECT_TRUE(log.entries.isEmpty());
    EXPECT_TRUE(k.Work()->IsFieldEmpty(QStringLiteral("FCategory")));
    EXPECT_TRUE(k.Work()->IsFieldEmpty(QStringLiteral("FNoSuchField")));

    k.category->AddValue(kCatA, QStringLiteral("A"));
    EXPECT_FALSE(k.Work()->IsFieldEmpty(QStringLiteral("fCategory")));
    k.Work()->ClearField(QStringLiteral("FCategory"));
    EXPECT_TRUE(k.category->Values().isEmpty());
    // The single entry, a filter change, comes from ClearField; adding the category key announced
    // nothing by itself.
    EXPECT_EQ(log.entries, QStringList{"15"});
    EXPECT_EQ(k.Work()->FindField(QStringLiteral("FCategory")), k.category);  // still there
}

// Clear(false) removes the added conditions and Clear(true) the fixed ones too. Each call
// announces one change, the second even though the remaining condition was empty, unlike
// ClearField.
TEST(FilterEditing, ClearKeepsFixedConditionsUnlessToldOtherwise)
{
    FilterKernel k;
    EventLog log(k.kernel.Events);
    Add<TTMFilterItemField_String>(k.Work(), QStringLiteral("FTaskName"));
    Add<TTMFilterItemField_Integer>(k.Work(), QStringLiteral("FDone"));
    k.Work()->Clear(false);
    ASSERT_EQ(k.Work()->GetFieldCount(), 1);
    EXPECT_EQ(k.Work()->GetField(0), k.category);
    k.Work()->Clear(true);
    EXPECT_EQ(k.Work()->GetFieldCount(), 0);
    EXPECT_EQ(log.entries, (QStringList{"15", "15"}));
}

// The fixed category condition is given a key and disabled, which would upset both questions if it
// counted. With no other conditions present, the filter is both empty and fully enabled.
TEST(FilterEditing, EnabledAndEmptyTestsLookAtNonFixedConditionsOnly)
{
    FilterKernel k;
    k.category->AddValue(kCatA, QStringLiteral("A"));
    k.category->SetEnabled(false);
    EXPECT_TRUE(k.Work()->IsEmpty());
    EXPECT_TRUE(k.Work()->IsAllEnabled());

    auto* name = Add<TTMFilterItemField_String>(k.Work(), QStringLiteral("FTaskName"));
    auto* done = Add<TTMFilterItemField_Integer>(k.Work(), QStringLiteral("FDone"));
    // Adding conditions is not enough to make the filter non-empty; one of them must hold
    // something to test.
    EXPECT_TRUE(k.Work()->IsEmpty());
    name->SetText(QStringLiteral("x"));
    EXPECT_FALSE(k.Work()->IsEmpty());

    k.Work()->SetAllEnabled(false);
    EXPECT_FALSE(name->GetEnabled());
    EXPECT_FALSE(done->GetEnabled());
    EXPECT_FALSE(k.Work()->IsAllEnabled());
    k.Work()->SetAllEnabled(true);
    EXPECT_TRUE(k.Work()->IsAllEnabled());
    EXPECT_FALSE(k.category->GetEnabled());  // fixed: left alone
}

// Conditions are paired by name regardless of case, so FDone and fdone match even though the two
// filters list them in opposite order. The text they hold is compared with case, so "a" and "A"
// differ.
TEST(FilterEditing, FilterEqualityIgnoresFixedConditionsAndOrder)
{
    FilterKernel k;
    TTMFilterItem* other = k.manager.NewItem();
    Add<TTMFilterItemField_String>(k.Work(), QStringLiteral("FTaskName"))->SetText(QStringLiteral("a"));
    Add<TTMFilterItemField_Integer>(k.Work(), QStringLiteral("FDone"))->SetActive(true);
    Add<TTMFilterItemField_Integer>(other, QStringLiteral("fdone"))->SetActive(true);
    auto* text = Add<TTMFilterItemField_String>(other, QStringLiteral("FTaskName"));
    text->SetText(QStringLiteral("a"));
    EXPECT_TRUE(k.Work()->IsEqualFilter(*other));  // the fixed category does not count
    EXPECT_TRUE(other->IsEqual(k.Work()));
    // Comparing with an object of another class gives false rather than failing.
    EXPECT_FALSE(other->IsEqual(&k.manager));

    text->SetText(QStringLiteral("A"));
    EXPECT_FALSE(k.Work()->IsEqualFilter(*other));
    text->SetText(QStringLiteral("a"));
    // This condition is not fixed, so it counts: three conditions here against two in the working
    // filter. Checking both directions shows that an extra one is noticed on either side.
    Add<TTMFilterItemField_String>(other, QStringLiteral("FCategory"));
    EXPECT_FALSE(k.Work()->IsEqualFilter(*other));
    EXPECT_FALSE(other->IsEqualFilter(*k.Work()));
}

// The first ClearField finds the category empty and adds nothing. The second, after a key was
// added, and NotifyChanged each queue one change, so two entries arrive in one delivery; equal
// events are not merged.
TEST(FilterEditing, ChangesInsideOneBatchAreDeliveredTogether)
{
    FilterKernel k;
    EventLog log(k.kernel.Events);
    {
        // Holds events back until it goes out of scope, which is why the log must still be empty
        // at the end of the block.
        TFilterUpdateScope batch(k.Work());
        k.Work()->ClearField(QStringLiteral("FCategory"));
        k.category->AddValue(kCatA, QStringLiteral("A"));
        k.Work()->ClearField(QStringLiteral("FCategory"));
        k.manager.NotifyChanged();
        EXPECT_TRUE(log.entries.isEmpty());
    }
    EXPECT_EQ(log.entries, (QStringList{"15", "15"}));
    EXPECT_EQ(log.deliveries, 1);
}

// ---------------------------------------------------------------------------
// Presets

namespace {

// Starts each preset test with a working filter of three conditions: the fixed category with key
// A, a text and a date. Only the last two are copied into presets.
struct Presets : ::testing::Test {
    Presets()
    {
        k.category->AddValue(kCatA, QStringLiteral("A"));
        name = Add<TTMFilterItemField_String>(k.Work(), QStringLiteral("FTaskName"));
        name->SetText(QStringLiteral("rep"));
        due = Add<TTMFilterItemField_Date>(k.Work(), QStringLiteral("FDueDate"));
        due->SetMode(TMDateFilterMode::Range);
        due->SetRange(TMDateRange::ThisWeek);
        // Set on purpose, because this switch is not carried into a preset; the comparison after
        // saving relies on it.
        due->SetIncludeEmpty(true);
    }
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < k.manager.GetPresetCount(); ++i)
            names << k.manager.GetPreset(i)->GetName();
        return names;
    }

    FilterKernel k;
    // Points into the working filter, as does due. Clear(false) takes such conditions out, so
    // after clearing or applying a preset look the condition up again with FindField.
    TTMFilterItemField_String* name = nullptr;
    TTMFilterItemField_Date* due = nullptr;
};

}  // namespace

// AddPreset appends and returns the new index. The preset gets two of the three conditions, since
// the fixed category stays out.
TEST_F(Presets, AddingAPresetCopiesTheNonFixedConditions)
{
    EventLog log(k.kernel.Events);
    EXPECT_EQ(k.manager.AddPreset(QStringLiteral("Reports")), 0);
    EXPECT_EQ(k.manager.AddPreset(QStringLiteral("Second")), 1);
    EXPECT_EQ(Names(), (QStringList{"Reports", "Second"}));

    TTMFilterItem* preset = k.manager.GetPreset(0);
    EXPECT_EQ(preset->GetFieldCount(), 2);
    EXPECT_EQ(preset->FindField(QStringLiteral("FCategory")), nullptr);
    EXPECT_EQ(static_cast<TTMFilterItemField_String*>(preset->FindField(QStringLiteral("FTaskName")))->Text(),
              QStringLiteral("rep"));
    EXPECT_EQ(preset->GetManager(), &k.manager);
    // Filling a preset also announces a filter change, in the same delivery.
    EXPECT_EQ(log.entries, (QStringList{"15", "19:" + preset->GetIdText(), "15",
                                        "19:" + k.manager.GetPreset(1)->GetIdText()}));
    EXPECT_EQ(log.deliveries, 2);
}

// Clearing removes the text and date but keeps category key A, and B is then added. Applying must
// bring two conditions back, giving three in all, without resetting those keys.
TEST_F(Presets, ApplyingAPresetLeavesTheFixedCategoryConditionAlone)
{
    k.manager.AddPreset(QStringLiteral("Reports"));
    k.Work()->Clear(false);
    k.category->AddValue(kCatB, QStringLiteral("B"));
    // Kept to compare the pointer afterwards: the category condition must be the same object, not
    // a recreated one.
    TTMFilterItemField* categoryBefore = k.Work()->FindField(QStringLiteral("FCategory"));

    EventLog log(k.kernel.Events);
    k.manager.ApplyPreset(0);
    EXPECT_EQ(log.entries.last(), QStringLiteral("15"));
    EXPECT_EQ(log.deliveries, 1);
    EXPECT_EQ(k.Work()->FindField(QStringLiteral("FCategory")), categoryBefore);
    EXPECT_EQ(k.category->Values().keys(), (QStringList{kCatA, kCatB}));
    EXPECT_TRUE(k.category->GetFixed());
    EXPECT_EQ(k.Work()->GetFieldCount(), 3);
    // The working filter takes over the preset's conditions but not its name.
    EXPECT_EQ(k.Work()->GetName(), QStringLiteral("WorkItem"));
}

// The working filter includes empty dates and the saved preset does not, so they differ right
// after saving. Applying the preset drops the switch from the working filter too, and the two
// become equal.
TEST_F(Presets, SavedAndAppliedAgainTheWorkingFilterEqualsThePresetButLosesIncludeEmpty)
{
    EXPECT_FALSE(k.Work()->IsEqualFilter(*k.manager.GetPreset(k.manager.AddPreset(QStringLiteral("P")))));
    k.manager.ApplyPreset(0);
    EXPECT_TRUE(k.Work()->IsEqualFilter(*k.manager.GetPreset(0)));
    // Looked up afresh rather than through due, since applying a preset can replace the conditions
    // of the working filter.
    auto* applied = static_cast<TTMFilterItemField_Date*>(k.Work()->FindField(QStringLiteral("FDueDate")));
    EXPECT_FALSE(applied->IncludeEmpty());
    EXPECT_EQ(applied->Range(), TMDateRange::ThisWeek);
}

// The preset keeps its place and name and takes the current conditions, again without the fixed
// category. The last event carries the preset's id.
TEST_F(Presets, ReplacingAPresetTakesTheWorkingFilter)
{
    k.manager.AddPreset(QStringLiteral("P"));
    name->SetText(QStringLiteral("memo"));
    EventLog log(k.kernel.Events);
    k.manager.ReplacePreset(0);
    TTMFilterItem* preset = k.manager.GetPreset(0);
    EXPECT_EQ(log.entries.last(), "18:" + preset->GetIdText());
    EXPECT_EQ(static_cast<TTMFilterItemField_String*>(preset->FindField(QStringLiteral("FTaskName")))->Text(),
              QStringLiteral("memo"));
    EXPECT_EQ(preset->GetName(), QStringLiteral("P"));
    EXPECT_EQ(preset->FindField(QStringLiteral("FCategory")), nullptr);
}

TEST_F(Presets, DeletingAPresetAnnouncesItsId)
{
    k.manager.AddPreset(QStringLiteral("A"));
    k.manager.AddPreset(QStringLiteral("B"));
    k.manager.AddPreset(QStringLiteral("C"));
    // Read before the deletion, as the preset cannot be asked for its id afterwards.
    const QString idOfB = k.manager.GetPreset(1)->GetIdText();
    EventLog log(k.kernel.Events);
    k.manager.DeletePreset(1);
    EXPECT_EQ(log.entries, QStringList{"17:" + idOfB});
    EXPECT_EQ(Names(), (QStringList{"A", "C"}));
}

// With one preset, index 0 is the sole valid one, and 1 checks the first position past the end.
// Bad indexes do nothing instead of throwing, unlike GetField.
TEST_F(Presets, IndexesOutOfRangeAreIgnored)
{
    k.manager.AddPreset(QStringLiteral("A"));
    EventLog log(k.kernel.Events);
    // Comparing this count shows that a bad index is turned away before a batch is opened, not
    // merely that no event came out.
    const int batches = k.kernel.OutermostBatches;
    for (int index : {-1, 1, 100}) {
        k.manager.ApplyPreset(index);
        k.manager.ReplacePreset(index);
        k.manager.DeletePreset(index);
        EXPECT_EQ(k.manager.GetPreset(index), nullptr);
    }
    EXPECT_TRUE(log.entries.isEmpty());
    EXPECT_EQ(k.kernel.OutermostBatches, batches);
    EXPECT_EQ(k.manager.GetPresetCount(), 1);
}

// The presets go and the fixed category stays as the same object, still fixed but without its key.
TEST_F(Presets, ResetLeavesOnlyTheClearedFixedConditions)
{
    k.manager.AddPreset(QStringLiteral("A"));
    k.manager.AddPreset(QStringLiteral("B"));
    const QString idA = k.manager.GetPreset(0)->GetIdText();
    const QString idB = k.manager.GetPreset(1)->GetIdText();
    EventLog log(k.kernel.Events);
    k.manager.Reset();
    EXPECT_EQ(k.manager.GetPresetCount(), 0);
    ASSERT_EQ(k.Work()->GetFieldCount(), 1);
    EXPECT_EQ(k.Work()->GetField(0), k.category);
    EXPECT_TRUE(k.category->IsEmpty());
    EXPECT_TRUE(k.category->GetFixed());
    // Presets are deleted from the last to the first, so B is announced before A, and the filter
    // change comes last. All three share one delivery.
    EXPECT_EQ(log.entries, (QStringList{"17:" + idB, "17:" + idA, "15"}));
    EXPECT_EQ(log.deliveries, 1);
}

// A filter may hold several conditions of one name. Removal ignores case and takes one at a time:
// the category plus two, less one, leaves two, and an unknown name changes nothing.
TEST(FilterEditing, RemoveFieldTakesTheFirstConditionOfThatName)
{
    FilterKernel k;
    Add<TTMFilterItemField_String>(k.Work(), QStringLiteral("FTaskName"));
    auto* second = Add<TTMFilterItemField_String>(k.Work(), QStringLiteral("FTaskName"));
    k.Work()->RemoveField(QStringLiteral("ftaskname"));
    EXPECT_EQ(k.Work()->FindField(QStringLiteral("FTaskName")), second);
    k.Work()->RemoveField(QStringLiteral("FNoSuchField"));
    EXPECT_EQ(k.Work()->GetFieldCount(), 2);
}

// Entries keep the order of registration as their index. A failed search by name returns null,
// while an index past the end, here 3 of 3 entries, throws.
TEST(FilterStructure, FindsEntriesByNameIgnoringCaseInRegistrationOrder)
{
    FakeKernel kernel;
    TTMFilterStruct structure(&kernel);
    structure.Register(QStringLiteral("FDone"), kInteger, QStringLiteral("Completion"));
    structure.Register(QStringLiteral("FStatus"), kArray, QStringLiteral("Status"));
    structure.Register(QStringLiteral("FDateCompletted"), kDate, QStringLiteral("Date Completted"));
    ASSERT_EQ(structure.GetCount(), 3);
    EXPECT_EQ(structure.GetEntry(1)->GetName(), QStringLiteral("FStatus"));
    const TTMFilterStructItem* found = structure.Find(QStringLiteral("fdatecompletted"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, structure.GetEntry(2));
    EXPECT_EQ(found->FieldClass(), kDate);
    EXPECT_EQ(found->Caption(), QStringLiteral("Date Completted"));
    EXPECT_EQ(structure.Find(QStringLiteral("FCategory")), nullptr);
    EXPECT_THROW(structure.GetEntry(3), EListIndexError);
    EXPECT_EQ(structure.GetKernel(), &kernel);
}
