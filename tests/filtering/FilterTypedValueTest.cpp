// The kernel's fast paths of a filter pass: the typed values (no QVariant per
// task) and the pass that reads the tasks ahead must give exactly the verdicts
// of the plain QVariant path, task by task.
#include "document/TMFacade.h"
#include "filtering/FilterBuilder.h"
#include "filtering/TMFilterItem.h"
#include "filtering/TMFilterItemFieldTypes.h"
#include "filtering/TMFilterManager.h"
#include "filtering/TMFilterValueProvider.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "support/TestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using testing_support::ClockScope;
using testing_support::Dt;

namespace {

// The kernel's values as QVariants only, as a provider without a typed form
// serves them.
class VariantOnly : public ITMFilterValueProvider {
public:
    explicit VariantOnly(const ITMFilterValueProvider& inner)
        : m_inner(inner)
    {
    }
    int ResolveField(const QString& name) const override { return m_inner.ResolveField(name); }
    QVariant FieldValue(int code, const ITMTask& task) const override { return m_inner.FieldValue(code, task); }

private:
    const ITMFilterValueProvider& m_inner;
};

// Tasks that between them have and lack every value: done and not, each
// status, due dates around today and none, names with letters whose upper
// case is special.
struct Desk {
    TTMFacade kernel;
    TTMFilterManager& filters = *kernel.FilterManager();

    Desk()
    {
        const TDateTime today = Dt(2024, 5, 15, 0, 0);
        struct Row {
            const char* name;
            TaskStatus status;
            TaskPriority priority;
            double dueOffset;  // days from today; 0: none
            bool done;
        };
        const Row rows[] = {
            {"Weekly report", TaskStatus::Created, TaskPriority::High, 1.5, false},
            {"Straße fegen", TaskStatus::Open, TaskPriority::Low, -1.25, false},
            {"\xc4\xb1stanbul trip", TaskStatus::Ok, TaskPriority::Normal, 0, true},
            {"REPORT drafts", TaskStatus::Cancelled, TaskPriority::Urgent, -40, false},
            {"", TaskStatus::Open, TaskPriority::Highest, 0.25, false},
            {"plan 42", TaskStatus::Created, TaskPriority::Lowest, 400, true},
        };
        for (const Row& row : rows) {
            ITMTask* task = kernel.Tasks()->NewTask();
            task->SetName(QString::fromUtf8(row.name));
            task->SetPriority(row.priority);
            task->SetStatus(row.status);
            if (row.dueOffset != 0) {
                task->SetHasDueDate(true);
                task->SetDueDate(today + row.dueOffset);
            }
            if (row.done)
                task->SetDone(true);
        }
    }

    // The names of the tasks the working filter accepts, in list order.
    QStringList Accepted()
    {
        QStringList names;
        for (const ITMTask* task : AcceptedTasks(filters, *kernel.Tasks()))
            names.append(task->GetName());
        return names;
    }
};

using Setup = std::function<void(TTMFilterItem&, const QString& field)>;

// Conditions of each kind, also of a kind that does not fit the field (a date
// condition on the status, a text condition on a date), where the typed path
// must hand over to the QVariant one.
std::vector<std::pair<const char*, Setup>> Conditions()
{
    std::vector<std::pair<const char*, Setup>> conditions;
    for (quint8 range : {TMDateRange::Today, TMDateRange::Tomorrow, TMDateRange::LastMonth, TMDateRange::Count - 1}) {
        for (bool includeEmpty : {false, true}) {
            conditions.emplace_back("date in range", [=](TTMFilterItem& work, const QString& field) {
                auto* date = static_cast<TTMFilterItemField_Date*>(work.AddField(TTMFilterItemField_Date::StaticClassName(), field));
                date->SetMode(TMDateFilterMode::Range);
                date->SetRange(range);
                date->SetIncludeEmpty(includeEmpty);
            });
        }
    }
    for (quint8 op = 0; op < TMDateOperator::Count; ++op) {
        conditions.emplace_back("date compared", [=](TTMFilterItem& work, const QString& field) {
            auto* date = static_cast<TTMFilterItemField_Date*>(work.AddField(TTMFilterItemField_Date::StaticClassName(), field));
            date->SetMode(TMDateFilterMode::Compare);
            date->SetOperator(op);
            date->SetValue(op % 2 == 0 ? Dt(2024, 5, 16, 0, 0) : 2);
        });
    }
    conditions.emplace_back("date between", [](TTMFilterItem& work, const QString& field) {
        auto* date = static_cast<TTMFilterItemField_Date*>(work.AddField(TTMFilterItemField_Date::StaticClassName(), field));
        date->SetMode(TMDateFilterMode::Between);
        date->SetFrom(0);
        date->SetTo(Dt(2024, 5, 15, 0, 0));
    });
    for (const char* text : {"report", "STRASSE", "\xc3\x9f", "ISTANBUL", "I", "2", "4"}) {
        conditions.emplace_back("text", [=](TTMFilterItem& work, const QString& field) {
            static_cast<TTMFilterItemField_String*>(work.AddField(TTMFilterItemField_String::StaticClassName(), field))
                ->SetText(QString::fromUtf8(text));
        });
    }
    for (qint32 value : {0, 1, 2, 4}) {
        conditions.emplace_back("number", [=](TTMFilterItem& work, const QString& field) {
            auto* number = static_cast<TTMFilterItemField_Integer*>(work.AddField(TTMFilterItemField_Integer::StaticClassName(), field));
            number->SetValue(value);
            number->SetActive(true);
        });
    }
    const QStringList keySets[] = {{"0", "2"}, {"1"}, {"4", "5", "abc"}, {"02"}, {}};
    for (const QStringList& keys : keySets) {
        for (bool hideEmpty : {false, true}) {
            conditions.emplace_back("set of values", [=](TTMFilterItem& work, const QString& field) {
                auto* set = static_cast<TTMFilterItemField_Array*>(work.AddField(TTMFilterItemField_Array::StaticClassName(), field));
                for (const QString& key : keys)
                    set->AddValue(key, key);
                set->SetHideEmpty(hideEmpty);
            });
        }
    }
    return conditions;
}

}  // namespace

TEST(FilterTypedValues, EveryConditionOnEveryFieldGivesTheVerdictsOfTheQVariantPath)
{
    const ClockScope clock(Dt(2024, 5, 15, 10, 30));
    Desk desk;
    const VariantOnly variants(desk.kernel);
    const QStringList fields = {"FDone",       "FStatus",        "FPriority",     "FTaskName",
                                "FDueDate",    "FDateCreated",   "FDateModified", "FDateOpened",
                                "FDateCompletted", "FAssignment", "FCategory",     "FNoSuchField"};
    int differing = 0;
    for (const QString& field : fields) {
        for (const auto& [what, setup] : Conditions()) {
            TTMFilterItem& work = *desk.filters.GetWorkItem();
            work.Clear(true);
            setup(work, field);
            desk.filters.SetValueProvider(&desk.kernel);
            const QStringList typed = desk.Accepted();
            desk.filters.SetValueProvider(&variants);
            const QStringList plain = desk.Accepted();
            EXPECT_EQ(typed, plain) << what << " on " << field.toStdString();
            differing += typed.size() != 0 && typed.size() != 6 ? 1 : 0;
        }
    }
    // The table really tells tasks apart, rather than accepting all or none.
    EXPECT_GT(differing, 50);
}

TEST(FilterTypedValues, ThePassThatReadsAheadGivesEveryTaskItsOwnVerdictInListOrder)
{
    // Lists shorter than, as long as and longer than the read-ahead, also with
    // holes left by deleted tasks.
    for (int count : {0, 1, 15, 16, 17, 100}) {
        for (bool withHoles : {false, true}) {
            TTMFacade kernel;
            for (int i = 0; i < count; ++i) {
                ITMTask* task = kernel.Tasks()->NewTask();
                task->SetName(QStringLiteral("Task %1").arg(i));
                task->SetPriority(TaskCodes::PriorityFromByte(static_cast<quint8>(i % 6)));
            }
            if (withHoles) {
                for (int i = kernel.Tasks()->Count() - 1; i >= 0; i -= 3)
                    kernel.Tasks()->DeleteAt(i, false);
            }
            auto* priority = static_cast<TTMFilterItemField_Array*>(kernel.FilterManager()->GetWorkItem()->AddField(
                TTMFilterItemField_Array::StaticClassName(), QStringLiteral("FPriority")));
            priority->AddValue(QStringLiteral("1"), QString());
            priority->AddValue(QStringLiteral("4"), QString());

            std::vector<ITMTask*> expected;
            for (int i = 0; i < kernel.Tasks()->Count(); ++i) {
                ITMTask* task = kernel.Tasks()->GetTask(i);
                const int p = static_cast<int>(task->GetPriority());
                if (p == 1 || p == 4)
                    expected.push_back(task);
            }
            EXPECT_EQ(AcceptedTasks(*kernel.FilterManager(), *kernel.Tasks()), expected)
                << count << " tasks" << (withHoles ? " with holes" : "");
        }
    }
}
