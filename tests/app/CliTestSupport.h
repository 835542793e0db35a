// Runs the built `tarvo` as a user would: a child process with its own
// temporary home, settings and data folders, a fixed clock (TARVO_NOW), the
// English locale, standard input fed in and both outputs captured.
#pragma once

#include "document/TMFacade.h"
#include "platform/DatabaseFile.h"
#include "support/ScriptedPrompt.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace cli_test {

struct TRun {
    int exitCode = -1;
    QString out;
    QString err;
};

inline const QRegularExpression& IdPattern()
{
    static const QRegularExpression id(QStringLiteral(
        "^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    return id;
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* sub : {"home", "config", "data", "cache", "state", "tarvo"})
            QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
    }

    QString FilePath(const QString& name) const { return m_dir.filePath(name); }
    QString TarvoHome() const { return m_dir.filePath(QStringLiteral("tarvo")); }

    // Runs the tool; the clock stands at Now and the zone is Zone unless the test moved them.
    TRun Run(const QStringList& args, const QByteArray& input = QByteArray())
    {
        return RunProgram(QStringLiteral(TARVO_CLI), args, input);
    }

    // Runs another program (a shell that starts the tool, say) in the tool's
    // environment.
    TRun RunProgram(const QString& program, const QStringList& args, const QByteArray& input = QByteArray())
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TARVO_NOW"), Now);
        env.insert(QStringLiteral("TARVO_HOME"), TarvoHome());
        env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), m_dir.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        // The messages are English whatever language the user running the tests prefers.
        env.remove(QStringLiteral("LANGUAGE"));
        env.insert(QStringLiteral("TZ"), Zone);
        if (Now.isEmpty())
            env.remove(QStringLiteral("TARVO_NOW"));
        // No default database from the user running the tests.
        env.remove(QStringLiteral("TARVO_DB"));
        for (auto it = Env.constBegin(); it != Env.constEnd(); ++it)
            env.insert(it.key(), it.value());
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.path());
        process.start(program, args);
        TRun run;
        if (!process.waitForStarted(30000)) {
            ADD_FAILURE() << "tarvo did not start";
            return run;
        }
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "tarvo did not finish: " << args.join(QLatin1Char(' ')).toStdString();
            return run;
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << args.join(QLatin1Char(' ')).toStdString();
        run.exitCode = process.exitCode();
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // A new database made by the tool itself.
    QString NewDatabase(const QString& name = QStringLiteral("tasks.tvdb"))
    {
        const QString path = FilePath(name);
        const TRun run = Run({QStringLiteral("new"), path});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return path;
    }

    // Adds a task through the tool and returns its id.
    QString Add(const QString& path, const QStringList& options)
    {
        const TRun run = Run(QStringList{QStringLiteral("add"), path} + options);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return run.out.trimmed();
    }

    QJsonObject Dump(const QString& path, const QStringList& options = {})
    {
        const TRun run = Run(QStringList{QStringLiteral("dump"), path} + options);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(run.out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        return doc.object();
    }

    // The task of the dump with that id (an empty object when there is none).
    static QJsonObject TaskOf(const QJsonObject& dump, const QString& id)
    {
        for (const QJsonValue& task : dump.value(QStringLiteral("tasks")).toArray()) {
            if (task.toObject().value(QStringLiteral("id")).toString() == id)
                return task.toObject();
        }
        return QJsonObject();
    }

    // A database written by the kernel in this process, for content that the
    // tool has no command to make (repeating tasks, reminders, presets).
    void MakeDatabase(const QString& path, const std::function<void(TTMFacade&)>& fill)
    {
        DatabaseFile::Status status;
        QString error;
        auto file = DatabaseFile::Open(path, DatabaseFile::Access::ReadWrite, true, &status, &error);
        ASSERT_TRUE(file) << error.toStdString();
        TScriptedPrompt prompt;
        TTMFacade kernel(&prompt);
        kernel.SetStream(std::move(file));
        ASSERT_TRUE(kernel.Load(false));
        fill(kernel);
        kernel.Save();
    }

    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.readAll();
    }

    static bool WriteBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    QString Now = QStringLiteral("2024-05-15 10:30:00");
    // More variables for the tool (TARVO_DB, say).
    QMap<QString, QString> Env;
    // The system time zone the tool runs in.
    QString Zone = QStringLiteral("UTC");

private:
    QTemporaryDir m_dir;
};

}  // namespace cli_test
