// The controller base: events coalesced per batch and run in kind order,
// actions bound by index, the may-execute hook, attaching and detaching.
#include "document/TMFacade.h"
#include "kernel/TMEvents.h"
#include "views/controllers/ActionHooks.h"
#include "views/controllers/TMBaseCtrl.h"

#include <gtest/gtest.h>

#include <QAction>

#include <memory>
#include <vector>

namespace {

// Tests the controller base through a subclass that records which handlers ran, how often the
// kernel changed and how many batches began. Events posted inside a batch reach their handlers
// when it ends, once per kind and in rising kind number. Actions are bound by index: binding puts
// the controller's handlers into the action's hooks, and re-binding or destroying the controller
// clears them again. Index 101 has handlers in these tests, 102 has none.
constexpr int BoundIndex = 101;
constexpr int UnboundIndex = 102;

class TRecordingCtrl : public TTMBaseCtrl {
public:
    TRecordingCtrl()
    {
        // Each event handler appends its own kind, so ran shows both the order and the number of
        // runs.
        RegisterEventHandler(TMEventKind::FilterChanged, [this] { ran.push_back(TMEventKind::FilterChanged); });
        RegisterEventHandler(TMEventKind::FilterPresetAdded,
            [this] { ran.push_back(TMEventKind::FilterPresetAdded); });
        // The first handler updates the action's state and the second executes it. Both get the
        // bound action as sender, which makes the cast valid.
        RegisterActionHandlers(
            BoundIndex, [this](QObject* sender) { static_cast<QAction*>(sender)->setEnabled(enableBound); },
            [this](QObject*) { ++executed; });
    }

    std::vector<quint8> ran;
    int executed = 0;
    int kernelChanges = 0;
    int updates = 0;
    bool enableBound = true;
    bool allow = true;

protected:
    void KernelChanged() override { ++kernelChanges; }
    // Can only narrow the answer: a false passed in stays false whatever allow says.
    void CanExecuteAction(bool& allowed) override { allowed = allowed && allow; }
    void BeginUpdate() override { ++updates; }
};

TEST(ControllerBase, RunsEachHandlerOnceABatchInKindOrder)
{
    struct Case {
        const char* what;
        // Kinds are written as numbers: 15 is FilterChanged and 19 is FilterPresetAdded, the two
        // with handlers. Posting 19 then 15 must run 15 first.
        std::vector<quint8> posted;
        std::vector<quint8> expected;
    };
    const Case cases[] = {
        {"three filter changes", {15, 15, 15}, {15}},
        {"preset added before filter changed", {19, 15}, {15, 19}},
        {"kinds without handler are ignored", {17, 18}, {}},
    };
    for (const Case& c : cases) {
        // Declared before the controller, so the kernel outlives it.
        TTMFacade kernel;
        TRecordingCtrl ctrl;
        ctrl.SetKernel(&kernel);
        kernel.EventManager()->BeginUpdate();
        for (quint8 kind : c.posted)
            kernel.EventManager()->PostEvent(kind);
        kernel.EventManager()->EndUpdate();
        EXPECT_EQ(ctrl.ran, c.expected) << c.what;
    }
}

TEST(ControllerBase, AttachesAndDetaches)
{
    TTMFacade first;
    TTMFacade second;
    TRecordingCtrl ctrl;
    ctrl.SetKernel(&first);
    ctrl.SetKernel(&first);
    EXPECT_EQ(ctrl.kernelChanges, 1) << "the same kernel again changes nothing";

    first.BeginUpdate();
    first.EndUpdate();
    EXPECT_EQ(ctrl.updates, 1) << "an attached controller hears the kernel's batches";

    ctrl.SetKernel(&second);
    first.BeginUpdate();
    first.EndUpdate();
    // Posted outside a batch to the kernel just left; ran must stay empty.
    first.EventManager()->PostEvent(TMEventKind::FilterChanged);
    EXPECT_EQ(ctrl.updates, 1) << "the left kernel is no longer heard";
    EXPECT_TRUE(ctrl.ran.empty());

    ctrl.SetKernel(nullptr);
    // Three changes so far: first, second and null. The repeated first did not count.
    EXPECT_EQ(ctrl.kernelChanges, 3) << "detaching is a change too";
    EXPECT_EQ(ctrl.Kernel(), nullptr);
}

TEST(ControllerBase, BindsActionsByIndex)
{
    TRecordingCtrl ctrl;
    QAction first;
    QAction second;

    bool ownHandlerRan = false;
    QAction untouched;
    // The action brings its own execute hook, so the test can see that SetAction with an unbound
    // index does not replace it.
    TActionHooks::Of(&untouched)->SetOnExecute([&](QAction*) { ownHandlerRan = true; });
    ctrl.SetAction(UnboundIndex, &untouched);
    EXPECT_EQ(ctrl.GetAction(UnboundIndex), nullptr);
    untouched.trigger();
    EXPECT_TRUE(ownHandlerRan) << "an index without handlers leaves the action as it was";

    ctrl.SetAction(BoundIndex, &first);
    EXPECT_EQ(ctrl.GetAction(BoundIndex), &first);
    first.trigger();
    EXPECT_EQ(ctrl.executed, 1);
    ctrl.enableBound = false;
    // Runs the update hook directly; with enableBound false the handler disables the action.
    TActionHooks::Update(&first);
    EXPECT_FALSE(first.isEnabled()) << "the update handler sets the state";

    ctrl.SetAction(BoundIndex, &second);
    EXPECT_FALSE(TActionHooks::Find(&first)->HasOnExecute()) << "re-binding clears the old action";
    EXPECT_FALSE(TActionHooks::Find(&first)->HasOnUpdate());
    first.trigger();
    second.trigger();
    // Of the two triggers only the second action's reaches the controller, so the count goes from
    // 1 to 2.
    EXPECT_EQ(ctrl.executed, 2);
}

TEST(ControllerBase, RefusedActionIsDisabledAndNeverRuns)
{
    TRecordingCtrl ctrl;
    QAction action;
    ctrl.SetAction(BoundIndex, &action);
    ctrl.allow = false;
    // The update handler would enable the action, so the disabled state below can only come from
    // the refusal.
    ctrl.enableBound = true;
    for (int pass = 0; pass < 2; ++pass) {
        action.setEnabled(true);
        TActionHooks::Update(&action);
        EXPECT_FALSE(action.isEnabled());
    }
    // Enabled by hand because Qt ignores trigger() on a disabled action; this way the refusal
    // itself must stop the run.
    action.setEnabled(true);
    action.trigger();
    EXPECT_EQ(ctrl.executed, 0);
}

TEST(ControllerBase, ActionsOutliveTheirController)
{
    QAction action;
    {
        TRecordingCtrl ctrl;
        ctrl.SetAction(BoundIndex, &action);
    }
    action.trigger();  // must not reach the gone controller
    TActionHooks::Update(&action);
    // The hooks object still exists on the action; only the handler inside it is gone.
    EXPECT_FALSE(TActionHooks::Find(&action)->HasOnExecute());
}

TEST(ControllerBase, RegistryHoldsLivingControllers)
{
    // Counted relative to the start, so controllers alive elsewhere do not disturb the check.
    const size_t before = TTMBaseCtrlManager::Controllers().size();
    {
        TRecordingCtrl a;
        TRecordingCtrl b;
        EXPECT_EQ(TTMBaseCtrlManager::Controllers().size(), before + 2);
        // New controllers are appended, so the last one built is at the back.
        EXPECT_EQ(TTMBaseCtrlManager::Controllers().back(), &b);
    }
    EXPECT_EQ(TTMBaseCtrlManager::Controllers().size(), before);
}

}  // namespace
