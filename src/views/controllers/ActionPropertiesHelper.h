// A controller's table of bound actions: an integer index chosen by the
// controller maps to an update and an execute handler; the window decides
// later which of the data module's actions drives each index.
#pragma once

#include <QAction>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class QObject;
class TActionPropertiesHelper;

class TActionPropertyItem {
public:
    using THandler = std::function<void(QObject* sender)>;

    explicit TActionPropertyItem(TActionPropertiesHelper* owner)
        : m_owner(owner)
    {
    }

    QAction* Action() const { return m_action; }
    THandler OnUpdate;
    THandler OnExecute;

private:
    friend class TActionPropertiesHelper;
    void Update(QAction* sender);
    void Execute(QAction* sender);

    QPointer<QAction> m_action;  // not owned
    TActionPropertiesHelper* m_owner;
};

class TActionPropertiesHelper {
public:
    // Asked before every update and execute; clearing the flag disables the action.
    using TMayExecuteHook = std::function<void(bool& allowed)>;

    TActionPropertiesHelper() = default;
    ~TActionPropertiesHelper();
    TActionPropertiesHelper(const TActionPropertiesHelper&) = delete;
    TActionPropertiesHelper& operator=(const TActionPropertiesHelper&) = delete;

    void RegisterActionHandlers(int index, TActionPropertyItem::THandler onUpdate,
        TActionPropertyItem::THandler onExecute);
    // Binds the action to the index's handlers; an index without handlers
    // leaves the action as it is. A previously bound action loses its hooks.
    void SetAction(int index, QAction* action);
    QAction* GetAction(int index) const;

    void SetMayExecuteHook(TMayExecuteHook hook) { m_mayExecute = std::move(hook); }
    void SetController(QObject* controller) { m_controller = controller; }
    QObject* Controller() const { return m_controller; }

private:
    friend class TActionPropertyItem;
    bool MayExecute() const;

    std::map<int, std::unique_ptr<TActionPropertyItem>> m_items;
    TMayExecuteHook m_mayExecute;
    QObject* m_controller = nullptr;  // back reference, not owned
};
