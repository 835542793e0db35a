// A subscription to a listener list as an object: it ends itself when its
// owner goes, whether the list is still there or has gone before it.
#pragma once

#include <QtGlobal>

#include <memory>
#include <utility>

// What a subscription needs of the list it belongs to.
class TSubscriptionTarget {
public:
    virtual ~TSubscriptionTarget() = default;
    virtual void Unsubscribe(quint64 registration) = 0;
    virtual bool Holds(quint64 registration) const = 0;
};

// Move-only. Destroying or resetting it takes the listener out of the list,
// unless the list has been destroyed already (then there is nothing to do).
// An empty subscription (default-constructed, moved from, or refused because
// the listener was in the list already) does nothing.
class [[nodiscard]] TSubscription {
public:
    TSubscription() = default;
    TSubscription(std::weak_ptr<TSubscriptionTarget> target, quint64 registration)
        : m_target(std::move(target))
        , m_registration(registration)
    {
    }
    ~TSubscription() { Reset(); }

    TSubscription(TSubscription&& other) noexcept
        : m_target(std::move(other.m_target))
        , m_registration(std::exchange(other.m_registration, 0))
    {
    }
    TSubscription& operator=(TSubscription&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_target = std::move(other.m_target);
            m_registration = std::exchange(other.m_registration, 0);
        }
        return *this;
    }
    TSubscription(const TSubscription&) = delete;
    TSubscription& operator=(const TSubscription&) = delete;

    // Ends the subscription now.
    void Reset()
    {
        if (const std::shared_ptr<TSubscriptionTarget> target = m_target.lock())
            target->Unsubscribe(m_registration);
        m_target.reset();
        m_registration = 0;
    }
    // The list still exists and still holds this registration.
    bool IsActive() const
    {
        const std::shared_ptr<TSubscriptionTarget> target = m_target.lock();
        return target && target->Holds(m_registration);
    }

private:
    std::weak_ptr<TSubscriptionTarget> m_target;
    quint64 m_registration = 0;
};
