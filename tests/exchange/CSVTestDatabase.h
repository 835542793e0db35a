// An in-memory database for the CSV tests, with a recorder of everything the
// kernel tells its clients and listeners.
#pragma once

#include "exchange/CSVExport.h"
#include "exchange/CSVImport.h"

#include "base/DatabaseStream.h"
#include "document/TMFacade.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskListeners.h"
#include "kernel/TMTaskManager.h"
#include "support/ScriptedPrompt.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace csv_test {

// What the kernel tells its clients and listeners during an import, one line each.
class Recorder : public IKernelClient, public ITaskEventListener, public ICategoryEventListener {
public:
    // In the order of the calls. Database::Import empties it before each import, so it never mixes
    // two imports.
    std::vector<std::string> Log;

    // Saving and loading are not logged; the log is about changes to tasks and categories and the
    // updates that enclose them.
    void BeforeSave(QIODevice*) override {}
    void AfterSave(QIODevice*) override {}
    void AfterLoad(QIODevice*, bool) override {}
    void BeginUpdate() override { Log.push_back("begin"); }
    void EndUpdate() override { Log.push_back("end"); }

    void TaskAdded(ITMTask* t, int i) override { Add("added", t->GetName(), i); }
    // Only the index is passed here, so the line has an empty name: "deleted @0".
    void TaskDeleted(int i) override { Add("deleted", QString(), i); }
    void TaskDeleting(ITMTask* t, int i) override { Add("deleting", t->GetName(), i); }
    void TaskChanged(ITMTask* t, int i) override { Add("changed", t->GetName(), i); }
    void TaskMoved(int, int) override { Log.push_back("moved"); }
    void TasksReset() override { Log.push_back("reset"); }

    // The index -1 makes Add() leave out the position, so category lines end with the name.
    void CategoryAdded(ITMCategory* c, int) override { Add("category added", c->GetName(), -1); }
    void CategoryDeleted(int) override { Log.push_back("category deleted"); }
    void CategoryDeleting(ITMCategory*, int) override { Log.push_back("category deleting"); }
    void CategoryChanged(ITMCategory* c, int) override { Add("category changed", c->GetName(), -1); }
    void ChildMoved(ITMCategory*, int, int) override {}
    void ChildrenSorted(ITMCategory*) override {}
    void CategoriesMoved(const QStringList&) override {}
    void CategoryOutdented(ITMCategory*) override {}

private:
    // Writes one line from the event, the name and the position: "added", "B" and 1 give "added
    // B@1". A negative index means no position.
    void Add(const char* what, const QString& name, int index)
    {
        std::string line = std::string(what) + " " + name.toStdString();
        if (index >= 0)
            line += "@" + std::to_string(index);
        Log.push_back(line);
    }
};

// A database in memory with the default category, listened to by a recorder.
struct Database {
    // The order of these members matters: the kernel is given the address of the prompt, so the
    // prompt must be constructed before it and destroyed after it.
    TScriptedPrompt prompt;
    TTMFacade kernel{&prompt};
    Recorder recorder;

    Database()
    {
        kernel.SetStream(std::make_unique<TMemoryDatabaseStream>());
        kernel.AddClient(&recorder);
        kernel.TaskManager()->AddListener(&recorder);
        kernel.CategoryManager()->AddListener(&recorder);
    }
    // The recorder is declared last and so destroyed first. It has to be taken off all three lists
    // here, before any member goes, or the kernel would be torn down holding pointers to a
    // recorder that no longer exists.
    ~Database()
    {
        kernel.CategoryManager()->RemoveListener(&recorder);
        kernel.TaskManager()->RemoveListener(&recorder);
        kernel.RemoveClient(&recorder);
    }

    ITMTaskManager& Tasks() { return *kernel.TaskManager(); }
    ITMTask* Task(int index) { return Tasks().GetTask(index); }
    // Makes the category if there is none of that name. Whether it was made is of no interest to
    // the callers, so the flag is dropped.
    ITMCategory* Category(const QString& name)
    {
        bool created = false;
        return kernel.CategoryManager()->FindOrCreateByName(name, &created);
    }
    // The task exists in the kernel before it has its name, so listeners may hear of it unnamed
    // first.
    ITMTask* Add(const QString& name, ITMCategory* category = nullptr)
    {
        ITMTask* task = Tasks().NewTask();
        task->SetName(name);
        task->SetCategory(category);
        return task;
    }

    QByteArray Export()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(TCSVExport(&Tasks(), &buffer).ExportTasks());
        return buffer.data();
    }
    // Imports the bytes; the report of the import goes to report when given.
    bool Import(const QByteArray& bytes, QStringList* report = nullptr,
                TCSVImport::Mode mode = TCSVImport::Mode::Strict)
    {
        // QBuffer wants a pointer to a byte array it may change, which a const reference cannot
        // give. The copy is declared before the buffer so that it outlives it.
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        // Drops what setting up the test has logged, so that an empty log afterwards means the
        // import did nothing to the kernel.
        recorder.Log.clear();
        TCSVImport importer(&Tasks(), &buffer, mode);
        const bool ok = importer.Import();
        // Filled whether the import succeeded or not, since the tests of failing imports compare
        // it as well.
        if (report)
            *report = importer.Report().Lines();
        return ok;
    }
};

}  // namespace csv_test
