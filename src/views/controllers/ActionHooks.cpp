/*
 * Attaches run and refresh callbacks to a QAction through a named child object, which is destroyed
 * with the action. Bind stores both callbacks; the triggered signal then runs one, and Update runs
 * the other on demand.
 */
#include "views/controllers/ActionHooks.h"

#include <QAction>

namespace {
const char* const HooksName = "tarvo-action-hooks";
}

TActionHooks::TActionHooks(QAction* action)
    : QObject(action)
    , m_action(action)
{
    setObjectName(QLatin1String(HooksName));
    connect(action, &QAction::triggered, this, &TActionHooks::Execute);
}

TActionHooks* TActionHooks::Of(QAction* action)
{
    if (TActionHooks* hooks = Find(action))
        return hooks;
    return new TActionHooks(action);
}

TActionHooks* TActionHooks::Find(const QAction* action)
{
    if (!action)
        return nullptr;
    return action->findChild<TActionHooks*>(QLatin1String(HooksName), Qt::FindDirectChildrenOnly);
}

void TActionHooks::Update(QAction* action)
{
    TActionHooks* hooks = Find(action);
    if (hooks && hooks->m_onUpdate)
        hooks->m_onUpdate(action);
}

void TActionHooks::Bind(
    QAction* action, std::function<void()> work, std::function<bool()> enabled, std::function<bool()> visible)
{
    if (!action)
        return;
    // Reuses hooks already on the action, so binding again replaces the callbacks instead of
    // adding a second triggered connection.
    TActionHooks* hooks = Of(action);
    hooks->SetOnExecute([work = std::move(work)](QAction*) { work(); });
    hooks->SetOnUpdate([enabled = std::move(enabled), visible = std::move(visible)](QAction* sender) {
        // Without an enabled predicate the action is enabled; without a visible one its visibility
        // stays untouched.
        sender->setEnabled(!enabled || enabled());
        if (visible)
            sender->setVisible(visible());
    });
}

void TActionHooks::Clear()
{
    // The signal stays connected, so a later trigger does nothing until a new handler is set.
    m_onUpdate = nullptr;
    m_onExecute = nullptr;
}

void TActionHooks::Execute()
{
    // A copy, since the handler may re-bind this very action.
    const THandler handler = m_onExecute;
    if (handler)
        handler(m_action);
}
