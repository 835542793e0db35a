// The transfer thread of publishing: sessions run off the caller's thread, and
// what they report reaches the caller's thread in order, whatever way they end.
#include "exchange/PublishWorker.h"

#include "base/KernelErrors.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

using Outcome = TTransferWorker::Outcome;

// Defaults to Done with arrived false, so a wait that ran into its time limit looks like success
// by outcome alone. A caller that needs to tell the two apart checks arrived first.
struct TFinish {
    Outcome outcome = Outcome::Done;
    QString error;
    bool arrived = false;
};

// Turns this thread's loop until the worker finishes (a minute at most).
TFinish AwaitFinish(TTransferWorker& worker)
{
    TFinish finish;
    QEventLoop loop;
    // The loop is the context object of this connection, so the slot runs on this thread and the
    // connection ends with the loop. That is what allows the lambda to capture the local finish by
    // reference.
    QObject::connect(&worker, &TTransferWorker::Finished, &loop, [&](Outcome outcome, const QString& error) {
        finish = {outcome, error, true};
        loop.quit();
    });
    // If this timer fires first, the loop ends with arrived still false, so a hung session gives a
    // failed test instead of a blocked run.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return finish;
}

// Waits on the transfer thread until the session is cancelled.
void WaitForCancel(const TTransferCallbacks& callbacks)
{
    // Polls every 5 ms and has no limit of its own, so a session using it ends only once
    // Cancelled() turns true.
    while (!callbacks.Cancelled())
        QThread::msleep(5);
}

}  // namespace

TEST(TransferWorker, ReportsReachTheOwnersThreadInOrderWhileTheSessionRunsOnItsOwn)
{
    TTransferWorker worker;
    QStringList seen;
    int foreign = 0;
    QThread* const owner = QThread::currentThread();
    const auto note = [&](const QString& text) {
        foreign += QThread::currentThread() != owner;
        seen.append(text);
    };
    // Connected without a context object, so the lambda runs on whichever thread emits the signal.
    // This is what lets foreign count a report emitted straight from the transfer thread.
    QObject::connect(&worker, &TTransferWorker::Status, [&](const QString& text) { note(QStringLiteral("status ") + text); });
    QObject::connect(&worker, &TTransferWorker::ItemDone, [&](int index) { note(QStringLiteral("item %1").arg(index)); });
    // Written by the session and read here, on two different threads, hence atomic.
    std::atomic<QThread*> sessionThread = nullptr;

    ASSERT_TRUE(worker.Start([&](const TTransferCallbacks& callbacks) {
        sessionThread = QThread::currentThread();
        callbacks.Status(QStringLiteral("Connecting."));
        callbacks.ItemDone(0);
        callbacks.Status(QStringLiteral("Stored."));
        callbacks.ItemDone(1);
    }));
    EXPECT_TRUE(worker.Busy());
    EXPECT_FALSE(worker.Start([](const TTransferCallbacks&) {})) << "one session at a time";
    // The session may already have made all its reports, but no event loop has turned on this
    // thread since Start, so none can have been delivered yet.
    EXPECT_TRUE(seen.isEmpty()) << "reports wait for the owner's loop";

    const TFinish finish = AwaitFinish(worker);
    ASSERT_TRUE(finish.arrived);
    EXPECT_EQ(finish.outcome, Outcome::Done);
    EXPECT_EQ(seen, QStringList({"status Connecting.", "item 0", "status Stored.", "item 1"}));
    EXPECT_EQ(foreign, 0);
    EXPECT_NE(sessionThread.load(), owner);
    EXPECT_FALSE(worker.Busy());
    EXPECT_TRUE(worker.Start([](const TTransferCallbacks&) {})) << "the next session can start";
    EXPECT_EQ(AwaitFinish(worker).outcome, Outcome::Done);
}

TEST(TransferWorker, EveryKindOfFailureEndsTheSessionWithAMessage)
{
    // Each row pairs something thrown inside a session with the text Finished must carry. Errors
    // with a message pass it on, while bad_alloc and the thrown int, which has no message, get
    // fixed texts.
    const struct {
        const char* name;
        std::function<void()> fail;
        QString message;
    } cases[] = {
        {"publish error", [] { throw EPublishError(QStringLiteral("550 Refused.")); }, QStringLiteral("550 Refused.")},
        {"kernel error", [] { throw EReadError("short read"); }, QStringLiteral("short read")},
        {"standard error", [] { throw std::runtime_error("libcurl could not be initialised"); },
         QStringLiteral("libcurl could not be initialised")},
        {"memory", [] { throw std::bad_alloc(); }, QStringLiteral("Out of memory.")},
        {"anything else", [] { throw 42; }, QStringLiteral("Unknown error.")},
    };
    // One worker serves all the cases, so each failure must also leave it able to start the next
    // session.
    TTransferWorker worker;
    for (const auto& c : cases) {
        ASSERT_TRUE(worker.Start([&](const TTransferCallbacks&) { c.fail(); })) << c.name;
        const TFinish finish = AwaitFinish(worker);
        ASSERT_TRUE(finish.arrived) << c.name;
        EXPECT_EQ(finish.outcome, Outcome::Failed) << c.name;
        EXPECT_EQ(finish.error, c.message) << c.name;
    }
}

TEST(TransferWorker, ACancelledSessionEndsAsCancelledAndADestroyedWorkerStopsItsSession)
{
    TTransferWorker worker;
    ASSERT_TRUE(worker.Start([](const TTransferCallbacks& callbacks) {
        WaitForCancel(callbacks);
        // The same exception type counts as Failed in the test above. Here the cancel request
        // comes first, so the outcome must be Cancelled.
        throw EPublishError(QStringLiteral("Cancelled."));
    }));
    // Fires inside the loop that AwaitFinish turns, when the session has been started and is
    // waiting to be cancelled.
    QTimer::singleShot(20, &worker, [&] { worker.Cancel(); });
    const TFinish finish = AwaitFinish(worker);
    ASSERT_TRUE(finish.arrived);
    EXPECT_EQ(finish.outcome, Outcome::Cancelled);

    // Declared outside the block so that it outlives the worker whose session writes to it.
    std::atomic<bool> ended = false;
    {
        // Nobody calls Cancel on this one. Its destructor has to request the cancel, or
        // WaitForCancel would never return, and then wait for the session, or ended could still be
        // false below.
        TTransferWorker doomed;
        ASSERT_TRUE(doomed.Start([&](const TTransferCallbacks& callbacks) {
            WaitForCancel(callbacks);
            ended = true;
        }));
    }
    EXPECT_TRUE(ended) << "the worker waited for its session";
}
