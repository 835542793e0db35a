// A kernel for tests of one manager at a time: it forwards update batches to a
// real event manager, hands out a scripted prompt and whichever managers the
// test has plugged in, and counts its batches.
#pragma once

#include "kernel/TMEvents.h"
#include "kernel/TMKernel.h"
#include "support/ScriptedPrompt.h"

// Stands in for the kernel while a test drives a single manager. The test assigns the manager
// pointers it needs; the rest stay null, and nothing here deletes them, so the test keeps
// ownership. Update calls may nest: Depth counts the open ones, and just the outermost pair
// reaches Events. Loading, saving, clients and the clipboard do nothing and answer as a kernel
// without a database.
class FakeKernel : public ITMKernel {
public:
    ITMTaskManager* Tasks = nullptr;
    ITMCategoryManager* Categories = nullptr;
    ITMResourceManager* Resources = nullptr;
    ITMAssignmentManager* Assignments = nullptr;
    TTMFilterManager* Filters = nullptr;
    TTMFilterStruct* FilterStruct = nullptr;
    TScriptedPrompt Script;
    TTMEventManager Events;
    int Depth = 0;
    int OutermostBatches = 0;

    TTMEventManager* EventManager() const override { return const_cast<TTMEventManager*>(&Events); }
    TTMFilterManager* FilterManager() const override { return Filters; }
    TTMFilterStruct* FilterStructure() const override { return FilterStruct; }
    ITMTaskManager* TaskManager() const override { return Tasks; }
    ITMCategoryManager* CategoryManager() const override { return Categories; }
    ITMResourceManager* ResourceManager() const override { return Resources; }
    ITMAssignmentManager* AssignmentManager() const override { return Assignments; }
    bool LoadRejected() const override { return false; }
    void SetPasswordCallback(TPasswordCallback) override {}
    void AddClient(IKernelClient*) override {}
    void RemoveClient(IKernelClient*) override {}
    TSubscription SubscribeClient(IKernelClient*) override { return {}; }
    void CopyTasksToClipboard(const std::vector<ITMTask*>&) override {}
    void PasteTasksFromClipboard(ITMCategory*, std::vector<ITMTask*>*) override {}
    bool ClipboardHasTasks() const override { return false; }
    bool HasDatabase() const override { return false; }
    bool IsBusy() const override { return false; }
    bool IsIdle() const override { return Depth == 0; }
    void BeginUpdate() override
    {
        // The test sees the depth before the increment. Begin, Begin, End, End takes Depth through
        // 1, 2, 1, 0, sends one pair to Events and counts one batch.
        if (Depth++ == 0) {
            ++OutermostBatches;
            Events.BeginUpdate();
        }
    }
    void EndUpdate() override
    {
        // Calls must be paired: an extra EndUpdate() leaves Depth at -1, and the next
        // BeginUpdate() would then open no batch.
        if (--Depth == 0)
            Events.EndUpdate();
    }
    bool Load(bool) override { return false; }
    void Save() override {}
    IPrompt* Prompt() const override { return const_cast<TScriptedPrompt*>(&Script); }
};
