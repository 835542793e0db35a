// Arbitrary bytes as a database file: the kernel must load them or refuse them
// with its read error, never crash, hang or read beyond the data; and whatever
// it loaded must save and load again.
#include "FuzzSupport.h"

#include "base/DatabaseStream.h"
#include "document/TMFacade.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMCategory.h"
#include "kernel/TTMTaskManager.h"
#include "support/ScriptedPrompt.h"

#include <QCoreApplication>

#include <cstdint>

namespace {

// Ask everything the views would ask of what was loaded.
void Exercise(TTMFacade& kernel)
{
    ITMTaskManager* tasks = kernel.TaskManager();
    for (int i = 0; i < tasks->Count(); ++i) {
        ITMTask* t = tasks->GetTask(i);
        (void)t->DueDateText();
        (void)t->InfoText();
        (void)t->TimeLeftText();
        (void)t->EstimatedTimeText();
        (void)t->ReminderTimeText();
    }
    kernel.Categories()->RefreshAllCounts();
    tasks->CheckReminders();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_database_load";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    fuzz_support::FixEnvironment();

    TScriptedPrompt prompt;
    TTMFacade kernel(&prompt);
    auto stream = std::make_unique<TMemoryDatabaseStream>(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    TMemoryDatabaseStream* memory = stream.get();
    kernel.SetStream(std::move(stream));
    if (!kernel.Load(false)) {
        fuzz_support::Require(kernel.TaskManager()->Count() == 0, "a refused file leaves no tasks");
        fuzz_support::Require(!kernel.HasDatabase(), "a refused file is closed");
        return 0;
    }
    Exercise(kernel);
    if (!kernel.HasDatabase())
        return 0;
    // A stored password text is turned into a slow Argon2 verifier when saving;
    // that is not what this target looks for, so keep the runs fast.
    kernel.SetPasswordVerifier(QString());
    kernel.Save();

    TTMFacade again(&prompt);
    again.SetStream(std::make_unique<TMemoryDatabaseStream>(memory->Contents()));
    fuzz_support::Require(again.Load(false), "what was saved loads again");
    fuzz_support::Require(again.TaskManager()->Count() == kernel.TaskManager()->Count(),
                          "saving keeps every task");
    return 0;
}
