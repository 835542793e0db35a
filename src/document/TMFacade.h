// The kernel: owns every manager of the data model, the event queue, the filter
// model and the column layouts; holds the open database; batches updates for
// its clients; loads, saves and moves tasks through the clipboard.
#pragma once

#include "base/DatabaseStream.h"
#include "base/ListenerList.h"
#include "filtering/TMFilterValueProvider.h"
#include "kernel/TMKernel.h"

#include <memory>
#include <vector>

class TTMTaskManager;
class TTMCategoryManager;
class TTMResourceManager;
class TTMAssignmentManager;
class TSTColumnListList;

// The clipboard format of copied tasks (registered under the name "Tarvo To Do Line Data").
extern const QString kTaskClipboardFormat;

class TTMFacade : public ITMKernel, public ITMFilterValueProvider {
public:
    // The kernel asks and tells through the prompt and moves tasks through the
    // clipboard; neither is owned, and either may be none.
    explicit TTMFacade(IPrompt* prompt = nullptr, IClipboard* clipboard = nullptr);
    ~TTMFacade() override;
    TTMFacade(const TTMFacade&) = delete;
    TTMFacade& operator=(const TTMFacade&) = delete;

    TTMEventManager* EventManager() const override { return m_eventManager.get(); }
    TTMFilterManager* FilterManager() const override { return m_filterManager.get(); }
    TTMFilterStruct* FilterStructure() const override { return m_filterStruct.get(); }
    ITMTaskManager* TaskManager() const override;
    ITMCategoryManager* CategoryManager() const override;
    ITMResourceManager* ResourceManager() const override;
    ITMAssignmentManager* AssignmentManager() const override;
    TTMTaskManager* Tasks() const { return m_taskManager.get(); }
    TTMCategoryManager* Categories() const { return m_categoryManager.get(); }
    TSTColumnListList* ColumnLayouts() const { return m_layouts.get(); }

    bool LoadRejected() const override { return m_loadRejected; }
    void SetPasswordCallback(TPasswordCallback callback) override { m_passwordCallback = std::move(callback); }
    void AddClient(IKernelClient* client) override { m_clients.Add(client); }
    void RemoveClient(IKernelClient* client) override { m_clients.Remove(client); }
    TSubscription SubscribeClient(IKernelClient* client) override { return m_clients.Subscribe(client); }
    void CopyTasksToClipboard(const std::vector<ITMTask*>& tasks) override;
    void PasteTasksFromClipboard(ITMCategory* category, std::vector<ITMTask*>* pasted) override;
    bool ClipboardHasTasks() const override;
    bool HasDatabase() const override { return m_stream != nullptr; }
    bool IsBusy() const override { return m_busy; }
    bool IsIdle() const override { return m_updateCount == 0; }
    void BeginUpdate() override;
    void EndUpdate() override;
    bool Load(bool upgrade) override;
    void Save() override;
    IPrompt* Prompt() const override { return m_prompt; }

    void SetPrompt(IPrompt* prompt) { m_prompt = prompt; }
    void SetClipboard(IClipboard* clipboard) { m_clipboard = clipboard; }

    // Takes the open database (or none, closing it). A database without any
    // category gets the default category "My Tasks".
    void SetStream(std::unique_ptr<IDatabaseStream> stream);
    IDatabaseStream* Stream() const { return m_stream.get(); }
    // Hands the open database back to the caller and forgets it.
    std::unique_ptr<IDatabaseStream> TakeStream();

    // Empties the data model: assignments, resources, tasks, categories, filters, password.
    void ClearAll();

    bool PasswordProtected() const { return m_passwordProtected; }
    void SetPasswordProtected(bool on) { m_passwordProtected = on; }
    // An empty text clears the verifier; any other text stores a new one.
    void SetDatabasePassword(const QString& password);
    bool CheckDatabasePassword(const QString& password) const;
    const QString& PasswordVerifier() const { return m_passwordVerifier; }
    void SetPasswordVerifier(const QString& verifier) { m_passwordVerifier = verifier; }

    // The format version of the file last loaded (-1 before any load).
    qint32 LoadedVersion() const { return m_loadedVersion; }
    // The edition code the file last loaded was written by.
    quint8 LoadedEdition() const { return m_loadedEdition; }

    // The filter model's questions about task values.
    int ResolveField(const QString& conditionName) const override;
    QVariant FieldValue(int fieldCode, const ITMTask& task) const override;
    TFilterValue TypedFieldValue(int fieldCode, const ITMTask& task) const override;

private:
    // Reads the stream into the model; false when it cannot be read. No busy check.
    bool ReadStream(bool upgrade);
    // Writes the whole database; no busy check (Load upgrades through it).
    void WriteDatabase();
    bool AskPassword();

    std::unique_ptr<TTMEventManager> m_eventManager;
    TListenerList<IKernelClient> m_clients;
    std::unique_ptr<TTMTaskManager> m_taskManager;
    std::unique_ptr<TTMCategoryManager> m_categoryManager;
    std::unique_ptr<TTMResourceManager> m_resourceManager;
    std::unique_ptr<TTMAssignmentManager> m_assignmentManager;
    std::unique_ptr<TSTColumnListList> m_layouts;
    std::unique_ptr<TTMFilterManager> m_filterManager;
    std::unique_ptr<TTMFilterStruct> m_filterStruct;
    std::unique_ptr<IDatabaseStream> m_stream;
    IPrompt* m_prompt;        // not owned
    IClipboard* m_clipboard;  // not owned
    TPasswordCallback m_passwordCallback;
    QString m_passwordVerifier;
    qint32 m_updateCount = 0;
    qint32 m_loadedVersion = -1;
    quint8 m_loadedEdition = 0;
    bool m_passwordProtected = false;
    bool m_loadRejected = false;
    bool m_busy = false;
};
