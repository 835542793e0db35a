// Stand-ins for the window and the network clients of publishing, and a small
// world of tasks and resources, for tests of the queues and operations that
// need no server.
#pragma once

#include "exchange/FtpClient.h"
#include "exchange/MailClient.h"
#include "exchange/PublishErrors.h"
#include "exchange/PublishUi.h"
#include "kernel/DatabaseStream.h"
#include "kernel/Edition.h"
#include "kernel/ITMResource.h"
#include "kernel/Prompt.h"
#include "kernel/TMFacade.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskManager.h"
#include "persistence/TMApplicationPropManager.h"

#include <QFile>

#include <functional>
#include <vector>

namespace publish_test {

// Records what publishing showed the user.
class TRecordingUi : public IPublishUi {
public:
    QStringList Statuses;
    QStringList Infos;
    QStringList Warnings;
    QStringList Errors;  // "title|text"
    int IdleCalls = 0;
    std::function<void()> OnIdle;

    void ShowStatus(const QString& text) override { Statuses.append(text); }
    void ProcessEvents() override
    {
        ++IdleCalls;
        if (OnIdle)
            OnIdle();
    }
    void Information(const QString& text) override { Infos.append(text); }
    void Warning(const QString& text) override { Warnings.append(text); }
    void Error(const QString& title, const QString& text) override { Errors.append(title + QLatin1Char('|') + text); }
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
    std::function<void()> DuringSend;  // runs inside each send, as window messages would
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
        if (m_callbacks.Idle)
            m_callbacks.Idle();
        if (DuringSend)
            DuringSend();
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
    std::function<void()> DuringUpload;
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
    void Upload(const QString& localPath, const QString& remoteName) override
    {
        Log.append(QStringLiteral("upload ") + remoteName);
        if (DuringUpload)
            DuringUpload();
        if (remoteName == FailOnName)
            throw EPublishError(QStringLiteral("550 Refused."));
        QFile file(localPath);
        if (!file.open(QIODevice::ReadOnly))
            throw EPublishError(QStringLiteral("cannot read ") + localPath);
        Files.push_back({remoteName, file.readAll()});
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

    ITMTask* AddTask(const QString& name, TDateTime due = 0, quint8 priority = TaskPriority::Normal)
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
