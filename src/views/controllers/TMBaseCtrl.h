// The base of every controller that binds the kernel to a view: it attaches to
// one kernel, hears the kernel's client calls, runs one handler per kind of
// change event at most once a delivery batch, and binds the data module's
// actions to its own update and execute handlers by index.
#pragma once

#include "base/Subscription.h"
#include "kernel/TMKernel.h"
#include "views/controllers/ActionPropertiesHelper.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <set>

class QAction;
class TTMEventListener;
struct TTMEvent;

// One bound method without arguments; calling an empty one does nothing.
class TTMEventHandlerObj {
public:
    explicit TTMEventHandlerObj(std::function<void()> method)
        : m_method(std::move(method))
    {
    }
    void Call() const
    {
        if (m_method)
            m_method();
    }

private:
    std::function<void()> m_method;
};

class TTMBaseCtrl : public QObject, public IKernelClient {
    Q_OBJECT
public:
    explicit TTMBaseCtrl(QObject* owner = nullptr);
    ~TTMBaseCtrl() override;

    ITMKernel* Kernel() const { return m_kernel; }
    // Leaves the previous kernel's clients and events, joins the new one's.
    void SetKernel(ITMKernel* kernel);

    QAction* GetAction(int index) const { return m_actions->GetAction(index); }
    void SetAction(int index, QAction* action) { m_actions->SetAction(index, action); }

    // The kernel's client calls; controllers override these.
    void BeforeSave(QIODevice* stream) override;
    void AfterSave(QIODevice* stream) override;
    void AfterLoad(QIODevice* stream, bool sameVersion) override;
    void BeginUpdate() override;
    void EndUpdate() override;

protected:
    virtual void KernelChanged();
    // Consulted before every update and execute of a bound action.
    virtual void CanExecuteAction(bool& allowed);
    virtual void KernelEvent(const TTMEvent& event);
    virtual void KernelEventsBegin();
    virtual void KernelEventsEnd();

    // Each kind is registered once, in the derived constructor.
    void RegisterEventHandler(quint8 kind, std::function<void()> method);
    void RegisterActionHandlers(int index, TActionPropertyItem::THandler onUpdate,
        TActionPropertyItem::THandler onExecute);

private:
    ITMKernel* m_kernel = nullptr;  // not owned
    TSubscription m_clientSubscription;
    std::unique_ptr<TTMEventListener> m_listener;
    std::set<quint8> m_pendingKinds;  // ascending: handlers run in kind order
    std::map<quint8, std::unique_ptr<TTMEventHandlerObj>> m_handlers;
    std::unique_ptr<TActionPropertiesHelper> m_actions;
};

// Every living controller, in the order they were made.
class TTMBaseCtrlManager {
public:
    static void Register(TTMBaseCtrl* controller);
    static void Unregister(TTMBaseCtrl* controller);
    static const std::vector<TTMBaseCtrl*>& Controllers();
};
