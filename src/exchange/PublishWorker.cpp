#include "exchange/PublishWorker.h"

#include <QCoreApplication>
#include <QThread>

#include <exception>
#include <new>

namespace {

// What the user is shown for a failure: the exception's own text when it has
// one, so that no failure type is left without a message.
QString FailureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return QCoreApplication::translate("TTransferWorker", "Out of memory.");
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what()).trimmed();
        return text.isEmpty() ? QCoreApplication::translate("TTransferWorker", "Unknown error.") : text;
    } catch (...) {
        return QCoreApplication::translate("TTransferWorker", "Unknown error.");
    }
}

}  // namespace

TTransferWorker::TTransferWorker(QObject* parent)
    : QObject(parent)
{
}

TTransferWorker::~TTransferWorker()
{
    if (!m_thread)
        return;
    Cancel();
    m_thread->wait();
}

bool TTransferWorker::Start(Session session)
{
    if (m_thread)
        return false;
    m_cancel = false;
    m_thread.reset(QThread::create([this, session = std::move(session)] { Run(session); }));
    m_thread->setObjectName(QStringLiteral("tarvo-transfer"));
    m_thread->start();
    return true;
}

void TTransferWorker::Cancel()
{
    if (m_thread)
        m_cancel = true;
}

void TTransferWorker::Run(const Session& session)
{
    TTransferCallbacks callbacks;
    callbacks.Status = [this](const QString& text) { Post([this, text] { emit Status(text); }); };
    callbacks.ItemDone = [this](int index) { Post([this, index] { emit ItemDone(index); }); };
    callbacks.Cancel = &m_cancel;
    Outcome outcome = Outcome::Done;
    QString error;
    try {
        session(callbacks);
    } catch (...) {
        // Nothing may leave the thread as an exception: it would end the program.
        outcome = m_cancel ? Outcome::Cancelled : Outcome::Failed;
        error = FailureText(std::current_exception());
    }
    Post([this, outcome, error] { Finish(outcome, error); });
}

void TTransferWorker::Post(std::function<void()> call)
{
    // Runs on the owner's thread, after everything posted before it.
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void TTransferWorker::Finish(Outcome outcome, const QString& error)
{
    // The session posted this as its last act; the thread is about to end.
    m_thread->wait();
    m_thread.reset();
    m_cancel = false;
    emit Finished(outcome, error);
}
