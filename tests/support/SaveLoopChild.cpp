// A helper program for the safe-saving test: opens a database, then saves it
// over and over with every task renamed for the round, printing each finished
// round, until it is killed.
#include "document/TMFacade.h"
#include "kernel/TTMTaskManager.h"
#include "platform/DatabaseFile.h"
#include "support/ScriptedPrompt.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 1;
    DatabaseFile::Status status;
    QString error;
    auto file = DatabaseFile::Open(QString::fromLocal8Bit(argv[1]), DatabaseFile::Access::ReadWrite, false, &status,
                                   &error);
    if (!file)
        return 2;
    TScriptedPrompt prompt;
    TTMFacade kernel(&prompt);
    kernel.SetStream(std::move(file));
    if (!kernel.Load(false))
        return 3;
    ITMTaskManager* tasks = kernel.TaskManager();
    for (int round = 1;; ++round) {
        const QString name = QStringLiteral("round %1").arg(round);
        for (int i = 0; i < tasks->Count(); ++i)
            tasks->GetTask(i)->SetName(name);
        kernel.Save();
        std::printf("%d\n", round);
        std::fflush(stdout);
    }
}
