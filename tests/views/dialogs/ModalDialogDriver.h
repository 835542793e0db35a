// Drives a modal dialog that code under test opens with exec(): the work runs
// once the dialog is up, inside its event loop, as a user's keys would.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

class TModalDialogDriver {
public:
    explicit TModalDialogDriver(std::function<void(QDialog*)> work)
        : m_work(std::move(work))
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) {
                m_timer.start(PollMs);
                return;
            }
            ++m_runs;
            m_work(dialog);
        });
        m_timer.start(0);
    }

    // How many dialogs the work ran on (0: none was opened).
    int Runs() const { return m_runs; }

private:
    static constexpr int PollMs = 5;
    std::function<void(QDialog*)> m_work;
    QTimer m_timer;
    int m_runs = 0;
};
