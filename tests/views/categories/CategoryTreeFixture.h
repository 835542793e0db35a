// A kernel with an open in-memory database and a category tree controller on
// a tree list, plus helpers that change the model the way the program does.
#pragma once

#include "base/DatabaseStream.h"
#include "document/TMFacade.h"
#include "filtering/TMFilterManager.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskManager.h"
#include "support/ScriptedPrompt.h"
#include "views/categories/CategoryEditController.h"
#include "views/categories/CategoryTreeColumns.h"
#include "views/categories/TMCategoryTreeController.h"
#include "views/grid/TreeList.h"

#include <memory>

namespace category_test {

// Names a new child "New N"; answers like a dialog that was confirmed or cancelled.
class TScriptedEditor : public ICategoryEditController {
public:
    // Set to false, NewCategory returns before it touches the parent, like a cancelled dialog.
    bool confirm = true;
    int edits = 0;
    bool NewCategory(ITMCategory* parent) override
    {
        if (!confirm)
            return false;
        ITMCategory* child = parent->AddChild();
        // The number goes up just for categories really made, so a cancelled call leaves no gap:
        // New 1, New 2, and so on.
        child->SetName(QStringLiteral("New %1").arg(++made));
        // Announced after the name is set, so the tree never shows a category without one.
        parent->GetManager()->NotifyAdded(child);
        return true;
    }
    // Changes nothing; tests read the counter to see that the command arrived.
    void EditCategory(ITMCategory*) override { ++edits; }

private:
    int made = 0;
};

// The names under a parent node in display order, children in brackets.
inline QString Outline(const TreeListModel& model, const QModelIndex& parent = {})
{
    // Calls itself for each node with children, so B with the child B1 behind My Tasks gives "My
    // Tasks,B(B1)". Collapsed nodes are included, because the model is read and not the view.
    QStringList parts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, CategoryTreeColumn::Name, parent);
        QString part = index.data().toString();
        if (model.rowCount(index) > 0)
            part += QLatin1Char('(') + Outline(model, index) + QLatin1Char(')');
        parts.push_back(part);
    }
    return parts.join(QLatin1Char(','));
}

struct TKernelWithDatabase {
    // Declared before the kernel, which keeps its address, so it is built first and destroyed
    // last.
    TScriptedPrompt prompt;
    TTMFacade kernel{&prompt};

    TKernelWithDatabase() { kernel.SetStream(std::make_unique<TMemoryDatabaseStream>()); }

    ITMCategoryManager* Categories() const { return kernel.CategoryManager(); }
    ITMCategory* Root() const { return Categories()->Root(); }

    ITMCategory* AddCategory(ITMCategory* parent, const QString& name)
    {
        // The batch holds the kernel's reactions back until the function returns. Inside a test's
        // own batch it is an inner one and the outer one decides.
        TKernelBatch batch(&kernel);
        ITMCategory* category = parent->AddChild();
        category->SetName(name);
        Categories()->NotifyAdded(category);
        return category;
    }
    ITMTask* AddTask(ITMCategory* category, bool done = false)
    {
        // Creating the task, filling it and announcing it count as one change, so the tree
        // recounts once per call. Category and done state are set before NotifyAdded, so that
        // count already sees them.
        TKernelBatch batch(&kernel);
        ITMTask* task = kernel.TaskManager()->NewTask();
        task->SetName(QStringLiteral("Task %1").arg(kernel.TaskManager()->Count()));
        task->SetCategory(category);
        task->SetDone(done);
        kernel.TaskManager()->NotifyAdded(task);
        return task;
    }
    // How many tasks the working filter lets through.
    int VisibleTasks() const
    {
        // Asks the working filter about each task directly, so no task grid is needed to see the
        // effect of a category choice.
        const TTMFilterItem* work = kernel.FilterManager()->GetWorkItem();
        int visible = 0;
        for (int i = 0; i < kernel.TaskManager()->Count(); ++i)
            visible += work->Accepts(*kernel.TaskManager()->GetTask(i)) ? 1 : 0;
        return visible;
    }
};

// The controller is declared after the tree and the editor, and the kernel sits in the base, so
// the controller is destroyed before the things it points to.
struct TTreeFixture : TKernelWithDatabase {
    TreeList tree;
    TScriptedEditor editor;
    TTMCategoryTreeController ctrl;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;

    explicit TTreeFixture(bool flat = false)
    {
        ctrl.SetKernel(&kernel);
        // Set before the tree and the categories are attached, so the first nodes already follow
        // the chosen mode.
        ctrl.SetFlatMode(flat);
        ctrl.SetTreeList(&tree);
        ctrl.SetCategoryManager(Categories());
        ctrl.SetCategoryEditController(&editor);
        // The lambda reads the member at the time of each call, so a test just assigns modifiers.
        // It holds this, so a fixture must not be copied or moved.
        ctrl.SetModifiersSource([this] { return modifiers; });
    }

    TreeListModel& Model() { return *tree.model(); }
    const TreeNode* Node(const ITMCategory* c) { return Model().node(c->GetIdText()); }
    QVariant Cell(const ITMCategory* c, int column)
    {
        const TreeNode* node = Node(c);
        // The marker keeps a category without a node apart from a node with an empty cell, which
        // gives a null value.
        return node ? node->value(column) : QVariant(QStringLiteral("<no node>"));
    }
    // Goes through the controller, so the selection is the one its commands work on.
    void Select(ITMCategory* c) { ctrl.FocusCategory(c); }
    // The qualified name is needed: inside the struct, plain Outline means this member and hides
    // the free function.
    QString Outline() { return category_test::Outline(Model()); }
};

}  // namespace category_test
