/*
 * Turns a choice in the tree into changes of the working filter's category field and answers which
 * ids the field holds. Each call looks the condition up afresh through Condition, so no pointer
 * into the filter is kept between calls.
 */
#include "views/categories/CategoryFilter.h"

#include "filtering/TMFilterItemFieldTypes.h"
#include "filtering/TMFilterManager.h"
#include "kernel/FilterFieldNames.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMKernel.h"

namespace {
const QString CategoryField{FilterFieldName::Category};
}

TTMFilterItemField_Array* TCategoryFilter::Condition() const
{
    if (!m_kernel || !m_kernel->FilterManager())
        return nullptr;
    TTMFilterItem* work = m_kernel->FilterManager()->GetWorkItem();
    return work ? dynamic_cast<TTMFilterItemField_Array*>(work->FindField(CategoryField)) : nullptr;
}

bool TCategoryFilter::IsFiltered(const QString& idText) const
{
    const TTMFilterItemField_Array* condition = Condition();
    return condition && condition->HasValue(idText);
}

bool TCategoryFilter::IsEmpty() const
{
    const TTMFilterItemField_Array* condition = Condition();
    return !condition || condition->IsEmpty();
}

void TCategoryFilter::Choose(const ITMCategory& category, bool parentOnly, bool adding)
{
    TTMFilterItemField_Array* condition = Condition();
    if (!condition)
        return;
    QStringList ids;
    if (!parentOnly)
        category.GetManager()->CollectDescendantIds(&category, &ids);
    // With parentOnly this is the only id in the list; otherwise it follows its descendants.
    ids.append(category.GetIdText());

    TTMFilterManager* manager = m_kernel->FilterManager();
    TTMFilterItem* work = manager->GetWorkItem();
    // One batch: the task list filters its rows once for the whole choice.
    TKernelBatch batch(m_kernel);
    // The category's own id alone decides the direction: if it is filtered, a Ctrl choice also
    // takes out its listed descendants, even those chosen singly before.
    if (condition->HasValue(category.GetIdText())) {
        if (!adding) {
            work->ClearField(CategoryField);
            return;
        }
        for (const QString& id : ids)
            condition->RemoveValue(id);
    } else {
        // The condition pointer is used again below, so ClearField must empty the field without
        // destroying it.
        if (!adding)
            work->ClearField(CategoryField);
        for (const QString& id : ids)
            condition->AddValue(id, QString());
    }
    manager->NotifyChanged();
}

void TCategoryFilter::Clear()
{
    if (m_kernel && m_kernel->FilterManager() && m_kernel->FilterManager()->GetWorkItem())
        m_kernel->FilterManager()->GetWorkItem()->ClearField(CategoryField);
}
