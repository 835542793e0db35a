// Runs one mail or upload session at a time on a thread of its own. What the
// session reports comes back as signals on the thread that owns the worker, so
// that thread never waits on the network, and no event loop runs inside the
// core: the owner's own loop (the windows', or one the command-line tool turns
// while it waits) delivers them.
#pragma once

#include "base/KernelErrors.h"
#include "exchange/PublishUi.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QThread;

class TTransferWorker : public QObject {
    Q_OBJECT
public:
    // Runs on the transfer thread. It may use what it captured (values built on
    // the owner's thread, and a client nobody else uses meanwhile) and the
    // callbacks, nothing else; it raises an exception to fail.
    using Session = std::function<void(const TTransferCallbacks&)>;

    enum class Outcome { Done, Failed, Cancelled };
    Q_ENUM(Outcome)

    explicit TTransferWorker(QObject* parent = nullptr);
    // Stops a session under way and waits for its thread; what it would still
    // have reported is dropped.
    ~TTransferWorker() override;

    // From Start until Finished has been emitted.
    bool Busy() const { return m_thread != nullptr; }
    // Starts the session; false, and nothing started, while another runs.
    bool Start(Session session);
    // The session stops at its client's next look at the network and ends
    // with Outcome::Cancelled (unless it was done already).
    void Cancel();

signals:
    void Status(const QString& text);
    void ItemDone(int index);
    // The session is over; error is the failure's message for Outcome::Failed.
    void Finished(TTransferWorker::Outcome outcome, const QString& error);

private:
    void Run(const Session& session);
    void Post(std::function<void()> call);
    void Finish(Outcome outcome, const QString& error);

    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_cancel{false};
};

// The session of a mail or FTP client: connect, then each item in order, then
// disconnect (also when anything fails). An item whose Error is set could not
// be prepared; the session ends there with that error, as if its transfer had
// failed. deliver(client, item) transfers one item.
template <typename Client, typename Settings, typename Item, typename Deliver>
void RunClientSession(Client& client, const Settings& settings, const std::vector<Item>& items,
                      const TTransferCallbacks& callbacks, Deliver deliver)
{
    try {
        client.Connect(settings, callbacks);
        for (size_t i = 0; i < items.size(); ++i) {
            if (!items[i].Error.isEmpty())
                throw EPublishError(items[i].Error);
            deliver(client, items[i]);
            callbacks.ItemDone(static_cast<int>(i));
        }
    } catch (...) {
        client.Disconnect();
        throw;
    }
    client.Disconnect();
}
