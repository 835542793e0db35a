// Helpers of the filter tests: a value provider that serves scripted values per
// task and counts its calls, a kernel with a filter manager set up the way the
// kernel sets it up, and a recorder of change events.
#pragma once

#include "filtering/TMFilterItem.h"
#include "filtering/TMFilterItemFieldTypes.h"
#include "filtering/TMFilterManager.h"
#include "filtering/TMFilterStruct.h"
#include "filtering/TMFilterValueProvider.h"
#include "kernel/TMTask.h"
#include "support/FakeKernel.h"

#include <QHash>
#include <QStringList>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace filter_testing {

inline const QString kDate = TTMFilterItemField_Date::StaticClassName();
inline const QString kString = TTMFilterItemField_String::StaticClassName();
inline const QString kInteger = TTMFilterItemField_Integer::StaticClassName();
inline const QString kArray = TTMFilterItemField_Array::StaticClassName();

// Serves values by task and field name; a task row lists only the fields it
// has a value for, like the kernel's "none".
class FakeValues : public ITMFilterValueProvider {
public:
    using Row = std::vector<std::pair<QString, QVariant>>;

    int ResolveField(const QString& conditionName) const override
    {
        ++resolveCalls;
        return Code(conditionName);
    }
    QVariant FieldValue(int fieldCode, const ITMTask& task) const override
    {
        ++valueCalls;
        const auto row = m_rows.find(&task);
        return row == m_rows.end() ? QVariant() : row->second.value(fieldCode);
    }

    // A task whose fields have the given values and no others.
    const ITMTask& Task(const Row& values)
    {
        m_tasks.push_back(std::make_unique<TTMTask>());
        QHash<int, QVariant>& row = m_rows[m_tasks.back().get()];
        for (const auto& [name, value] : values)
            row.insert(Code(name), value);
        return *m_tasks.back();
    }

    mutable int resolveCalls = 0;
    mutable int valueCalls = 0;

private:
    int Code(const QString& name) const
    {
        for (int i = 0; i < m_fieldNames.size(); ++i) {
            if (m_fieldNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    const QStringList m_fieldNames = {
        QStringLiteral("FDone"),     QStringLiteral("FStatus"),   QStringLiteral("FPriority"),
        QStringLiteral("FAssignment"), QStringLiteral("FTaskName"), QStringLiteral("FDueDate"),
        QStringLiteral("FCategory"),
    };
    std::vector<std::unique_ptr<TTMTask>> m_tasks;
    std::map<const ITMTask*, QHash<int, QVariant>> m_rows;
};

// Every event delivered, as "kind" or "kind:text".
class EventLog {
public:
    explicit EventLog(TTMEventManager& events)
    {
        m_listener.OnEvent = [this](const TTMEvent& e) {
            entries.push_back(e.Text.isEmpty() ? QString::number(e.Kind)
                                               : QString::number(e.Kind) + QLatin1Char(':') + e.Text);
        };
        m_listener.OnBeginEvents = [this] { ++deliveries; };
        m_listener.SetEventManager(&events);
    }
    QStringList entries;
    int deliveries = 0;

private:
    TTMEventListener m_listener;
};

// The filter model as the kernel builds it: a manager with the value provider
// and a working filter holding the fixed category condition.
struct FilterKernel {
    FilterKernel()
    {
        kernel.Filters = &manager;
        manager.SetValueProvider(&values);
        category = static_cast<TTMFilterItemField_Array*>(
            manager.GetWorkItem()->AddField(kArray, QStringLiteral("FCategory")));
        category->SetFixed(true);
    }
    TTMFilterItem* Work() const { return manager.GetWorkItem(); }

    FakeKernel kernel;
    TTMFilterManager manager{&kernel};
    FakeValues values;
    TTMFilterItemField_Array* category = nullptr;
};

template <class Kind>
Kind* Add(TTMFilterItem* filter, const QString& name)
{
    return static_cast<Kind*>(filter->AddField(Kind::StaticClassName(), name));
}

}  // namespace filter_testing
