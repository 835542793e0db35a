// The one listener list of the program: every manager, the event queue, the
// kernel's clients and the settings hold their listeners in one of these.
//
// Listeners are called in registration order, each at most once per call.
// A listener may leave, or others join, while a call is being delivered: one
// that leaves is not called again, not even by the delivery in progress; one
// that joins hears only calls that start after it joined. Nothing is copied
// per call, so notifying costs no allocation.
#pragma once

#include "base/Subscription.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

template <typename Listener>
class TListenerList {
    struct Core;

public:
    TListenerList()
        : m_core(std::make_shared<Core>())
    {
    }
    TListenerList(const TListenerList&) = delete;
    TListenerList& operator=(const TListenerList&) = delete;

    // Appends the listener unless it is in the list already. The caller takes
    // it out again with Remove before it goes; Subscribe does that by itself.
    void Add(Listener* listener) { m_core->Add(listener); }
    void Remove(Listener* listener)
    {
        m_core->RemoveIf([listener](const Entry& e) { return e.listener == listener; });
    }
    // Appends the listener for as long as the returned subscription lives. A
    // listener that is in the list already stays as it is, and the
    // subscription returned is empty.
    TSubscription Subscribe(Listener* listener)
    {
        const quint64 registration = m_core->Add(listener);
        if (registration == 0)
            return {};
        return TSubscription(std::weak_ptr<TSubscriptionTarget>(m_core), registration);
    }

    bool Contains(const Listener* listener) const
    {
        return listener && std::any_of(m_core->entries.begin(), m_core->entries.end(),
                                       [listener](const Entry& e) { return e.listener == listener; });
    }
    bool IsEmpty() const
    {
        return std::none_of(m_core->entries.begin(), m_core->entries.end(),
                            [](const Entry& e) { return e.listener != nullptr; });
    }

    // One delivery spanning several calls to every listener (a begin, the
    // events, an end): it is meant for the listeners present when it started,
    // so a listener that joins in its course hears none of it.
    class TDelivery {
    public:
        explicit TDelivery(const TListenerList& list)
            : m_core(list.m_core)
            , m_bound(m_core->entries.size())
        {
            ++m_core->deliveries;
        }
        ~TDelivery() { m_core->EndDelivery(); }
        TDelivery(const TDelivery&) = delete;
        TDelivery& operator=(const TDelivery&) = delete;

        template <typename Call>
        void ForEach(Call&& call) const
        {
            // While a delivery runs the entries only grow (leaving listeners
            // are blanked, not erased), so the first m_bound stay in place.
            for (size_t i = 0; i < m_bound; ++i) {
                if (Listener* listener = m_core->entries[i].listener)
                    call(listener);
            }
        }

    private:
        // Shared, so that a list destroyed by a listener mid-call is freed only
        // after the delivery has let go of it.
        std::shared_ptr<Core> m_core;
        size_t m_bound;
    };

    // Calls every listener once.
    template <typename Call>
    void ForEach(Call&& call) const
    {
        TDelivery(*this).ForEach(call);
    }

private:
    struct Entry {
        Listener* listener;  // not owned; null once it left during a delivery
        quint64 registration;
    };

    struct Core final : TSubscriptionTarget {
        std::vector<Entry> entries;
        quint64 lastRegistration = 0;
        int deliveries = 0;
        bool blanks = false;

        quint64 Add(Listener* listener)
        {
            const bool present = std::any_of(entries.begin(), entries.end(),
                                             [listener](const Entry& e) { return e.listener == listener; });
            if (!listener || present)
                return 0;
            entries.push_back({listener, ++lastRegistration});
            return lastRegistration;
        }
        template <typename Predicate>
        void RemoveIf(Predicate&& matches)
        {
            if (deliveries == 0) {
                entries.erase(std::remove_if(entries.begin(), entries.end(), matches), entries.end());
                return;
            }
            for (Entry& e : entries) {
                if (e.listener && matches(e)) {
                    e.listener = nullptr;
                    blanks = true;
                }
            }
        }
        void EndDelivery()
        {
            if (--deliveries > 0 || !blanks)
                return;
            entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.listener; }),
                          entries.end());
            blanks = false;
        }
        void Unsubscribe(quint64 registration) override
        {
            RemoveIf([registration](const Entry& e) { return e.registration == registration; });
        }
        bool Holds(quint64 registration) const override
        {
            return std::any_of(entries.begin(), entries.end(), [registration](const Entry& e) {
                return e.listener && e.registration == registration;
            });
        }
    };

    std::shared_ptr<Core> m_core;
};
