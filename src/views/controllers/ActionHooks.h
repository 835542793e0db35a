// What an action does when it is triggered and how it works out its own state.
// Qt's actions carry no update event: the data module runs every action's
// update hook in its idle pass, and triggering runs the execute hook.
#pragma once

#include <QObject>

#include <functional>

class QAction;

class TActionHooks : public QObject {
    Q_OBJECT
public:
    using THandler = std::function<void(QAction* sender)>;

    // The hooks of the action, made on first use; they live as long as it does.
    static TActionHooks* Of(QAction* action);
    // The hooks of the action when it has any, else none.
    static TActionHooks* Find(const QAction* action);
    // Runs the action's update hook, when it has one.
    static void Update(QAction* action);
    // The common case: the action runs work; it is enabled while enabled says so
    // (always without it) and shown while visible says so (left alone without
    // it). Nothing happens for no action (a command the edition lacks).
    static void Bind(QAction* action, std::function<void()> work, std::function<bool()> enabled = {},
        std::function<bool()> visible = {});

    void SetOnUpdate(THandler handler) { m_onUpdate = std::move(handler); }
    void SetOnExecute(THandler handler) { m_onExecute = std::move(handler); }
    bool HasOnUpdate() const { return static_cast<bool>(m_onUpdate); }
    bool HasOnExecute() const { return static_cast<bool>(m_onExecute); }
    void Clear();

private:
    explicit TActionHooks(QAction* action);
    void Execute();

    QAction* m_action;
    THandler m_onUpdate;
    THandler m_onExecute;
};
