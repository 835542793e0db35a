/*
 * Routes an action's hooks to the handlers kept under an integer index, with a shared permission
 * question in front of both. RegisterActionHandlers must come before SetAction for an index,
 * because binding looks the entry up and does not make one. From then on the hooks hold a bare
 * pointer to that entry.
 */
#include "views/controllers/ActionPropertiesHelper.h"

#include "views/controllers/ActionHooks.h"

#include <QAction>

void TActionPropertyItem::Update(QAction* sender)
{
    // A refusal skips OnUpdate, so turning the action on again later is up to that handler.
    if (!m_owner->MayExecute()) {
        sender->setEnabled(false);
        return;
    }
    if (OnUpdate)
        OnUpdate(sender);
}

void TActionPropertyItem::Execute(QAction* sender)
{
    if (m_owner->MayExecute() && OnExecute)
        OnExecute(sender);
}

TActionPropertiesHelper::~TActionPropertiesHelper()
{
    // Actions outlive controllers; they must not call into a gone table.
    for (auto& [index, item] : m_items) {
        if (TActionHooks* hooks = TActionHooks::Find(item->m_action))
            hooks->Clear();
    }
}

void TActionPropertiesHelper::RegisterActionHandlers(int index, TActionPropertyItem::THandler onUpdate,
    TActionPropertyItem::THandler onExecute)
{
    std::unique_ptr<TActionPropertyItem>& item = m_items[index];
    // An existing entry is kept and given new handlers, so an action already bound to it goes on
    // working.
    if (!item)
        item = std::make_unique<TActionPropertyItem>(this);
    item->OnUpdate = std::move(onUpdate);
    item->OnExecute = std::move(onExecute);
}

void TActionPropertiesHelper::SetAction(int index, QAction* action)
{
    const auto found = m_items.find(index);
    if (found == m_items.end())
        return;
    TActionPropertyItem* item = found->second.get();
    if (TActionHooks* hooks = TActionHooks::Find(item->m_action))
        hooks->Clear();
    item->m_action = action;
    if (!action)
        return;
    TActionHooks* hooks = TActionHooks::Of(action);
    hooks->SetOnUpdate([item](QAction* sender) { item->Update(sender); });
    hooks->SetOnExecute([item](QAction* sender) { item->Execute(sender); });
}

QAction* TActionPropertiesHelper::GetAction(int index) const
{
    const auto found = m_items.find(index);
    // The guarded pointer reads as null once the action is destroyed.
    return found == m_items.end() ? nullptr : found->second->Action();
}

bool TActionPropertiesHelper::MayExecute() const
{
    bool allowed = true;
    if (m_mayExecute)
        m_mayExecute(allowed);
    return allowed;
}
