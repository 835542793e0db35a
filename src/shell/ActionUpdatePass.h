// Works out every action's enabled, visible and checked state when the program
// is idle: after each input event, once the event queue has drained, and on a
// slow heartbeat for states that change without input (the clipboard, time).
// A command that needs data is disabled while no database is open; one that
// nothing executes yet is disabled; the rest ask their own update hooks.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class TActionList;

class TActionUpdatePass : public QObject {
    Q_OBJECT
public:
    TActionUpdatePass(TActionList* actions, std::function<bool()> hasDatabase, QObject* parent = nullptr);

    void RunNow();
    // Asks for a pass once the events now queued are handled.
    void Schedule();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TActionList* m_actions;
    std::function<bool()> m_hasDatabase;
    QTimer m_soon;
    QTimer m_heartbeat;
};
