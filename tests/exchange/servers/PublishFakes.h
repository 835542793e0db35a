// Stand-ins for the window and the network clients of publishing, a small
// world of tasks and resources, for tests of the queues and operations that
// need no server, and the waits of a test for the transfer threads.
#pragma once

#include "base/DatabaseStream.h"
#include "base/Edition.h"
#include "base/KernelErrors.h"
#include "document/TMFacade.h"
#include "exchange/PublishUi.h"
#include "kernel/ITMResource.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskManager.h"
#include "persistence/TMApplicationPropManager.h"
#include "support/ScriptedPrompt.h"
#include "transfer/FtpClient.h"
#include "transfer/SmtpClient.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace publish_test {

// Records what publishing showed the user, and counts the calls that came
// from another thread than the one that made it (a window may only be touched
// from its own).
class TRecordingUi : public IPublishUi {
public:
    QStringList Statuses;
    QStringList Infos;
    QStringList Warnings;
    QStringList Errors;  // "title|text"
    int ForeignThreadCalls = 0;

    void ShowStatus(const QString& text) override { Record(Statuses, text); }
    void Information(const QString& text) override { Record(Infos, text); }
    void Warning(const QString& text) override { Record(Warnings, text); }
    void Error(const QString& title, const QString& text) override { Record(Errors, title + QLatin1Char('|') + text); }

private:
    void Record(QStringList& list, const QString& text)
    {
        if (QThread::currentThread() != m_thread)
            ++ForeignThreadCalls;
        list.append(text);
    }
    QThread* m_thread = QThread::currentThread();
};

// Holds a transfer thread at one point until the test lets it go on.
class TGate {
public:
    // On the transfer thread: says it has arrived and waits to be let through
    // (a minute at most, so that a failed test cannot hang).
    void Pass()
    {
        std::unique_lock lock(m_mutex);
        m_arrived = true;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::minutes(1), [this] { return m_open; });
    }
    // On the test's thread: false when nothing arrived within a minute.
    bool AwaitArrival()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::minutes(1), [this] { return m_arrived; });
    }
    void Open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_arrived = false;
    bool m_open = false;
};

// Turns this thread's event loop, as a window does, until the queue (or the
// publisher) reports the end of its transfers: what it reported, or nothing
// when it started nothing or did not finish within limitMs.
template <typename TQueue>
std::optional<bool> AwaitFinished(TQueue& queue, int limitMs = 60000)
{
    std::optional<bool> result;
    if (!queue.Busy())
        return result;
    QEventLoop loop;
    QObject::connect(&queue, &TQueue::Finished, &loop, [&](bool ok) {
        result = ok;
        loop.quit();
    });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

template <typename TPublisherType>
bool AwaitIdle(TPublisherType& publisher, int limitMs = 60000)
{
    if (!publisher.Busy())
        return true;
    QEventLoop loop;
    QObject::connect(&publisher, &TPublisherType::Idle, &loop, &QEventLoop::quit);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return !publisher.Busy();
}

// Counts the turns of this thread's event loop (a timer of 10 ms) while a
// transfer is under way: a caller blocked by the network would count none.
class TLoopTurns {
public:
    explicit TLoopTurns(std::function<bool()> underWay)
        : m_underWay(std::move(underWay))
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            if (m_underWay())
                ++m_turns;
            if (m_onTurn)
                m_onTurn();
        });
        m_timer.start(10);
    }
    int Turns() const { return m_turns; }
    // Runs at each turn (a user pressing Cancel, say).
    void OnTurn(std::function<void()> call) { m_onTurn = std::move(call); }

private:
    std::function<bool()> m_underWay;
    std::function<void()> m_onTurn;
    QTimer m_timer;
    int m_turns = 0;
};

// A mail client that keeps what it is given; it can be told to fail.
class TFakeSmtp : public ISmtpClient {
public:
    struct Sent {
        TComposedMail mail;
        QString subject;  // as the message's Subject header has it
    };
    QStringList Log;  // "connect", "send <subject>", "disconnect"
    std::vector<Sent> Mails;
    TSmtpSettings LastSettings;
    QString FailConnect;  // non-empty: Connect raises this
    int FailAtSend = -1;  // the send (counted from 0) that raises FailText
    QString FailText = QStringLiteral("550 mailbox unavailable");
    std::function<void()> DuringSend;  // runs inside each send, on the transfer thread
    bool connected = false;

    bool Connected() const override { return connected; }
    void Connect(const TSmtpSettings& settings, const TTransferCallbacks& callbacks) override
    {
        LastSettings = settings;
        m_callbacks = callbacks;
        Log.append(QStringLiteral("connect"));
        if (!FailConnect.isEmpty())
            throw EPublishError(FailConnect);
        connected = true;
        Status(QStringLiteral("Connected."));
    }
    void Send(const TComposedMail& mail) override
    {
        const QString subject = SubjectOf(mail.Data);
        Log.append(QStringLiteral("send ") + subject);
        if (DuringSend)
            DuringSend();
        // As a real client looks at the flag while it waits for the server.
        if (m_callbacks.Cancelled())
            throw EPublishError(QStringLiteral("Cancelled."));
        if (static_cast<int>(m_sends++) == FailAtSend)
            throw EPublishError(FailText);
        Mails.push_back({mail, subject});
    }
    void Disconnect() noexcept override
    {
        if (!connected)
            return;
        connected = false;
        Log.append(QStringLiteral("disconnect"));
        Status(QStringLiteral("Disconnected."));
    }

    static QString SubjectOf(const QByteArray& data)
    {
        for (const QByteArray& line : data.split('\n')) {
            if (line.startsWith("Subject: "))
                return QString::fromUtf8(line.mid(9).trimmed());
            if (line.trimmed().isEmpty())
                break;
        }
        return QString();
    }

private:
    void Status(const QString& text)
    {
        if (m_callbacks.Status)
            m_callbacks.Status(text);
    }
    TTransferCallbacks m_callbacks;
    size_t m_sends = 0;
};

// An FTP client that keeps the uploaded pages; it can be told to fail.
class TFakeFtp : public IFtpClient {
public:
    struct Stored {
        QString remoteName;
        QByteArray content;
    };
    QStringList Log;  // "connect", "upload <remote>", "disconnect"
    std::vector<Stored> Files;
    TFtpSettings LastSettings;
    QString FailConnect;
    QString FailOnName;  // uploading this remote name raises an error
    std::function<void()> DuringUpload;  // on the transfer thread
    bool connected = false;

    bool Connected() const override { return connected; }
    void Connect(const TFtpSettings& settings, const TTransferCallbacks& callbacks) override
    {
        LastSettings = settings;
        m_callbacks = callbacks;
        Log.append(QStringLiteral("connect"));
        if (!FailConnect.isEmpty())
            throw EPublishError(FailConnect);
        connected = true;
        if (m_callbacks.Status)
            m_callbacks.Status(QStringLiteral("Connected."));
    }
    void Upload(const QByteArray& content, const QString& remoteName) override
    {
        Log.append(QStringLiteral("upload ") + remoteName);
        if (DuringUpload)
            DuringUpload();
        if (m_callbacks.Cancelled())
            throw EPublishError(QStringLiteral("Cancelled."));
        if (remoteName == FailOnName)
            throw EPublishError(QStringLiteral("550 Refused."));
        Files.push_back({remoteName, content});
    }
    void Disconnect() noexcept override
    {
        if (!connected)
            return;
        connected = false;
        Log.append(QStringLiteral("disconnect"));
    }

private:
    TTransferCallbacks m_callbacks;
};

// Runs the tests of a block in one edition and puts the default back.
class TEditionScope {
public:
    explicit TEditionScope(quint8 code)
        : m_previous(EditionCode())
    {
        SetEditionCode(code);
    }
    ~TEditionScope() { SetEditionCode(m_previous); }
    TEditionScope(const TEditionScope&) = delete;
    TEditionScope& operator=(const TEditionScope&) = delete;

private:
    quint8 m_previous;
};

// A kernel with an open in-memory database and the settings beside it.
struct TPublishWorld {
    TScriptedPrompt prompt;
    TTMFacade kernel{&prompt, nullptr};
    TTMApplicationPropManager settings;

    TPublishWorld() { kernel.SetStream(std::make_unique<TMemoryDatabaseStream>()); }

    ITMTask* AddTask(const QString& name, TDateTime due = 0, TaskPriority priority = TaskPriority::Normal)
    {
        ITMTask* task = kernel.TaskManager()->NewTask();
        task->SetName(name);
        task->SetPriority(priority);
        if (due != 0) {
            task->SetHasDueDate(true);
            task->SetDueDate(due);
        }
        return task;
    }
    ITMResource* AddResource(const QString& name, const QString& email, const QString& ftpFileName = QString())
    {
        ITMResource* resource = kernel.ResourceManager()->NewResource();
        resource->SetName(name);
        resource->SetEMail(email);
        resource->SetFtpFileName(ftpFileName);
        return resource;
    }
    void Assign(ITMTask* task, ITMResource* resource) { kernel.AssignmentManager()->Assign(task, resource); }
};

}  // namespace publish_test
