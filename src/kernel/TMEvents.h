// The kernel's event queue: typed events posted by the filter manager, delivered
// in batches to listener components, held back while the kernel is inside an
// update batch. Re-entrant posts form the next batch rather than nesting.
#pragma once

#include "base/ListenerList.h"
#include "base/Subscription.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

namespace TMEventKind {
constexpr quint8 FilterChanged = 15;
constexpr quint8 FilterPresetDeleted = 17;
constexpr quint8 FilterPresetReplaced = 18;
constexpr quint8 FilterPresetAdded = 19;
}  // namespace TMEventKind

struct TTMEvent {
    quint8 Kind = 0;
    QString Text;
    qint32 Value = 0;
};

class TTMEventListener;

class TTMEventManager {
public:
    TTMEventManager() = default;
    TTMEventManager(const TTMEventManager&) = delete;
    TTMEventManager& operator=(const TTMEventManager&) = delete;

    void PostEvent(quint8 kind, const QString& text = QString(), qint32 value = 0);
    void BeginUpdate();
    void EndUpdate();

    qint32 UpdateCount() const { return m_updateCount; }
    bool IsDelivering() const { return m_delivering; }
    int QueuedCount() const { return static_cast<int>(m_queue.size() + m_pending.size()); }

private:
    friend class TTMEventListener;
    void DeliverEvents();

    TListenerList<TTMEventListener> m_listeners;
    std::vector<std::unique_ptr<TTMEvent>> m_queue;
    std::vector<std::unique_ptr<TTMEvent>> m_pending;
    qint32 m_updateCount = 0;
    bool m_delivering = false;
};

class TTMEventListener {
public:
    TTMEventListener() = default;
    TTMEventListener(const TTMEventListener&) = delete;
    TTMEventListener& operator=(const TTMEventListener&) = delete;

    std::function<void(const TTMEvent&)> OnEvent;
    std::function<void()> OnBeginEvents;
    std::function<void()> OnEndEvents;

    bool Enabled = true;

    // None once the manager is gone.
    TTMEventManager* EventManager() const { return m_subscription.IsActive() ? m_manager : nullptr; }
    void SetEventManager(TTMEventManager* manager);

private:
    friend class TTMEventManager;
    void Deliver(const TTMEvent& event);

    TTMEventManager* m_manager = nullptr;  // not owned; valid while subscribed
    TSubscription m_subscription;          // last: leaves the set first
};
