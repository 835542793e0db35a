// Shows the kernel's category tree in a tree list and keeps it in step with the
// category and task managers; runs the category commands; and turns a choice
// of a category into the working filter's category condition. In popup mode
// (a drop-down edit is set) it picks a category for the task editor instead.
#pragma once

#include "kernel/ITMCategory.h"
#include "kernel/TMTaskListeners.h"
#include "views/categories/CategoryCommand.h"
#include "views/categories/CategoryCounts.h"
#include "views/controllers/TMBaseCtrl.h"
#include "views/grid/PopupEdit.h"
#include "views/grid/TreeList.h"

#include <QPointer>
#include <QSet>

#include <functional>

class ICategoryEditController;
class QKeyEvent;

class TTMCategoryTreeController : public TTMBaseCtrl, private ICategoryEventListener, private ITaskEventListener {
    Q_OBJECT
public:
    // The index under which the window binds "Set filter by parent only".
    static constexpr int SetFilterByParentOnlyIndex = 101;
    // Keys of the categories' expanded flags.
    static constexpr qint32 MainTreeKey = 0;
    static constexpr qint32 PopupTreeKey = 1;

    using TModifiersSource = std::function<Qt::KeyboardModifiers()>;
    using TChosenHandler = std::function<void(QObject* sender)>;

    explicit TTMCategoryTreeController(QObject* owner = nullptr);
    ~TTMCategoryTreeController() override;

    // Leaves the previous manager's and task manager's listeners, joins the new ones.
    void SetCategoryManager(ITMCategoryManager* manager);
    ITMCategoryManager* CategoryManager() const { return m_categories; }
    void SetTreeList(TreeList* tree);
    TreeList* GetTreeList() const { return m_tree; }
    // One level of categories, no node drags, no subtree commands.
    void SetFlatMode(bool flat);
    bool FlatMode() const { return m_flatMode; }
    void SetCategoryEditController(ICategoryEditController* editor) { m_editor = editor; }
    ICategoryEditController* CategoryEditController() const { return m_editor; }
    // Switches to popup mode: the tree picks a category for this edit.
    void SetPopupEdit(PopupEdit* edit);
    PopupEdit* GetPopupEdit() const { return m_popupEdit; }
    bool IsPopupMode() const { return m_popupEdit != nullptr; }
    void SetOnCategoryChosen(TChosenHandler handler) { m_onChosen = std::move(handler); }
    // The editor sets it while the drop-down is open: only then may commands run.
    void SetPopupOpen(bool open) { m_popupOpen = open; }
    // Where Ctrl is read from (the application's keyboard state by default).
    void SetModifiersSource(TModifiersSource source) { m_modifiers = std::move(source); }
    // How a filtered category is drawn (main mode).
    void SetFilteredStyle(const TreeNodeStyle& style);

    ITMCategory* SelectedCategory() const;
    void FocusCategory(ITMCategory* category);
    bool CommandsAllowed() const { return !IsPopupMode() || m_popupOpen; }

    bool IsCommandEnabled(TCategoryCommand command) const;
    bool IsCommandVisible(TCategoryCommand command) const;
    void Execute(TCategoryCommand command);
    // The filter command's state: checked while the selected category is filtered.
    bool IsSelectedFiltered() const;
    QString FilterCaption() const;

    void AddCategory();
    void AddSubCategory();
    void EditCategory();
    void DeleteCategory();
    void MoveCategoryUp();
    void MoveCategoryDown();
    void SortCategories();
    void IndentCategory();
    void OutdentCategory();
    void ExpandAll();
    void CollapseAll();
    void SetFilterByCategory() { ChooseFilter(false); }
    void SetFilterByParentOnly() { ChooseFilter(true); }
    void ClearCategoryFilter();
    // Popup mode: closes the drop-down with the selected category and reports it.
    void ChooseCategory();
    // Called by the popup form once the drop-down accepted the choice.
    void CategoryChosen();

    void RebuildTree();
    void RefreshNodes();
    // How many times the counts of all nodes were recomputed.
    int CountPasses() const { return m_counts.Passes(); }

    void BeforeSave(QIODevice* stream) override;
    void AfterLoad(QIODevice* stream, bool sameVersion) override;
    void BeginUpdate() override;
    void EndUpdate() override;

private:
    // ICategoryEventListener
    void CategoryAdded(ITMCategory* category, int index) override;
    void CategoryDeleted(int index) override;
    void CategoryDeleting(ITMCategory* category, int index) override;
    void CategoryChanged(ITMCategory* category, int index) override;
    void ChildMoved(ITMCategory* parent, int fromIndex, int toIndex) override;
    void ChildrenSorted(ITMCategory* parent) override;
    void CategoriesMoved(const QStringList& idTexts) override;
    void CategoryOutdented(ITMCategory* category) override;
    // ITaskEventListener
    void TaskAdded(ITMTask* task, int index) override;
    void TaskDeleted(int index) override;
    void TaskDeleting(ITMTask* task, int index) override;
    void TaskChanged(ITMTask* task, int index) override;
    void TaskMoved(int fromIndex, int toIndex) override;
    void TasksReset() override;

    void KernelChanged() override;
    void Listen();
    void Unlisten();
    void InstallTreeHandlers();
    void FilterChanged();

    qint32 ExpandedKey() const { return IsPopupMode() ? PopupTreeKey : MainTreeKey; }
    ITMCategory* CategoryOf(const QString& idText) const;
    QString NodeParentId(const ITMCategory& category) const;
    bool Shows(const ITMCategory& category) const;
    void AddNode(ITMCategory& category);
    void AddSubtree(ITMCategory& category);
    void FillNode(ITMCategory& category);
    void RenumberChildren(const ITMCategory& parent);
    void RestyleNode(const QString& idText);
    void ChooseFilter(bool parentOnly);
    bool CtrlHeld() const;
    bool HasSelection() const { return SelectedCategory() != nullptr; }
    void Confirmed(const std::function<void(ITMCategory&)>& command);

    // Tree signals
    void NodesMoveRequested(const QStringList& ids, const QString& targetId, TreeDropPosition position);
    void RecordsDropped(const QStringList& recordIds, const QString& targetId);
    bool TreeKey(const QKeyEvent& event);
    void NodeActivated(const QString& id);

    ITMCategoryManager* m_categories = nullptr;  // not owned
    ITMTaskManager* m_taskManager = nullptr;      // the one we listen to, not owned
    QPointer<TreeList> m_tree;
    QList<QMetaObject::Connection> m_treeConnections;
    bool m_flatMode = false;
    ICategoryEditController* m_editor = nullptr;  // not owned
    QPointer<PopupEdit> m_popupEdit;
    TChosenHandler m_onChosen;
    TModifiersSource m_modifiers;
    TreeNodeStyle m_filteredStyle{.bold = true, .foreground = {}, .background = {}};
    QSet<QString> m_styled;  // ids drawn with the filtered style
    TCategoryCounts m_counts;
    bool m_countsPending = false;
    bool m_popupOpen = false;
};
