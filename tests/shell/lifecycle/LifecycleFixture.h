// A program's worth of lifecycle in temporary folders: its own home, settings
// and data folders, a kernel with a scripted prompt, dialogs answered from a
// script, and databases written and read back through real files.
#pragma once

#include "base/Edition.h"
#include "document/TMFacade.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "persistence/TMApplicationPropManager.h"
#include "platform/AppPaths.h"
#include "platform/DatabaseFile.h"
#include "platform/EnvScope.h"
#include "shell/lifecycle/DatabaseLifecycle.h"
#include "shell/lifecycle/LifecycleDialogs.h"
#include "support/ScriptedPrompt.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

class TScriptedDialogs : public ILifecycleDialogs {
public:
    // Each answer is taken in order; none (Cancel) once the script runs out.
    std::deque<std::optional<QString>> NewDatabaseAnswers;
    std::deque<std::optional<QString>> SaveAnswers;
    std::deque<std::optional<QString>> PasswordAnswers;
    QStringList Proposals;    // what the new-database dialog was shown
    QStringList SaveFolders;  // where the save dialog opened
    int PasswordQuestions = 0;

    std::optional<QString> NewDatabasePath(const QString& proposal) override
    {
        Proposals << proposal;
        return Take(NewDatabaseAnswers);
    }
    std::optional<QString> SaveDatabasePath(const QString&, const QString&, const QString& folder) override
    {
        SaveFolders << folder;
        return Take(SaveAnswers);
    }
    std::optional<QString> DatabasePassword() override
    {
        ++PasswordQuestions;
        return Take(PasswordAnswers);
    }

private:
    static std::optional<QString> Take(std::deque<std::optional<QString>>& answers)
    {
        if (answers.empty())
            return std::nullopt;
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Another program that holds a file's write lock until the scope ends.
class TForeignLock {
public:
    explicit TForeignLock(const QString& path)
    {
        m_holder.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"),
                        QStringLiteral("import fcntl, sys, time\n"
                                       "f = open(sys.argv[1], 'r+')\n"
                                       "fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB)\n"
                                       "print('locked', flush=True)\n"
                                       "time.sleep(60)\n"),
                         path});
        m_holder.waitForReadyRead(10000);
        m_locked = m_holder.readLine().trimmed() == "locked";
    }
    ~TForeignLock()
    {
        m_holder.kill();
        m_holder.waitForFinished();
    }
    bool Locked() const { return m_locked; }

private:
    QProcess m_holder;
    bool m_locked = false;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_env.Set("TARVO_HOME", m_dir.filePath(QStringLiteral("tarvo")).toLocal8Bit());
        m_env.Set("HOME", m_dir.filePath(QStringLiteral("home")).toLocal8Bit());
        m_env.Set("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("home/.config")).toLocal8Bit());
        m_paths = std::make_unique<AppPaths>(m_dir.filePath(QStringLiteral("bin/tarvo-desk")));
        ASSERT_TRUE(m_paths->CreateFolders());
        settings.SetPaths(*m_paths);
        Restart();
    }
    void TearDown() override
    {
        life.reset();
        SetEditionCode(Edition::Desk);
    }

    // A fresh program on the same folders: kernel, settings read from the file, lifecycle.
    void Restart()
    {
        life.reset();
        kernel = std::make_unique<TTMFacade>(&prompt);
        settings.LoadSettings();
        life = std::make_unique<TDatabaseLifecycle>(*kernel, settings, *m_paths, prompt, dialogs);
        life->SetDatabaseChanged([this] { ++changes; });
    }

    QString File(const QString& name) const { return m_dir.filePath(name); }
    const AppPaths& Paths() const { return *m_paths; }

    // A database file holding tasks of these names.
    static void WriteDatabase(const QString& path, const QStringList& names, const QString& password = QString())
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        DatabaseFile::Status status;
        QString error;
        TTMFacade k;
        k.SetStream(DatabaseFile::Create(path, &status, &error));
        ASSERT_TRUE(k.HasDatabase()) << error.toStdString();
        for (const QString& name : names)
            k.TaskManager()->NewTask()->SetName(name);
        if (!password.isEmpty()) {
            k.SetPasswordProtected(true);
            k.SetDatabasePassword(password);
        }
        k.Save();
    }

    // The task names stored in a file, read without disturbing any writer.
    static QStringList Stored(const QString& path)
    {
        DatabaseFile::Status status;
        QString error;
        TScriptedPrompt quiet;
        TTMFacade k(&quiet);
        k.SetPasswordCallback([](bool* rejected) { *rejected = false; });
        k.SetStream(DatabaseFile::Open(path, DatabaseFile::Access::ReadOnly, false, &status, &error));
        if (!k.HasDatabase() || !k.Load(false))
            return {QStringLiteral("<unreadable>")};
        return Names(k);
    }

    static QStringList Names(const TTMFacade& k)
    {
        QStringList names;
        for (int i = 0; i < k.TaskManager()->Count(); ++i)
            names << k.TaskManager()->GetTask(i)->GetName();
        return names;
    }
    QStringList Open() const { return Names(*kernel); }

    // Starts and loads as the program does; true when it must end.
    bool Start(const QString& argument = QString())
    {
        const bool stop = life->StartUp(argument);
        return stop || !life->LoadOpened();
    }

    void AddTask(const QString& name) { kernel->TaskManager()->NewTask()->SetName(name); }

    TScriptedPrompt prompt;
    TScriptedDialogs dialogs;
    TTMApplicationPropManager settings;
    std::unique_ptr<TTMFacade> kernel;
    std::unique_ptr<TDatabaseLifecycle> life;
    int changes = 0;

private:
    QTemporaryDir m_dir;
    EnvScope m_env;
    std::unique_ptr<AppPaths> m_paths;
};
