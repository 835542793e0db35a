/*
 * Drives an event manager that queues posted events and hands them to its subscribed listeners in
 * batches, each batch framed by a begin and an end call. Delivery happens only while the update
 * counter is zero: a post outside a batch goes out at once, and one inside waits for the last
 * EndUpdate. Listeners write into one shared log, so the order of its entries is what the tests
 * check. Later cases post, unsubscribe or destroy things in the middle of a delivery.
 */
#include "kernel/TMEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records every call it receives as a short text.
struct RecordingListener {
    // The log is held by reference and must outlive the listener, while the name is copied into
    // each handler. Subscribing comes last, when all three handlers are in place.
    RecordingListener(TTMEventManager& manager, std::vector<std::string>& log, std::string name)
    {
        listener.OnBeginEvents = [&log, name] { log.push_back(name + ":begin"); };
        listener.OnEndEvents = [&log, name] { log.push_back(name + ":end"); };
        // The kind number and the text are joined without a separator, so kind 19 with text "x"
        // from listener a becomes "a:19x".
        listener.OnEvent = [&log, name](const TTMEvent& e) {
            log.push_back(name + ":" + std::to_string(e.Kind) + e.Text.toStdString());
        };
        listener.SetEventManager(&manager);
    }
    TTMEventListener listener;
};

}  // namespace

TEST(EventQueue, OutsideABatchAPostIsDeliveredAtOnce)
{
    TTMEventManager manager;
    std::vector<std::string> log;
    RecordingListener a(manager, log, "a");
    manager.PostEvent(TMEventKind::FilterChanged);
    // FilterChanged has the number 15. Even a single event gets its own begin and end.
    EXPECT_EQ(log, (std::vector<std::string>{"a:begin", "a:15", "a:end"}));
    EXPECT_EQ(manager.QueuedCount(), 0);
}

TEST(EventQueue, NestedBatchesDeliverOnceInPostingOrderWhenTheCounterReturnsToZero)
{
    TTMEventManager manager;
    std::vector<std::string> log;
    RecordingListener a(manager, log, "a");
    manager.BeginUpdate();
    manager.BeginUpdate();
    manager.PostEvent(TMEventKind::FilterPresetAdded, QStringLiteral("x"));
    manager.PostEvent(TMEventKind::FilterChanged);
    manager.EndUpdate();
    // The first EndUpdate only takes the counter from 2 to 1, so both events stay queued.
    EXPECT_TRUE(log.empty());
    manager.EndUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"a:begin", "a:19x", "a:15", "a:end"}));
}

TEST(EventQueue, EveryListenerSeesAnEventBeforeAnyoneSeesTheNext)
{
    TTMEventManager manager;
    std::vector<std::string> log;
    RecordingListener a(manager, log, "a");
    RecordingListener b(manager, log, "b");
    manager.BeginUpdate();
    manager.PostEvent(17, QStringLiteral("p"));
    manager.PostEvent(18, QStringLiteral("q"));
    manager.EndUpdate();
    // Two listeners with a begin, two events and an end each make 8 entries. The assertion stops
    // the test early because pos returns log.size() for a missing entry, which would make the
    // comparisons misleading.
    ASSERT_EQ(log.size(), 8u);
    // begins, then both listeners' 17 before either 18, then ends.
    auto pos = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
    EXPECT_LT(pos("a:begin"), pos("a:17p"));
    EXPECT_LT(pos("b:begin"), pos("a:17p"));
    // Comparing the later 17 with the earlier 18 leaves the order between a and b open.
    EXPECT_LT(std::max(pos("a:17p"), pos("b:17p")), std::min(pos("a:18q"), pos("b:18q")));
    EXPECT_LT(std::max(pos("a:18q"), pos("b:18q")), std::min(pos("a:end"), pos("b:end")));
}

TEST(EventQueue, APostDuringDeliveryFormsTheNextBatch)
{
    TTMEventManager manager;
    std::vector<std::string> log;
    RecordingListener a(manager, log, "a");
    bool posted = false;
    a.listener.OnEvent = [&](const TTMEvent& e) {
        log.push_back("a:" + std::to_string(e.Kind));
        if (!posted) {
            // Set before posting, since the handler also receives the new event and would
            // otherwise post again without end.
            posted = true;
            manager.PostEvent(TMEventKind::FilterPresetDeleted);
            // Marks the moment PostEvent returns. Had it delivered from inside the handler, "a:17"
            // would stand before "posted".
            log.push_back("posted");
        }
    };
    manager.PostEvent(TMEventKind::FilterChanged);
    EXPECT_EQ(log, (std::vector<std::string>{"a:begin", "a:15", "posted", "a:end", "a:begin", "a:17", "a:end"}));
}

TEST(EventQueue, APostDuringDeliveryInsideABatchWaitsForTheOutermostEnd)
{
    TTMEventManager manager;
    std::vector<std::string> log;
    RecordingListener a(manager, log, "a");
    a.listener.OnEvent = [&](const TTMEvent& e) {
        log.push_back("a:" + std::to_string(e.Kind));
        // The posted event has kind 19, not 15, so the handler does not post a second time.
        if (e.Kind == TMEventKind::FilterChanged) {
            manager.BeginUpdate();  // a handler opening its own batch
            manager.PostEvent(TMEventKind::FilterPresetAdded);
            manager.EndUpdate();
        }
    };
    manager.PostEvent(TMEventKind::FilterChanged);
    EXPECT_EQ(log, (std::vector<std::string>{"a:begin", "a:15", "a:end", "a:begin", "a:19", "a:end"}));
}

TEST(EventQueue, ADisabledListenerHearsNothingButStaysSubscribed)
{
    TTMEventManager manager;
    std::vector<std::string> log;
    RecordingListener a(manager, log, "a");
    RecordingListener b(manager, log, "b");
    b.listener.Enabled = false;
    manager.PostEvent(TMEventKind::FilterChanged);
    EXPECT_EQ(log, (std::vector<std::string>{"a:begin", "a:15", "a:end"}));
    b.listener.Enabled = true;
    log.clear();
    manager.PostEvent(TMEventKind::FilterChanged);
    // Counts just b's entry, because the order in which a and b are called is not fixed.
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:15"), 1);
}

TEST(EventQueue, AnUnpairedEndUpdateHoldsDeliveryUntilTheCounterIsZeroAgain)
{
    TTMEventManager manager;
    std::vector<std::string> log;
    RecordingListener a(manager, log, "a");
    // The counter is not clamped at zero. At -1 it blocks delivery just as a positive value does.
    manager.EndUpdate();
    EXPECT_EQ(manager.UpdateCount(), -1);
    manager.PostEvent(TMEventKind::FilterChanged);
    EXPECT_TRUE(log.empty());
    manager.BeginUpdate();
    EXPECT_TRUE(log.empty());  // BeginUpdate does not deliver
    manager.PostEvent(TMEventKind::FilterChanged);
    // The second post finds the counter at zero and flushes both events in one batch; equal events
    // are not merged.
    EXPECT_EQ(log, (std::vector<std::string>{"a:begin", "a:15", "a:15", "a:end"}));
}

TEST(EventQueue, ListenersLeavingDuringDeliveryAreNotCalledAgain)
{
    TTMEventManager manager;
    std::vector<std::string> log;
    // Held by pointer so that a's handler can destroy it mid-delivery. On the second event reset()
    // finds it empty and does nothing.
    auto doomed = std::make_unique<RecordingListener>(manager, log, "b");
    RecordingListener a(manager, log, "a");
    a.listener.OnEvent = [&](const TTMEvent&) { doomed.reset(); };
    manager.BeginUpdate();
    manager.PostEvent(1);
    manager.PostEvent(2);
    manager.EndUpdate();
    // b may have heard the first event (set order is free) but never the second.
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:2"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:end"), 0);
}

TEST(EventQueue, ListenerSwitchesManagersAndOutlivesThem)
{
    std::vector<std::string> log;
    TTMEventListener listener;
    listener.OnEvent = [&](const TTMEvent& e) { log.push_back(std::to_string(e.Kind)); };
    {
        TTMEventManager first;
        TTMEventManager second;
        listener.SetEventManager(&first);
        // Joining the second manager leaves the first, so event 1 never reaches the log.
        listener.SetEventManager(&second);
        first.PostEvent(1);
        second.PostEvent(2);
        second.BeginUpdate();
        second.PostEvent(3);  // queued, freed undelivered with the manager
    }
    EXPECT_EQ(log, (std::vector<std::string>{"2"}));
    // A manager that is destroyed clears the link in its listeners, so none keeps a dangling
    // pointer.
    EXPECT_EQ(listener.EventManager(), nullptr);
}
