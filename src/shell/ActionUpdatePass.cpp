/*
 * Refreshes the state of the actions from two timers that both end in RunNow: a single-shot one
 * started by input or by a triggered action, and a repeating heartbeat. An application-wide event
 * filter notices the input.
 */
#include "shell/ActionUpdatePass.h"

#include "shell/ActionCatalog.h"
#include "shell/ActionList.h"
#include "views/controllers/ActionHooks.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>

namespace {
constexpr int HeartbeatMs = 500;
}

TActionUpdatePass::TActionUpdatePass(TActionList* actions, std::function<bool()> hasDatabase, QObject* parent)
    : QObject(parent)
    , m_actions(actions)
    , m_hasDatabase(std::move(hasDatabase))
{
    m_soon.setSingleShot(true);
    // A zero interval fires once the queued events are handled, so a burst of input costs one
    // pass.
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, &TActionUpdatePass::RunNow);
    m_heartbeat.setInterval(HeartbeatMs);
    connect(&m_heartbeat, &QTimer::timeout, this, &TActionUpdatePass::RunNow);
    m_heartbeat.start();
    QCoreApplication::instance()->installEventFilter(this);
    for (QAction* action : m_actions->All())
        connect(action, &QAction::triggered, this, &TActionUpdatePass::Schedule);
}

void TActionUpdatePass::RunNow()
{
    // An empty callback counts as no database.
    const bool hasDatabase = m_hasDatabase && m_hasDatabase();
    for (QAction* action : m_actions->All()) {
        const TActionSpec* spec = TActionList::SpecOf(action);
        // Comes before the hooks so that the update hook of a data command is not run without a
        // database.
        if (spec && (spec->flags & ActionFlag::NeedsDatabase) && !hasDatabase) {
            action->setEnabled(false);
            continue;
        }
        const TActionHooks* hooks = TActionHooks::Find(action);
        if (hooks && hooks->HasOnUpdate())
            TActionHooks::Update(action);
        else
            action->setEnabled(hooks && hooks->HasOnExecute());
    }
}

void TActionUpdatePass::Schedule()
{
    m_soon.start();
}

bool TActionUpdatePass::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
        // One release can pass through several objects, and a pass already pending covers them
        // all.
        if (!m_soon.isActive())
            m_soon.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
