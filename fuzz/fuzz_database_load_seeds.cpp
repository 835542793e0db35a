// Writes starting inputs for fuzz_database_load: databases as the program
// writes them, from empty to one with something in every section.
#include "FuzzSupport.h"

#include "base/DatabaseStream.h"
#include "document/TMFacade.h"
#include "filtering/TMFilterManager.h"
#include "kernel/ITMCategory.h"
#include "kernel/ITMResource.h"
#include "kernel/TTMTaskManager.h"
#include "persistence/ColumnsLayoutStore.h"
#include "recurrence/TMRecurrenceRuleList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Saves first, because the file is filled from the stream's contents and not from the kernel
// directly. The kernel must have a TMemoryDatabaseStream attached, as the cast does not check it.
void Write(const QString& folder, const char* name, TTMFacade& kernel)
{
    kernel.Save();
    QFile file(folder + QLatin1Char('/') + QString::fromLatin1(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(static_cast<TMemoryDatabaseStream*>(kernel.Stream())->Contents());
}

}  // namespace

int main(int argc, char** argv)
{
    // Takes argc by reference and may remove options meant for Qt, so the arguments are counted
    // after it.
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
        return 1;
    }
    fuzz_support::FixEnvironment();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    TTMFacade empty;
    empty.SetStream(std::make_unique<TMemoryDatabaseStream>());
    Write(folder, "empty.tvdb", empty);

    TTMFacade full;
    full.SetStream(std::make_unique<TMemoryDatabaseStream>());
    // Relies on a new kernel already having a category under its root.
    ITMCategory* parent = full.CategoryManager()->Root()->Child(0);
    ITMCategory* child = parent->AddChild();
    child->SetName(QStringLiteral("Child"));
    child->SetExpanded(0, true);
    ITMResource* ann = full.ResourceManager()->NewResource();
    ann->SetName(QStringLiteral("Ann"));
    // The tasks differ so that optional parts occur both present and absent: task 0 has no due
    // date, task 2 has a reminder and task 3 repeats. Even ones go to the child category, odd ones
    // to the parent.
    for (int i = 0; i < 4; ++i) {
        ITMTask* t = full.TaskManager()->NewTask();
        t->SetName(QStringLiteral("Task %1").arg(i));
        t->SetCategory(i % 2 ? parent : child);
        t->SetHasDueDate(i > 0);
        t->SetNotePlainText({QStringLiteral("note")});
        t->SetReminderOn(i == 2);
        if (i == 3) {
            // Changes the rule of kind 2, the same kind the task is switched to on the next line;
            // the two numbers have to agree for the end setting to belong to the active rule.
            t->RecurrenceRules().FindByKind(2)->SetEndKind(1);
            t->SetRecurrenceKind(2);
        }
        full.AssignmentManager()->Assign(t, ann);
    }
    full.FilterManager()->AddPreset(QStringLiteral("Preset"));
    auto layout = std::make_unique<TSTColumnList>();
    layout->Name = QStringLiteral("Default");
    // Filled in before the layout is added, since the move below hands it over and leaves this
    // pointer null.
    layout->Columns.push_back(TSTColumn{QStringLiteral("colName"), true, 100, -1});
    full.ColumnLayouts()->Add(std::move(layout));
    full.SetPasswordProtected(true);
    // This is a password text, not a finished verifier; the save inside Write turns it into an
    // Argon2 one, which is slow by design.
    full.SetPasswordVerifier(QStringLiteral("plain"));
    Write(folder, "full.tvdb", full);
    return 0;
}
