/*
 * Checks that the filter builder's calls, from a name text to a whole preset, leave a working
 * filter that picks the right tasks. Desk sets up a kernel with tasks and a working filter full of
 * leftovers, and the builder changes that one filter in place. Tests that build conditions call
 * Reset first to drop the leftovers, then the setters, and call Finish before they ask which tasks
 * are accepted. The others read the filter's fields directly or look up presets and ranges by
 * name.
 */
#include "filtering/FilterBuilder.h"

#include "document/TMFacade.h"
#include "filtering/DateRanges.h"
#include "filtering/TMFilterItem.h"
#include "filtering/TMFilterItemFieldTypes.h"
#include "filtering/TMFilterManager.h"
#include "kernel/ITMCategory.h"
#include "kernel/Prompt.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

using testing_support::ClockScope;
using testing_support::Dt;

namespace {

// Four tasks in a small tree, and a preset of high and urgent tasks; the
// working filter holds what an earlier session left in it.
struct Desk {
    // The order of these members matters, as they are initialised from top to bottom: the kernel
    // takes the prompt's address, filters refers to the kernel's manager, and the builder works on
    // filters.
    TScriptedPrompt prompt;
    TTMFacade kernel{&prompt};
    TTMFilterManager& filters = *kernel.FilterManager();
    TFilterBuilder builder{filters};
    ITMCategory* work = nullptr;
    ITMCategory* reports = nullptr;
    ITMCategory* home = nullptr;

    Desk()
    {
        work = AddCategory(QStringLiteral("Work"), kernel.CategoryManager()->Root());
        reports = AddCategory(QStringLiteral("Reports"), work);
        home = AddCategory(QStringLiteral("Home"), kernel.CategoryManager()->Root());
        ITMTask* weekly = AddTask(QStringLiteral("Weekly Report"), reports, Dt(2024, 5, 16, 9, 0));
        weekly->SetPriority(TaskPriority::High);
        weekly->SetStatus(TaskStatus::Open);
        AddTask(QStringLiteral("Plan budget"), work, Dt(2024, 5, 10, 12, 0))->SetPriority(TaskPriority::Low);
        AddTask(QStringLiteral("Water plants"), home, Dt(2024, 5, 14, 8, 0))->SetDone(true);
        AddTask(QStringLiteral("Read report drafts"), home, 0);

        TTMFilterItem* working = filters.GetWorkItem();
        auto* priority = static_cast<TTMFilterItemField_Array*>(
            working->AddField(TTMFilterItemField_Array::StaticClassName(), QStringLiteral("FPriority")));
        priority->AddValue(QStringLiteral("3"), QStringLiteral("High"));
        priority->AddValue(QStringLiteral("5"), QStringLiteral("Urgent"));
        // The preset is taken while the working filter holds the priorities alone. The name text
        // and the category set next are not part of Hot; with "zzz" in it, the preset would accept
        // none of the four tasks.
        filters.AddPreset(QStringLiteral("Hot"));
        static_cast<TTMFilterItemField_String*>(
            working->AddField(TTMFilterItemField_String::StaticClassName(), QStringLiteral("FTaskName")))
            ->SetText(QStringLiteral("zzz"));
        builder.SetCategory(*home, *kernel.CategoryManager());
    }

    ITMCategory* AddCategory(const QString& name, ITMCategory* parent)
    {
        ITMCategory* category = parent->AddChild();
        category->SetName(name);
        return category;
    }
    ITMTask* AddTask(const QString& name, ITMCategory* category, TDateTime due)
    {
        ITMTask* task = kernel.Tasks()->NewTask();
        task->SetName(name);
        task->SetCategory(category);
        if (due != 0) {
            task->SetHasDueDate(true);
            task->SetDueDate(due);
        }
        return task;
    }
    QStringList Accepted()
    {
        // The lists are compared with their order, so the expected names stand in the order in
        // which the tasks were created.
        QStringList names;
        for (const ITMTask* task : AcceptedTasks(filters, *kernel.Tasks()))
            names.append(task->GetName());
        return names;
    }
};

const QString kWeekly = QStringLiteral("Weekly Report"), kPlan = QStringLiteral("Plan budget"),
              kWater = QStringLiteral("Water plants"), kRead = QStringLiteral("Read report drafts");

}  // namespace

TEST(FilterBuilder, BuildsTheConditionsThePanelAndTheTreeWouldBuild)
{
    // 15 May 2024 is a Wednesday, so this week runs from Monday the 13th to Sunday the 19th, and
    // yesterday is the 14th.
    const ClockScope clock(Dt(2024, 5, 15, 10, 30));
    struct Case {
        const char* what;
        std::function<void(Desk&)> build;
        QStringList accepted;
    };
    const Case cases[] = {
        {"nothing", [](Desk&) {}, {kWeekly, kPlan, kWater, kRead}},
        {"name text in any case", [](Desk& d) { d.builder.SetNameText(QStringLiteral("REP")); }, {kWeekly, kRead}},
        {"statuses", [](Desk& d) { d.builder.SetStatuses({TaskStatus::Open, TaskStatus::Ok}); }, {kWeekly, kWater}},
        {"priorities", [](Desk& d) { d.builder.SetPriorities({TaskPriority::Low, TaskPriority::High}); },
         {kWeekly, kPlan}},
        {"a category and its subtree",
         [](Desk& d) { d.builder.SetCategory(*d.work, *d.kernel.CategoryManager()); },
         {kWeekly, kPlan}},
        {"a leaf category", [](Desk& d) { d.builder.SetCategory(*d.reports, *d.kernel.CategoryManager()); },
         {kWeekly}},
        {"done", [](Desk& d) { d.builder.SetDone(true); }, {kWater}},
        {"not done this week",
         [](Desk& d) {
             // Both conditions must hold. Water plants, due on the 14th, is inside the week but
             // done; Plan budget, due on the 10th, is too early; Read report drafts has no date,
             // which a range refuses.
             d.builder.SetDone(false);
             d.builder.SetDueRange(TMDateRange::ThisWeek);
         },
         {kWeekly}},
        {"due yesterday", [](Desk& d) { d.builder.SetDueRange(TMDateRange::Yesterday); }, {kWater}},
        {"due before a day",
         [](Desk& d) {
             d.builder.SetDueBefore(Dt(2024, 5, 15));
             d.builder.SetDone(false);
         },
         {kPlan}},
        {"a preset", [](Desk& d) { d.builder.ApplyPreset(d.builder.FindPreset(QStringLiteral("Hot"))); }, {kWeekly}},
        {"a preset's field replaced",
         [](Desk& d) {
             d.builder.ApplyPreset(d.builder.FindPreset(QStringLiteral("Hot")));
             // The new set takes the place of High and Urgent. Were it added to them, Weekly
             // Report would still be accepted.
             d.builder.SetPriorities({TaskPriority::Normal});
         },
         {kWater, kRead}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh Desk, since the builder changes the filter in place. Without
        // Reset the case that builds nothing would accept no task, because the leftover "zzz" is
        // in none of the names.
        Desk desk;
        desk.builder.Reset();
        c.build(desk);
        desk.builder.Finish();
        EXPECT_EQ(desk.Accepted(), c.accepted) << c.what;
    }
}

TEST(FilterBuilder, ConditionsCarryTheCodesWithTheirCaptionsAndTheTreesConditionStaysFixed)
{
    Desk desk;
    desk.builder.Reset();
    const TTMFilterItem& work = *desk.filters.GetWorkItem();
    // Reset treats the leftovers differently: the category condition stays in the filter, emptied,
    // while the name condition is removed and FindField returns null for it.
    EXPECT_TRUE(work.FindField(QStringLiteral("FCategory"))->IsEmpty());
    EXPECT_EQ(work.FindField(QStringLiteral("FTaskName")), nullptr);

    desk.builder.SetStatuses({TaskStatus::Ok, TaskStatus::Created});
    const auto* status = dynamic_cast<const TTMFilterItemField_Array*>(work.FindField(QStringLiteral("FStatus")));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->GetEnabled());
    EXPECT_EQ(status->Values(), (QMap<QString, QString>{{QStringLiteral("0"), TaskCodes::Token(TaskStatus::Created)},
                                                       {QStringLiteral("5"), TaskCodes::Token(TaskStatus::Ok)}}));

    desk.builder.SetCategory(*desk.work, *desk.kernel.CategoryManager());
    const auto* category = dynamic_cast<const TTMFilterItemField_Array*>(work.FindField(QStringLiteral("FCategory")));
    ASSERT_NE(category, nullptr);
    EXPECT_TRUE(category->GetFixed());
    EXPECT_EQ(category->Values().size(), 2);
    EXPECT_TRUE(category->HasValue(desk.work->GetIdText()));
    EXPECT_TRUE(category->HasValue(desk.reports->GetIdText()));
    EXPECT_FALSE(category->HasValue(desk.home->GetIdText()));
    // The comparison is with the smallest key, not with Work's id, as the keys are kept in text
    // order and not in tree order.
    EXPECT_EQ(TFilterBuilder::ChosenCategoryId(desk.filters), category->FirstKey());

    // A preset keeps the tree's condition.
    desk.builder.ApplyPreset(desk.builder.FindPreset(QStringLiteral("Hot")));
    // This reads through the pointer fetched before the preset, so ApplyPreset has to leave this
    // very object in the filter and not put an equal one in its place.
    EXPECT_TRUE(category->HasValue(desk.work->GetIdText()));
}

TEST(FilterBuilder, FindsPresetsAndRangesByTheirNames)
{
    Desk desk;
    desk.filters.AddPreset(QStringLiteral("hot"));
    EXPECT_EQ(desk.builder.FindPreset(QStringLiteral("hot")), 1);  // the exact name first
    EXPECT_EQ(desk.builder.FindPreset(QStringLiteral("Hot")), 0);
    // No preset is named exactly HOT, so the search that ignores case decides, and it returns the
    // first of the two.
    EXPECT_EQ(desk.builder.FindPreset(QStringLiteral("HOT")), 0);
    EXPECT_EQ(desk.builder.FindPreset(QStringLiteral("Cold")), -1);

    struct Case {
        const char* text;
        int range;
    };
    // Letter case is ignored, and a hyphen or underscore may stand for the space, so "NEXT-MONTH"
    // finds Next Month. Unknown text and empty text both give -1, which is no range.
    const Case cases[] = {{"Today", TMDateRange::Today},       {"this week", TMDateRange::ThisWeek},
                          {"NEXT-MONTH", TMDateRange::NextMonth}, {"last_year", TMDateRange::LastYear},
                          {"someday", -1},                       {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(DateRangeByCaption(QString::fromLatin1(c.text)), c.range) << c.text;
}
