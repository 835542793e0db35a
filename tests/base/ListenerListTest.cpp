#include "base/ListenerList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A listener that writes its name into a log and may act when it is called.
struct Probe {
    std::string name;
    std::string* log = nullptr;
    std::function<void()> onCall;

    void Heard()
    {
        *log += name;
        if (onCall)
            onCall();
    }
};

class ListenerListTest : public ::testing::Test {
protected:
    Probe& Make(const std::string& name)
    {
        probes.push_back(std::make_unique<Probe>(Probe{name, &log, {}}));
        return *probes.back();
    }
    std::string Deliver()
    {
        log.clear();
        list.ForEach([](Probe* p) { p->Heard(); });
        return log;
    }

    std::string log;
    std::vector<std::unique_ptr<Probe>> probes;
    TListenerList<Probe> list;
};

}  // namespace

TEST_F(ListenerListTest, CallsInRegistrationOrderEachListenerOnce)
{
    Probe& a = Make("a");
    Probe& b = Make("b");
    list.Add(&b);
    list.Add(&a);
    list.Add(&b);
    list.Add(nullptr);
    const TSubscription again = list.Subscribe(&a);
    EXPECT_FALSE(again.IsActive());  // a was there already and stays as it was
    EXPECT_EQ(Deliver(), "ba");
    list.Remove(&b);
    EXPECT_EQ(Deliver(), "a");
    EXPECT_TRUE(list.Contains(&a));
    EXPECT_FALSE(list.Contains(&b));
}

TEST_F(ListenerListTest, ListenersLeavingDuringADeliveryAreNotCalledAgain)
{
    Probe& a = Make("a");
    Probe& b = Make("b");
    Probe& c = Make("c");
    for (Probe* p : {&a, &b, &c})
        list.Add(p);
    // a takes out c, which has not been called yet, and itself; b leaves and
    // comes back, which must not get it a second call in the same delivery.
    a.onCall = [&] {
        list.Remove(&c);
        list.Remove(&a);
    };
    b.onCall = [&] {
        list.Remove(&b);
        list.Add(&b);
    };
    EXPECT_EQ(Deliver(), "ab");
    a.onCall = b.onCall = nullptr;
    EXPECT_EQ(Deliver(), "b");
}

TEST_F(ListenerListTest, ListenersJoiningDuringADeliveryHearOnlyTheNextOne)
{
    Probe& a = Make("a");
    Probe& late = Make("late");
    TSubscription lateSubscription;
    list.Add(&a);
    a.onCall = [&] {
        if (!lateSubscription.IsActive())
            lateSubscription = list.Subscribe(&late);
    };
    EXPECT_EQ(Deliver(), "a");
    EXPECT_EQ(Deliver(), "alate");
}

TEST_F(ListenerListTest, ADeliveryInsideADeliverySeesTheSameLeavers)
{
    Probe& a = Make("a");
    Probe& b = Make("b");
    list.Add(&a);
    list.Add(&b);
    bool nested = false;
    a.onCall = [&] {
        if (nested)
            return;
        nested = true;
        list.ForEach([](Probe* p) { p->Heard(); });  // "ab", in which b leaves
    };
    b.onCall = [&] { list.Remove(&b); };
    EXPECT_EQ(Deliver(), "aab");
    EXPECT_FALSE(list.Contains(&b));
    EXPECT_EQ(Deliver(), "a");
}

TEST_F(ListenerListTest, ASubscriptionEndsWithItsOwnerAndMovesWithIt)
{
    Probe& a = Make("a");
    Probe& b = Make("b");
    list.Add(&a);
    {
        TSubscription first = list.Subscribe(&b);
        TSubscription moved = std::move(first);
        EXPECT_FALSE(first.IsActive());
        EXPECT_TRUE(moved.IsActive());
        EXPECT_EQ(Deliver(), "ab");
    }
    EXPECT_EQ(Deliver(), "a");

    // Assigning over a live subscription ends the old one.
    TSubscription held = list.Subscribe(&b);
    held = list.Subscribe(&a);  // a is there already: an empty subscription
    EXPECT_EQ(Deliver(), "a");
    held.Reset();
    EXPECT_EQ(Deliver(), "a");
}

TEST_F(ListenerListTest, ASubscriptionOutlivingItsListEndsQuietly)
{
    Probe& a = Make("a");
    auto shortLived = std::make_unique<TListenerList<Probe>>();
    TSubscription subscription = shortLived->Subscribe(&a);
    EXPECT_TRUE(subscription.IsActive());
    shortLived.reset();
    EXPECT_FALSE(subscription.IsActive());
    subscription.Reset();  // touches nothing that was freed
}

TEST_F(ListenerListTest, ASubscriberDestroyedDuringADeliveryIsNotCalled)
{
    struct Owner {
        Probe probe;
        TSubscription subscription;
    };
    Probe& a = Make("a");
    list.Add(&a);
    auto owner = std::make_unique<Owner>(Owner{{"owner", &log, {}}, {}});
    owner->subscription = list.Subscribe(&owner->probe);
    a.onCall = [&] { owner.reset(); };
    EXPECT_EQ(Deliver(), "a");
    EXPECT_TRUE(list.Contains(&a));
    EXPECT_FALSE(list.IsEmpty());
}
