// The kernel seen from outside: every manager of the data model, update
// batches, the database load and save, and the clipboard transfer of tasks.
#pragma once

#include "base/Subscription.h"

#include <QString>

#include <functional>
#include <vector>

class QIODevice;
class ITMTask;
class ITMTaskManager;
class ITMCategory;
class ITMCategoryManager;
class ITMResourceManager;
class ITMAssignmentManager;
class TTMEventManager;
class TTMFilterManager;
class TTMFilterStruct;
class IPrompt;
class IClipboard;

// Views and controllers hear the begin and end of every outermost update batch
// and of every load and save. An item model changes its rows at the end of the
// outermost batch (the rule is in TMTaskListeners.h).
class IKernelClient {
public:
    virtual ~IKernelClient() = default;
    virtual void BeforeSave(QIODevice* stream) = 0;
    virtual void AfterSave(QIODevice* stream) = 0;
    virtual void AfterLoad(QIODevice* stream, bool sameVersion) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
};

// Asked when a protected database is loaded; sets *rejected to refuse it.
using TPasswordCallback = std::function<void(bool* rejected)>;

class ITMKernel {
public:
    virtual ~ITMKernel() = default;

    virtual TTMEventManager* EventManager() const = 0;
    virtual TTMFilterManager* FilterManager() const = 0;
    virtual TTMFilterStruct* FilterStructure() const = 0;
    virtual ITMTaskManager* TaskManager() const = 0;
    virtual ITMCategoryManager* CategoryManager() const = 0;
    virtual ITMResourceManager* ResourceManager() const = 0;
    virtual ITMAssignmentManager* AssignmentManager() const = 0;
    virtual bool LoadRejected() const = 0;
    virtual void SetPasswordCallback(TPasswordCallback callback) = 0;
    virtual void AddClient(IKernelClient* client) = 0;
    virtual void RemoveClient(IKernelClient* client) = 0;
    // The client hears the kernel for as long as the subscription lives.
    virtual TSubscription SubscribeClient(IKernelClient* client) = 0;
    virtual void CopyTasksToClipboard(const std::vector<ITMTask*>& tasks) = 0;
    virtual void PasteTasksFromClipboard(ITMCategory* category, std::vector<ITMTask*>* pasted) = 0;
    virtual bool ClipboardHasTasks() const = 0;
    virtual bool HasDatabase() const = 0;
    virtual bool IsBusy() const = 0;
    virtual bool IsIdle() const = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual bool Load(bool upgrade) = 0;
    virtual void Save() = 0;

    // Questions and messages the kernel raises (delete confirmations, read errors).
    virtual IPrompt* Prompt() const = 0;
};

// Pairs BeginUpdate and EndUpdate, also when the work between them throws.
class TKernelBatch {
public:
    explicit TKernelBatch(ITMKernel* kernel)
        : m_kernel(kernel)
    {
        if (m_kernel)
            m_kernel->BeginUpdate();
    }
    ~TKernelBatch()
    {
        if (m_kernel)
            m_kernel->EndUpdate();
    }
    TKernelBatch(const TKernelBatch&) = delete;
    TKernelBatch& operator=(const TKernelBatch&) = delete;

private:
    ITMKernel* m_kernel;
};
