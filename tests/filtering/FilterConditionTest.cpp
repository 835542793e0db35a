// The four condition kinds on their own: verdicts on values, empty rules,
// setters, copying and comparing.
#include "FilterTestSupport.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace filter_testing;
using testing_support::Dt;

namespace {

// A variant that holds nothing stands for a task without the value. It is not the same as an empty
// string: the text "rep" refuses an empty QString but accepts this.
const QVariant kNone;

QVariant Day(int y, int m, int d, int h = 0, int mi = 0)
{
    return QVariant(Dt(y, m, d, h, mi));
}

}  // namespace

// The text is used as it is, without trimming: "port " with its trailing space is not found in
// "Weekly Report". An empty text accepts even an empty string.
TEST(TextCondition, AcceptsValuesContainingItsTextInAnyLetterCase)
{
    struct Case {
        const char* text;
        QVariant value;
        bool accepted;
    } const cases[] = {
        {"rep", QStringLiteral("Weekly Report"), true},
        {"REP", QStringLiteral("weekly report"), true},
        {"Weekly Report", QStringLiteral("Weekly Report"), true},
        {"port ", QStringLiteral("Weekly Report"), false},
        {"xyz", QStringLiteral("Weekly Report"), false},
        {"rep", QString(), false},
        {"ÄRGER", QStringLiteral("Ärger im Büro"), true},
        {"büro", QStringLiteral("ÄRGER IM BÜRO"), true},
        {"ärger", QStringLiteral("ÄRGER"), true},
        {"straße", QStringLiteral("STRAßE"), true},
        {"ß", QStringLiteral("Straße"), true},
        // Letter by letter: ß has no single upper-case letter, so it is no "SS".
        {"SS", QStringLiteral("Straße"), false},
        {"ß", QStringLiteral("STRASSE"), false},
        {"Weekly Reports", QStringLiteral("Weekly Report"), false},
        {"report", QStringLiteral("Rep"), false},
        {"", QStringLiteral("Weekly Report"), true},
        {"", QString(), true},
        {"rep", kNone, true},
    };
    for (const Case& c : cases) {
        TTMFilterItemField_String condition(nullptr);
        condition.SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(condition.AcceptsValue(c.value), c.accepted) << c.text << " in " << c.value.toString().toStdString();
    }
}

TEST(TextCondition, ATaskWithoutTheValueKeepsTheVerdictItHad)
{
    FilterKernel k;
    auto* name = Add<TTMFilterItemField_String>(k.Work(), QStringLiteral("FTaskName"));
    name->SetText(QStringLiteral("rep"));
    const ITMTask& noName = k.values.Task({});
    // MatchValue receives the verdict so far in accept and may change it. Both starting values are
    // tried, since with true alone a method that simply sets true would pass too. A missing name
    // can neither bring back a task already refused nor refuse one.
    for (bool before : {true, false}) {
        bool accept = before;
        name->MatchValue(noName, accept);
        EXPECT_EQ(accept, before);
    }
}

TEST(NumberCondition, AcceptsTheEqualValueAndTasksWithoutOne)
{
    struct Case {
        QVariant value;
        bool accepted;
    } const cases[] = {
        {2, true}, {1, false}, {-2, false}, {kNone, true}, {QStringLiteral("2"), true}, {QStringLiteral("two"), false},
    };
    for (const Case& c : cases) {
        TTMFilterItemField_Integer condition(nullptr);
        condition.SetValue(2);
        // A number condition is switched on by this flag and not by a special number, so 0 stays
        // usable as a wanted value.
        condition.SetActive(true);
        EXPECT_EQ(condition.AcceptsValue(c.value), c.accepted) << c.value.toString().toStdString();
    }
}

// A number is turned into its plain decimal text and looked up among the keys: 1 becomes "1" and
// misses "01", 2 becomes "2" and misses "+2", while -3 becomes "-3" and is found. Keys therefore
// have to be written in that form. A list passes when one of its items is a key.
TEST(SetCondition, AcceptsKeysOfItsValuesAndListsHoldingOne)
{
    struct Case {
        const char* what;
        QStringList keys;
        bool hideEmpty;
        QVariant value;
        bool accepted;
    } const cases[] = {
        {"status number in the set", {"1", "3"}, false, 3, true},
        {"status number outside", {"1", "3"}, false, 2, false},
        {"number compared by its text form", {"01", "+2", "-3"}, false, 1, false},
        {"number compared by its text form", {"01", "+2", "-3"}, false, 2, false},
        {"number compared by its text form", {"01", "+2", "-3"}, false, -3, true},
        {"id text in the set", {"{A}", "{B}"}, false, QStringLiteral("{B}"), true},
        {"id text outside", {"{A}", "{B}"}, false, QStringLiteral("{C}"), false},
        {"no value", {"1"}, false, kNone, true},
        {"no value, hidden", {"1"}, true, kNone, false},
        {"list with one key", {"{A}"}, false, QStringList{"{X}", "{A}"}, true},
        {"list without a key", {"{A}"}, false, QStringList{"{X}", "{Y}"}, false},
        {"list, no keys, only non-empty wanted", {}, true, QStringList{"{X}"}, true},
        {"empty list counts as no value", {"{A}"}, false, QStringList{}, true},
        {"empty list, hidden", {}, true, QStringList{}, false},
        {"variant list", {"{A}"}, false, QVariantList{QStringLiteral("{A}")}, true},
    };
    for (const Case& c : cases) {
        TTMFilterItemField_Array condition(nullptr);
        for (const QString& key : c.keys)
            condition.AddValue(key, QStringLiteral("caption"));
        // This option turns a missing value from accepted to refused. It also works without keys:
        // the list holding {X} then passes because it is not empty, and the empty list does not.
        condition.SetHideEmpty(c.hideEmpty);
        EXPECT_EQ(condition.AcceptsValue(c.value), c.accepted) << c.what;
    }
}

TEST(DateCondition, ComparesTheDateWithoutTimeByEachOperator)
{
    // Value is 15 May 2024; the task's value carries a time of day.
    struct Case {
        quint8 op;
        QVariant value;
        bool accepted;
    } const cases[] = {
        {TMDateOperator::Equal, Day(2024, 5, 15, 23, 59), true},
        {TMDateOperator::Equal, Day(2024, 5, 16), false},
        {TMDateOperator::NotEqual, Day(2024, 5, 15, 8, 0), false},
        {TMDateOperator::NotEqual, Day(2024, 5, 14), true},
        {TMDateOperator::Less, Day(2024, 5, 15, 0, 0), false},
        {TMDateOperator::Less, Day(2024, 5, 14, 23, 59), true},
        {TMDateOperator::LessOrEqual, Day(2024, 5, 15, 23, 59), true},
        {TMDateOperator::LessOrEqual, Day(2024, 5, 16), false},
        {TMDateOperator::Greater, Day(2024, 5, 15, 23, 59), false},
        {TMDateOperator::Greater, Day(2024, 5, 16), true},
        {TMDateOperator::GreaterOrEqual, Day(2024, 5, 15), true},
        {TMDateOperator::GreaterOrEqual, Day(2024, 5, 14, 23, 59), false},
    };
    for (const Case& c : cases) {
        TTMFilterItemField_Date condition(nullptr);
        condition.SetMode(TMDateFilterMode::Compare);
        condition.SetOperator(c.op);
        // The time given here plays no part. For Less, a task at 00:00 on 15 May is compared as
        // the 15th against the 15th and refused; against 17:45 it would have been accepted.
        condition.SetValue(Dt(2024, 5, 15, 17, 45));
        EXPECT_EQ(condition.AcceptsValue(c.value), c.accepted)
            << DateOperatorCaption(c.op).toStdString() << " " << c.value.toDouble();
    }
}

TEST(DateCondition, BetweenTwoDatesIncludesBothWholeDays)
{
    TTMFilterItemField_Date condition(nullptr);
    condition.SetMode(TMDateFilterMode::Between);
    // The bounds keep the times given to them, but the comparison goes by day. From noon on the
    // 10th still admits 00:00 that day, and To 06:00 on the 12th still admits 23:59.
    condition.SetFrom(Dt(2024, 5, 10, 12, 0));
    condition.SetTo(Dt(2024, 5, 12, 6, 0));
    EXPECT_FALSE(condition.AcceptsValue(Day(2024, 5, 9, 23, 59)));
    EXPECT_TRUE(condition.AcceptsValue(Day(2024, 5, 10, 0, 0)));
    EXPECT_TRUE(condition.AcceptsValue(Day(2024, 5, 12, 23, 59)));
    EXPECT_FALSE(condition.AcceptsValue(Day(2024, 5, 13)));
}

TEST(DateCondition, ANamedRangeIsTakenFromTodaysDate)
{
    testing_support::ClockScope clock(Dt(2024, 3, 10, 18, 0));  // a Sunday
    FilterKernel k;
    auto* due = Add<TTMFilterItemField_Date>(k.Work(), QStringLiteral("FDueDate"));
    due->SetMode(TMDateFilterMode::Range);
    // Weeks run from Monday to Sunday, so this week is 4 to 10 March. A Sunday tells the two
    // conventions apart: with weeks starting on Sunday it would be the 10th to the 16th, leaving
    // the 4th out and taking the 11th in.
    due->SetRange(TMDateRange::ThisWeek);
    EXPECT_FALSE(due->AcceptsValue(Day(2024, 3, 3, 23, 59)));
    EXPECT_TRUE(due->AcceptsValue(Day(2024, 3, 4)));
    EXPECT_TRUE(due->AcceptsValue(Day(2024, 3, 10, 23, 59)));
    EXPECT_FALSE(due->AcceptsValue(Day(2024, 3, 11)));

    // Without a manager the condition asks the clock itself.
    TTMFilterItemField_Date alone(nullptr);
    alone.SetMode(TMDateFilterMode::Range);
    alone.SetRange(TMDateRange::Yesterday);
    EXPECT_TRUE(alone.AcceptsValue(Day(2024, 3, 9, 12, 0)));
    EXPECT_FALSE(alone.AcceptsValue(Day(2024, 3, 10)));
}

TEST(DateCondition, ATaskWithoutTheDatePassesOnlyWhenEmptyDatesAreIncluded)
{
    for (quint8 mode : {TMDateFilterMode::Range, TMDateFilterMode::Compare, TMDateFilterMode::Between}) {
        TTMFilterItemField_Date condition(nullptr);
        condition.SetMode(mode);
        // A date condition refuses a missing date by default, while the other three kinds accept a
        // missing value by default. The mode is printed as an int because a quint8 would come out
        // as a character.
        EXPECT_FALSE(condition.AcceptsValue(kNone)) << int(mode);
        condition.SetIncludeEmpty(true);
        EXPECT_TRUE(condition.AcceptsValue(kNone)) << int(mode);
    }
}

TEST(Conditions, EachKindIsEmptyUntilItHoldsACondition)
{
    TTMFilterItemField_Date date(nullptr);
    TTMFilterItemField_String text(nullptr);
    TTMFilterItemField_Integer number(nullptr);
    TTMFilterItemField_Array set(nullptr);
    TTMFilterItemField_Array hidden(nullptr);
    // Each entry pairs a condition with the one call that ends its emptiness. The lambdas capture
    // by reference, so they change the same objects the pointers refer to. The set kind appears
    // twice, as a key or the hide-empty option is enough by itself.
    const std::vector<std::pair<TTMFilterItemField*, std::function<void()>>> kinds = {
        {&date, [&] { date.SetMode(TMDateFilterMode::Compare); }},
        {&text, [&] { text.SetText(QStringLiteral("x")); }},
        {&number, [&] { number.SetActive(true); }},
        {&set, [&] { set.AddValue(QStringLiteral("1"), QStringLiteral("Open")); }},
        {&hidden, [&] { hidden.SetHideEmpty(true); }},
    };
    for (const auto& [condition, fill] : kinds) {
        const std::string kind = condition->ClassName().toStdString();
        EXPECT_TRUE(condition->IsEmpty()) << kind;
        EXPECT_TRUE(condition->GetEnabled()) << kind;
        EXPECT_FALSE(condition->GetFixed()) << kind;
        fill();
        EXPECT_FALSE(condition->IsEmpty()) << kind;
        condition->Clear();
        EXPECT_TRUE(condition->IsEmpty()) << kind;
    }
    EXPECT_EQ(number.Value(), 0);
    EXPECT_FALSE(set.HideEmpty());
}

TEST(Conditions, SettersBatchOnlyRealChanges)
{
    FilterKernel k;
    auto* date = Add<TTMFilterItemField_Date>(k.Work(), QStringLiteral("FDueDate"));
    auto* set = Add<TTMFilterItemField_Array>(k.Work(), QStringLiteral("FStatus"));
    // Read after both fields are added, so that batches opened by adding them do not count.
    const int before = k.kernel.OutermostBatches;

    // These calls ask for the state a new condition is already in, or remove a key that is not
    // there, so none of them may open a batch.
    date->SetMode(TMDateFilterMode::None);
    date->SetValue(0);
    date->SetEnabled(true);
    set->RemoveValue(QStringLiteral("1"));
    set->SetHideEmpty(false);
    EXPECT_EQ(k.kernel.OutermostBatches, before);

    date->SetValue(Dt(2024, 5, 15, 13, 30));
    EXPECT_EQ(date->Value(), Dt(2024, 5, 15));
    date->SetValue(Dt(2024, 5, 15, 8, 0));  // same date: no change
    set->AddValue(QStringLiteral("1"), QStringLiteral("Open"));
    set->AddValue(QStringLiteral("1"), QStringLiteral("Open"));
    // One batch comes from the first date and one from the first AddValue; the repeated date and
    // the repeated key with the same caption add none. A depth of 0 means that each batch begun
    // was also ended.
    EXPECT_EQ(k.kernel.OutermostBatches, before + 2);
    EXPECT_EQ(k.kernel.Depth, 0);

    // A code outside its table is not taken.
    date->SetMode(7);
    date->SetRange(12);
    date->SetOperator(6);
    // A refused code is not clamped: the field keeps what it had. The mode is still None although
    // a date was set, so SetValue does not switch the condition to Compare.
    EXPECT_EQ(date->Mode(), TMDateFilterMode::None);
    EXPECT_EQ(date->Range(), 0);
    EXPECT_EQ(date->Operator(), 0);
}

TEST(SetCondition, KeepsItsKeysOrderedAndKnowsTheSmallest)
{
    TTMFilterItemField_Array set(nullptr);
    EXPECT_EQ(set.FirstKey(), QString());
    set.AddValue(QStringLiteral("3"), QStringLiteral("Put On Hold"));
    set.AddValue(QStringLiteral("0"), QStringLiteral("Created"));
    set.AddValue(QStringLiteral("1"), QStringLiteral("Open"));
    // Keys are ordered as text, so "10" would come before "2". FirstKey follows that order and
    // moves from "0" to "1" once "0" is removed.
    EXPECT_EQ(set.Values().keys(), (QStringList{"0", "1", "3"}));
    EXPECT_EQ(set.FirstKey(), QStringLiteral("0"));
    EXPECT_TRUE(set.HasValue(QStringLiteral("1")));
    set.RemoveValue(QStringLiteral("0"));
    EXPECT_EQ(set.FirstKey(), QStringLiteral("1"));
    EXPECT_FALSE(set.HasValue(QStringLiteral("0")));
}

TEST(Conditions, AssignCopiesEverythingButTheIdAndADatesEmptyDateOption)
{
    TTMFilterItemField_Date source(nullptr);
    source.SetName(QStringLiteral("FDueDate"));
    // The source is disabled, fixed and in Between mode, none of which a new condition is, so a
    // property that Assign skipped would show in the copy. The range, operator and compare value
    // go along too, though Between works with From and To.
    source.SetEnabled(false);
    source.SetFixed(true);
    source.SetMode(TMDateFilterMode::Between);
    source.SetFrom(Dt(2024, 1, 2, 3, 4));
    source.SetTo(Dt(2024, 2, 3));
    source.SetRange(TMDateRange::NextMonth);
    source.SetOperator(TMDateOperator::Greater);
    source.SetValue(Dt(2024, 3, 4));
    source.SetIncludeEmpty(true);

    TTMFilterItemField_Date copy(nullptr);
    copy.Assign(source);
    EXPECT_NE(copy.GetIdText(), source.GetIdText());
    EXPECT_EQ(copy.GetName(), QStringLiteral("FDueDate"));
    EXPECT_FALSE(copy.GetEnabled());
    EXPECT_TRUE(copy.GetFixed());
    EXPECT_EQ(copy.Mode(), TMDateFilterMode::Between);
    EXPECT_EQ(copy.From(), Dt(2024, 1, 2, 3, 4));
    EXPECT_EQ(copy.To(), Dt(2024, 2, 3));
    EXPECT_EQ(copy.Range(), TMDateRange::NextMonth);
    EXPECT_EQ(copy.Operator(), TMDateOperator::Greater);
    EXPECT_EQ(copy.Value(), Dt(2024, 3, 4));
    EXPECT_FALSE(copy.IncludeEmpty());
    // IsEqual looks at the empty-date option but not at the id. A copy of a condition with that
    // option on is therefore unequal until the option is set on the copy as well.
    EXPECT_FALSE(copy.IsEqual(source));
    copy.SetIncludeEmpty(true);
    EXPECT_TRUE(copy.IsEqual(source));
}

TEST(Conditions, EqualityComparesNamesIgnoringCaseAndTextsExactly)
{
    TTMFilterItemField_String a(nullptr), b(nullptr);
    a.SetName(QStringLiteral("FTaskName"));
    b.SetName(QStringLiteral("ftaskname"));
    a.SetText(QStringLiteral("Report"));
    b.SetText(QStringLiteral("Report"));
    EXPECT_TRUE(a.IsEqual(b));
    // Equality is stricter than matching: "Report" and "report" accept the same values, yet the
    // conditions differ.
    b.SetText(QStringLiteral("report"));
    EXPECT_FALSE(a.IsEqual(b));

    TTMFilterItemField_Array set(nullptr);
    set.SetName(QStringLiteral("FTaskName"));
    EXPECT_FALSE(set.IsEqual(a));  // another kind
    TTMFilterItemField_Array other(nullptr);
    other.SetName(QStringLiteral("FTaskName"));
    set.AddValue(QStringLiteral("1"), QStringLiteral("Open"));
    other.AddValue(QStringLiteral("1"), QStringLiteral("Opened"));
    EXPECT_FALSE(set.IsEqual(other));  // the whole map counts, captions too
    // Adding an existing key again replaces its caption, "Opened" by "Open", and leaves one entry,
    // which makes the maps equal.
    other.AddValue(QStringLiteral("1"), QStringLiteral("Open"));
    EXPECT_TRUE(set.IsEqual(other));
    other.SetHideEmpty(true);
    EXPECT_FALSE(set.IsEqual(other));

    TTMFilterItemField_Integer n(nullptr), m(nullptr);
    n.SetValue(2);
    m.SetValue(2);
    EXPECT_TRUE(n.IsEqual(m));
    // The values still agree at 2, so the active flag alone makes the difference.
    m.SetActive(true);
    EXPECT_FALSE(n.IsEqual(m));
}

TEST(Conditions, OnlyTheFourClassNamesMakeAConditionAndNamesTheirRecords)
{
    for (const QString& name : {kDate, kString, kInteger, kArray}) {
        auto condition = TTMFilterItemField::Create(name, nullptr);
        ASSERT_TRUE(condition) << name.toStdString();
        // The class name a condition reports is the one Create takes, so that name is enough to
        // make another condition of the same kind.
        EXPECT_EQ(condition->ClassName(), name);
    }
    // An unknown or empty name gives an empty result and not some default kind, so the result has
    // to be tested before use.
    EXPECT_FALSE(TTMFilterItemField::Create(QStringLiteral("TTMFilterItemField_Bool"), nullptr));
    EXPECT_FALSE(TTMFilterItemField::Create(QString(), nullptr));
}

TEST(Conditions, CaptionsOfRangesAndOperators)
{
    EXPECT_EQ(DateRangeCaption(TMDateRange::Yesterday), QStringLiteral("Yesterday"));
    EXPECT_EQ(DateRangeCaption(TMDateRange::LastMonth), QStringLiteral("Last Month"));
    EXPECT_EQ(DateRangeCaption(TMDateRange::NextYear), QStringLiteral("Next Year"));
    // A code outside its table gives an empty string, whether past the end, as 12 for the ranges,
    // or below it, as -1 for the operators.
    EXPECT_EQ(DateRangeCaption(12), QString());
    EXPECT_EQ(DateOperatorCaption(TMDateOperator::NotEqual), QStringLiteral("doesn't equal"));
    EXPECT_EQ(DateOperatorCaption(TMDateOperator::GreaterOrEqual), QStringLiteral("greater or equal"));
    EXPECT_EQ(DateOperatorCaption(-1), QString());
    EXPECT_EQ(EmptyDateCaption(), QStringLiteral("Empty date"));
}
