#include "kernel/TMEvents.h"

#include <algorithm>

TTMEventManager::~TTMEventManager()
{
    // Listeners outlive us only by accident; make sure they do not call back.
    for (TTMEventListener* listener : m_listeners)
        listener->m_manager = nullptr;
}

void TTMEventManager::PostEvent(quint8 kind, const QString& text, qint32 value)
{
    auto event = std::make_unique<TTMEvent>(TTMEvent{kind, text, value});
    (m_delivering ? m_pending : m_queue).push_back(std::move(event));
    DeliverEvents();
}

void TTMEventManager::BeginUpdate()
{
    ++m_updateCount;
}

void TTMEventManager::EndUpdate()
{
    --m_updateCount;
    DeliverEvents();
}

void TTMEventManager::Subscribe(TTMEventListener* listener)
{
    if (!IsSubscribed(listener))
        m_listeners.push_back(listener);
}

void TTMEventManager::Unsubscribe(TTMEventListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

bool TTMEventManager::IsSubscribed(const TTMEventListener* listener) const
{
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

void TTMEventManager::DeliverEvents()
{
    for (;;) {
        if (m_delivering || m_updateCount != 0 || m_queue.empty())
            return;
        m_delivering = true;

        // A handler may unsubscribe or destroy a listener; walk a copy of the set
        // and skip whoever has left it in the meantime.
        const std::vector<TTMEventListener*> listeners = m_listeners;
        auto forEachListener = [&](auto&& call) {
            for (TTMEventListener* listener : listeners) {
                if (IsSubscribed(listener))
                    call(listener);
            }
        };

        forEachListener([](TTMEventListener* l) {
            if (l->Enabled && l->OnBeginEvents)
                l->OnBeginEvents();
        });
        for (const auto& event : m_queue)
            forEachListener([&](TTMEventListener* l) { l->Deliver(*event); });
        forEachListener([](TTMEventListener* l) {
            if (l->Enabled && l->OnEndEvents)
                l->OnEndEvents();
        });

        m_queue.clear();
        m_delivering = false;
        if (m_pending.empty())
            return;
        m_queue = std::move(m_pending);
        m_pending.clear();
    }
}

TTMEventListener::~TTMEventListener()
{
    if (m_manager)
        m_manager->Unsubscribe(this);
}

void TTMEventListener::SetEventManager(TTMEventManager* manager)
{
    if (m_manager)
        m_manager->Unsubscribe(this);
    m_manager = manager;
    if (m_manager)
        m_manager->Subscribe(this);
}

void TTMEventListener::Deliver(const TTMEvent& event)
{
    if (Enabled && OnEvent)
        OnEvent(event);
}
