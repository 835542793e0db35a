/*
 * Connects a controller to one kernel at a time and turns its change events into handler calls.
 * The listener reports the start of a batch, its events and its end; the kinds gather in a set in
 * between, and the handlers run at the end. Construction also enters the controller in a
 * program-wide list, which destruction leaves again.
 */
#include "views/controllers/TMBaseCtrl.h"

#include "kernel/TMEvents.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<TTMBaseCtrl*>& Registry()
{
    // Built on first use, so it exists however early a controller is made.
    static std::vector<TTMBaseCtrl*> controllers;
    return controllers;
}
}  // namespace

void TTMBaseCtrlManager::Register(TTMBaseCtrl* controller)
{
    std::vector<TTMBaseCtrl*>& controllers = Registry();
    if (std::find(controllers.begin(), controllers.end(), controller) == controllers.end())
        controllers.push_back(controller);
}

void TTMBaseCtrlManager::Unregister(TTMBaseCtrl* controller)
{
    std::vector<TTMBaseCtrl*>& controllers = Registry();
    controllers.erase(std::remove(controllers.begin(), controllers.end(), controller), controllers.end());
}

const std::vector<TTMBaseCtrl*>& TTMBaseCtrlManager::Controllers()
{
    // This is the live list: making or destroying a controller during a loop over it can
    // invalidate the loop's iterators.
    return Registry();
}

TTMBaseCtrl::TTMBaseCtrl(QObject* owner)
    : QObject(owner)
    , m_listener(std::make_unique<TTMEventListener>())
    , m_actions(std::make_unique<TActionPropertiesHelper>())
{
    // The lambda makes a virtual call when it runs, so a derived class's override decides.
    m_actions->SetMayExecuteHook([this](bool& allowed) { CanExecuteAction(allowed); });
    m_actions->SetController(this);
    m_listener->OnEvent = [this](const TTMEvent& event) { KernelEvent(event); };
    m_listener->OnBeginEvents = [this] { KernelEventsBegin(); };
    m_listener->OnEndEvents = [this] { KernelEventsEnd(); };
    TTMBaseCtrlManager::Register(this);
}

TTMBaseCtrl::~TTMBaseCtrl()
{
    TTMBaseCtrlManager::Unregister(this);
    m_listener->SetEventManager(nullptr);
    m_clientSubscription.Reset();
}

void TTMBaseCtrl::SetKernel(ITMKernel* kernel)
{
    if (kernel == m_kernel)
        return;
    // The old kernel is left before the pointer changes, and KernelChanged runs last, so an
    // override finds the new kernel already joined, or null after detaching.
    m_clientSubscription.Reset();
    m_listener->SetEventManager(nullptr);
    m_kernel = kernel;
    if (m_kernel) {
        m_clientSubscription = m_kernel->SubscribeClient(this);
        m_listener->SetEventManager(m_kernel->EventManager());
    }
    KernelChanged();
}

void TTMBaseCtrl::RegisterEventHandler(quint8 kind, std::function<void()> method)
{
    // A second registration of a kind replaces the first.
    m_handlers[kind] = std::make_unique<TTMEventHandlerObj>(std::move(method));
}

void TTMBaseCtrl::RegisterActionHandlers(int index, TActionPropertyItem::THandler onUpdate,
    TActionPropertyItem::THandler onExecute)
{
    m_actions->RegisterActionHandlers(index, std::move(onUpdate), std::move(onExecute));
}

void TTMBaseCtrl::KernelChanged() {}

void TTMBaseCtrl::CanExecuteAction(bool& /*allowed*/) {}

void TTMBaseCtrl::KernelEvent(const TTMEvent& event)
{
    m_pendingKinds.insert(event.Kind);
}

void TTMBaseCtrl::KernelEventsBegin()
{
    m_pendingKinds.clear();
}

void TTMBaseCtrl::KernelEventsEnd()
{
    // A copy: a handler may post events, and those form the next batch.
    const std::set<quint8> kinds = std::exchange(m_pendingKinds, {});
    // Events of kinds 7, 3, 7 leave {3, 7}: handler 3 runs, then 7, once each. A kind without a
    // handler is passed over.
    for (quint8 kind : kinds) {
        const auto found = m_handlers.find(kind);
        if (found != m_handlers.end())
            found->second->Call();
    }
}

void TTMBaseCtrl::BeforeSave(QIODevice* /*stream*/) {}
void TTMBaseCtrl::AfterSave(QIODevice* /*stream*/) {}
void TTMBaseCtrl::AfterLoad(QIODevice* /*stream*/, bool /*sameVersion*/) {}
void TTMBaseCtrl::BeginUpdate() {}
void TTMBaseCtrl::EndUpdate() {}
