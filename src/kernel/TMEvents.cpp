/*
 * Queues typed events and hands them to the subscribed listeners in batches, each framed by the
 * begin and end callbacks. Posting and leaving an update both try to deliver, and delivery waits
 * while an update is open or a batch is running.
 */
#include "kernel/TMEvents.h"

void TTMEventManager::PostEvent(quint8 kind, const QString& text, qint32 value)
{
    // A post made by a listener goes to the pending list, because the queue is being iterated and
    // must not grow.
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

void TTMEventManager::DeliverEvents()
{
    for (;;) {
        if (m_delivering || m_updateCount != 0 || m_queue.empty())
            return;
        m_delivering = true;

        {
            // One batch is for the listeners subscribed when it starts: one that
            // joins meanwhile hears the next batch, one that leaves hears no more.
            const TListenerList<TTMEventListener>::TDelivery batch(m_listeners);
            batch.ForEach([](TTMEventListener* l) {
                if (l->Enabled && l->OnBeginEvents)
                    l->OnBeginEvents();
            });
            for (const auto& event : m_queue)
                batch.ForEach([&](TTMEventListener* l) { l->Deliver(*event); });
            batch.ForEach([](TTMEventListener* l) {
                if (l->Enabled && l->OnEndEvents)
                    l->OnEndEvents();
            });
        }

        m_queue.clear();
        m_delivering = false;
        if (m_pending.empty())
            return;
        // The loop then checks the update count again, so a listener that opened an update holds
        // this next batch back until EndUpdate.
        m_queue = std::move(m_pending);
        m_pending.clear();
    }
}

void TTMEventListener::SetEventManager(TTMEventManager* manager)
{
    m_subscription.Reset();
    m_manager = manager;
    if (m_manager)
        m_subscription = m_manager->m_listeners.Subscribe(this);
}

void TTMEventListener::Deliver(const TTMEvent& event)
{
    if (Enabled && OnEvent)
        OnEvent(event);
}
