/*
 * Keeps a tree list in step with the kernel's categories and turns input from the tree into
 * category commands. RebuildTree fills the tree whole; later notifications patch single nodes,
 * found by the category's id text, and RefreshNodes recounts the tasks. Siblings are sorted by the
 * hidden Follow column, so handlers of structural changes must keep it equal to the place in the
 * parent. Commands change the categories, not the nodes, and the tree follows when the
 * notifications come back. In popup mode there are no counts or filter marks, and activating a
 * node chooses it instead of filtering.
 */
#include "views/categories/TMCategoryTreeController.h"

#include "filtering/TMFilterItemFieldTypes.h"
#include "kernel/TMEvents.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskManager.h"
#include "kernel/Prompt.h"
#include "views/categories/CategoryEditController.h"
#include "views/categories/CategoryFilter.h"
#include "views/categories/CategoryTreeColumns.h"
#include "views/grid/PopupEdit.h"
#include "views/grid/PopupEditFrame.h"
#include "views/grid/PopupEditPage.h"
#include "views/grid/TreeList.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

namespace {

QString Escaped(QString name)
{
    // A lone "&" would turn into a mnemonic in captions and message boxes.
    return name.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QVariant CountValue(qint32 count)
{
    // Zero shows as an empty cell.
    return count == 0 ? QVariant() : QVariant(count);
}

}  // namespace

TTMCategoryTreeController::TTMCategoryTreeController(QObject* owner)
    : TTMBaseCtrl(owner)
{
    RegisterActionHandlers(
        SetFilterByParentOnlyIndex,
        [this](QObject* sender) {
            if (auto* action = qobject_cast<QAction*>(sender))
                action->setEnabled(IsCommandEnabled(TCategoryCommand::SetFilterParentOnly));
        },
        [this](QObject*) { Execute(TCategoryCommand::SetFilterParentOnly); });
    RegisterEventHandler(TMEventKind::FilterChanged, [this] { FilterChanged(); });
}

TTMCategoryTreeController::~TTMCategoryTreeController()
{
    // The managers must not call a destroyed listener, and the key hook captures this, so both are
    // taken back here in case they outlive the controller.
    Unlisten();
    if (m_tree)
        m_tree->view()->setKeyHook({});
}

// ---- wiring ----------------------------------------------------------------

void TTMCategoryTreeController::Unlisten()
{
    if (m_categories)
        m_categories->RemoveListener(this);
    if (m_taskManager)
        m_taskManager->RemoveListener(this);
    m_taskManager = nullptr;
}

void TTMCategoryTreeController::Listen()
{
    if (m_categories)
        m_categories->AddListener(this);
    m_taskManager = Kernel() ? Kernel()->TaskManager() : nullptr;
    // Without categories there are no counts to keep, so the task manager is not heard;
    // SetCategoryManager calls Listen again when a manager arrives.
    if (m_categories && m_taskManager)
        m_taskManager->AddListener(this);
}

void TTMCategoryTreeController::SetCategoryManager(ITMCategoryManager* manager)
{
    // Must precede the assignment: Unlisten works on the stored pointer, and the old manager would
    // otherwise go on notifying this controller.
    Unlisten();
    m_categories = manager;
    Listen();
    RebuildTree();
}

void TTMCategoryTreeController::KernelChanged()
{
    // The task manager to hear is the attached kernel's.
    Unlisten();
    Listen();
}

void TTMCategoryTreeController::SetTreeList(TreeList* tree)
{
    if (m_tree) {
        // The old view's hook captures this and would keep sending its keys here after the tree is
        // exchanged.
        m_tree->view()->setKeyHook({});
        for (const QMetaObject::Connection& connection : m_treeConnections)
            disconnect(connection);
        m_treeConnections.clear();
    }
    m_tree = tree;
    if (!m_tree)
        return;
    // Columns come first: InstallTreeHandlers sizes the header sections by them, and RebuildTree
    // tells from their number whether tasks have to be counted.
    m_tree->setColumns(CategoryTreeColumn::Columns(!IsPopupMode()));
    m_tree->model()->setSortColumn(CategoryTreeColumn::Follow);
    InstallTreeHandlers();
    RebuildTree();
}

void TTMCategoryTreeController::SetFlatMode(bool flat)
{
    m_flatMode = flat;
    if (m_tree) {
        InstallTreeHandlers();
        RebuildTree();
    }
}

void TTMCategoryTreeController::SetPopupEdit(PopupEdit* edit)
{
    m_popupEdit = edit;
    // Columns, header and footer depend on the mode, so a tree attached earlier is set up again.
    if (m_tree)
        SetTreeList(m_tree);
}

void TTMCategoryTreeController::SetFilteredStyle(const TreeNodeStyle& style)
{
    m_filteredStyle = style;
    if (!m_tree)
        return;
    // m_styled holds the ids of the nodes now shown as filtered, so no other node has to be
    // repainted.
    for (const QString& id : std::as_const(m_styled))
        m_tree->model()->setStyle(id, m_filteredStyle);
}

void TTMCategoryTreeController::InstallTreeHandlers()
{
    // This also runs for a tree that is already connected, for instance from SetFlatMode. Without
    // the disconnect, one drop or double-click would be handled twice.
    for (const QMetaObject::Connection& connection : m_treeConnections)
        disconnect(connection);
    m_treeConnections.clear();

    TreeListModel* model = m_tree->model();
    TreeListView* view = m_tree->view();
    // A flat tree has no nesting to show or change, hence no branch handles and no dragging of
    // nodes. Dropping tasks on a category depends on the mode instead and is for the main tree
    // only.
    view->setRootIsDecorated(!m_flatMode);
    view->setHeaderHidden(IsPopupMode());
    model->setNodeDragEnabled(!m_flatMode);
    model->setRecordDropsEnabled(!IsPopupMode());
    if (m_flatMode) {
        model->setStateImages(QIcon(), QIcon());
    } else {
        const QStyle* style = m_tree->style();
        model->setStateImages(style->standardIcon(QStyle::SP_DirClosedIcon), style->standardIcon(QStyle::SP_DirOpenIcon));
    }
    // The names take the room; the counts keep to the width of their numbers.
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(CategoryTreeColumn::Name, QHeaderView::Stretch);
    for (int column : {CategoryTreeColumn::UnDoneCount, CategoryTreeColumn::ItemCount}) {
        // A popup tree has just the sections 0 and 1, so the count columns 2 and 3 are skipped
        // there.
        if (column < header->count())
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    for (int column : {CategoryTreeColumn::UnDoneCount, CategoryTreeColumn::ItemCount}) {
        // Each node counts its whole subtree: the top level adds up to every task.
        if (IsPopupMode())
            m_tree->footer()->clearSum(column);
        else
            m_tree->footer()->setSum(column, {TreeSumScope::TopLevel, 0});
    }

    m_treeConnections.append(connect(model, &TreeListModel::nodesMoveRequested, this,
        &TTMCategoryTreeController::NodesMoveRequested));
    m_treeConnections.append(connect(model, &TreeListModel::recordsDropped, this,
        &TTMCategoryTreeController::RecordsDropped));
    m_treeConnections.append(connect(view, &TreeListView::nodeDoubleClicked, this,
        &TTMCategoryTreeController::NodeActivated));
    m_treeConnections.append(connect(view, &TreeListView::keyActivated, this,
        [this](TreeListKey key, const QString& id) {
            // In popup mode TreeKey handles Enter; acting on it here too could choose the category
            // twice.
            if (key == TreeListKey::Enter && !IsPopupMode())
                NodeActivated(id);
        }));
    m_treeConnections.append(connect(view, &TreeListView::nodeClicked, this,
        [this](const QString& id, Qt::KeyboardModifiers modifiers) {
            // In the main tree Alt with a click filters by the node, as a double-click does.
            if (modifiers.testFlag(Qt::AltModifier) && !IsPopupMode())
                NodeActivated(id);
        }));
    view->setKeyHook([this](const QKeyEvent& event, const QString&) { return TreeKey(event); });
}

// ---- the tree's nodes ------------------------------------------------------

ITMCategory* TTMCategoryTreeController::CategoryOf(const QString& idText) const
{
    // An empty id is answered with null without asking the manager.
    return m_categories && !idText.isEmpty() ? m_categories->FindById(idText) : nullptr;
}

// A child of the root category gives an empty id, which stands for the top level in the model's
// addNode and moveNode.
QString TTMCategoryTreeController::NodeParentId(const ITMCategory& category) const
{
    const ITMCategory* parent = category.GetParent();
    return !parent || parent->IsRoot() ? QString() : parent->GetIdText();
}

bool TTMCategoryTreeController::Shows(const ITMCategory& category) const
{
    const ITMCategory* parent = category.GetParent();
    // The root has no parent and is never shown as a node. In flat mode a category whose parent is
    // not the root is left out as well.
    return parent && (!m_flatMode || parent->IsRoot());
}

void TTMCategoryTreeController::AddNode(ITMCategory& category)
{
    // The node goes in without values, because FillNode and RestyleNode address it by its id and
    // need it to be there.
    m_tree->model()->addNode(NodeParentId(category), category.GetIdText(), {});
    FillNode(category);
    RestyleNode(category.GetIdText());
}

void TTMCategoryTreeController::AddSubtree(ITMCategory& category)
{
    AddNode(category);
    // Stops at the top level, in agreement with Shows.
    if (m_flatMode)
        return;
    for (int i = 0; i < category.ChildCount(); ++i)
        AddSubtree(*category.Child(i));
}

void TTMCategoryTreeController::FillNode(ITMCategory& category)
{
    TreeListModel* model = m_tree->model();
    const QString id = category.GetIdText();
    model->setValue(id, CategoryTreeColumn::Name, category.GetName());
    // The model sorts by this number, so it has to be the category's present place among its
    // siblings.
    model->setValue(id, CategoryTreeColumn::Follow, category.IndexInParent());
    model->setImage(id, category.GetImageIndex());
    // The number of columns tells whether counts are shown. With two columns Of is not called,
    // which spares a manager without the one-pass count a CountTasks call per node.
    if (model->columns().size() > CategoryTreeColumn::PopupColumnCount) {
        const TCategoryCount count = m_counts.Of(&category);
        model->setValue(id, CategoryTreeColumn::ItemCount, CountValue(count.total));
        model->setValue(id, CategoryTreeColumn::UnDoneCount, CountValue(count.notDone));
    }
}

// Rewrites the order numbers of a whole row of siblings from the category order, for changes that
// can shift more than one of them.
void TTMCategoryTreeController::RenumberChildren(const ITMCategory& parent)
{
    if (!m_tree)
        return;
    for (int i = 0; i < parent.ChildCount(); ++i)
        m_tree->model()->setValue(parent.Child(i)->GetIdText(), CategoryTreeColumn::Follow, i);
}

void TTMCategoryTreeController::RestyleNode(const QString& idText)
{
    if (!m_tree || IsPopupMode())
        return;
    const bool filtered = TCategoryFilter(Kernel()).IsFiltered(idText);
    // m_styled mirrors what the model shows, so a node whose mark is already right is not
    // repainted. The set and the node's style must change together.
    if (filtered == m_styled.contains(idText))
        return;
    if (filtered)
        m_styled.insert(idText);
    else
        m_styled.remove(idText);
    m_tree->model()->setStyle(idText, filtered ? m_filteredStyle : TreeNodeStyle{});
}

void TTMCategoryTreeController::RebuildTree()
{
    if (!m_tree || !m_categories)
        return;
    TreeListModel* model = m_tree->model();
    const bool withCounts = model->columns().size() > CategoryTreeColumn::PopupColumnCount;
    // Has to come before the fill, since AddSubtree reads the results through FillNode.
    if (withCounts)
        m_counts.Refresh(m_categories);
    m_countsPending = false;
    // The nodes are made anew without a style. An id left in the set would make RestyleNode take a
    // filtered node for marked and skip it.
    m_styled.clear();

    ITMCategory* root = m_categories->Root();
    model->beginRefill();
    model->setRoot(root->GetIdText(), {});
    for (int i = 0; i < root->ChildCount(); ++i)
        AddSubtree(*root->Child(i));
    model->endRefill();

    // The expanded states are kept in the categories under this key, the one BeforeSave writes.
    // They are applied after the refill, when all nodes exist.
    const qint32 key = ExpandedKey();
    TreeNodeStore::forEachBelow(model->root(), [&](const TreeNode& node) {
        if (const ITMCategory* category = CategoryOf(node.id))
            m_tree->setExpanded(node.id, category->GetExpanded(key));
    });
}

void TTMCategoryTreeController::RefreshNodes()
{
    // While the kernel is busy a recount is only noted. Ten task changes in one batch set the flag
    // ten times, and EndUpdate then needs a single recount.
    if (!m_tree || !m_categories || (Kernel() && !Kernel()->IsIdle())) {
        m_countsPending = true;
        return;
    }
    m_countsPending = false;
    if (m_tree->model()->columns().size() <= CategoryTreeColumn::PopupColumnCount)
        return;  // a tree without counts has nothing to recount
    m_counts.Refresh(m_categories);
    // All nodes are filled again, because one task counts in its own category and in those above
    // it.
    TreeNodeStore::forEachBelow(m_tree->model()->root(), [this](const TreeNode& node) {
        if (ITMCategory* category = CategoryOf(node.id))
            FillNode(*category);
    });
}

// ---- kernel notifications --------------------------------------------------

void TTMCategoryTreeController::CategoryAdded(ITMCategory* category, int)
{
    // The node test keeps a category that is already shown from being added twice. New
    // subcategories are passed over in flat mode.
    if (m_tree && category && Shows(*category) && !m_tree->model()->node(category->GetIdText()))
        AddNode(*category);
}

// The node is already gone: CategoryDeleting removed it while the category could still be read.
void TTMCategoryTreeController::CategoryDeleted(int) {}

void TTMCategoryTreeController::CategoryDeleting(ITMCategory* category, int)
{
    if (!m_tree || !category)
        return;
    const QString id = category->GetIdText();
    // Its descendants go with the node; their ids must leave the styled set too.
    if (const TreeNode* node = m_tree->model()->node(id)) {
        m_styled.remove(id);
        TreeNodeStore::forEachBelow(*node, [this](const TreeNode& below) { m_styled.remove(below.id); });
    }
    // Comes after the walk above, which reads the nodes this call removes.
    m_tree->model()->removeNode(id);
    // The siblings after it move up one place.
    if (const ITMCategory* parent = category->GetParent()) {
        // The category still holds its place in the parent here. If it is number 2 of five, the
        // siblings at 3 and 4 get the values 2 and 3.
        for (int i = category->IndexInParent() + 1; i < parent->ChildCount(); ++i)
            m_tree->model()->setValue(parent->Child(i)->GetIdText(), CategoryTreeColumn::Follow, i - 1);
    }
}

void TTMCategoryTreeController::CategoryChanged(ITMCategory* category, int)
{
    // A category without a node, such as a deeper one in flat mode, is passed over.
    if (m_tree && category && m_tree->model()->node(category->GetIdText()))
        FillNode(*category);
}

void TTMCategoryTreeController::ChildMoved(ITMCategory* parent, int fromIndex, int toIndex)
{
    if (!m_tree || !parent)
        return;
    // The parent's order has already changed, so Child gives the new occupant: after a move from 3
    // to 2, the children now at 3 and at 2 get those numbers.
    for (int index : {fromIndex, toIndex}) {
        if (const ITMCategory* child = parent->Child(index))
            m_tree->model()->setValue(child->GetIdText(), CategoryTreeColumn::Follow, index);
    }
}

void TTMCategoryTreeController::ChildrenSorted(ITMCategory* parent)
{
    if (parent)
        RenumberChildren(*parent);
}

void TTMCategoryTreeController::CategoriesMoved(const QStringList& idTexts)
{
    if (m_tree && !m_flatMode) {
        TreeListModel* model = m_tree->model();
        for (const QString& id : idTexts) {
            ITMCategory* category = CategoryOf(id);
            const TreeNode* node = model->node(id);
            if (!category || !node)
                continue;
            // The categories have moved but the tree still shows the old place, so the former
            // parent is read from the node, and this must happen before moveNode.
            const QString oldParentId = node->parent ? node->parent->id : QString();
            // Set before the move, so that the node arrives among its new siblings with the number
            // to sort by.
            model->setValue(id, CategoryTreeColumn::Follow, category->IndexInParent());
            model->moveNode(id, NodeParentId(*category));
            // Closes the gap left behind: when number 1 of three leaves, the former number 2
            // becomes 1.
            if (const ITMCategory* oldParent = CategoryOf(oldParentId))
                RenumberChildren(*oldParent);
        }
    }
    // Stands outside the condition because a move changes subtree counts even where a flat tree
    // moves no node.
    RefreshNodes();
}

void TTMCategoryTreeController::CategoryOutdented(ITMCategory* category)
{
    if (m_tree && category && !m_flatMode && m_tree->model()->node(category->GetIdText())) {
        const QString id = category->GetIdText();
        const TreeNode* node = m_tree->model()->node(id);
        // Looked up before moveNode, after which the node's parent is the new one.
        const ITMCategory* oldParent = CategoryOf(node->parent ? node->parent->id : QString());
        m_tree->model()->setValue(id, CategoryTreeColumn::Follow, category->IndexInParent());
        m_tree->model()->moveNode(id, NodeParentId(*category));
        if (oldParent)
            RenumberChildren(*oldParent);
        // The category may land between existing siblings, so the new row is renumbered as well as
        // the old one.
        if (const ITMCategory* newParent = category->GetParent())
            RenumberChildren(*newParent);
    }
    RefreshNodes();
}

void TTMCategoryTreeController::TaskAdded(ITMTask*, int) { RefreshNodes(); }
void TTMCategoryTreeController::TaskDeleted(int) { RefreshNodes(); }
// The recount waits for TaskDeleted.
void TTMCategoryTreeController::TaskDeleting(ITMTask*, int) {}
void TTMCategoryTreeController::TaskChanged(ITMTask*, int) { RefreshNodes(); }
// The order of the tasks does not enter the counts.
void TTMCategoryTreeController::TaskMoved(int, int) {}
void TTMCategoryTreeController::TasksReset() { RefreshNodes(); }

void TTMCategoryTreeController::FilterChanged()
{
    if (!m_tree || IsPopupMode())
        return;
    // Only the nodes that enter or leave the filter are repainted.
    const TCategoryFilter filter(Kernel());
    // A copy, because RestyleNode changes m_styled during the loop. With A and B marked and a
    // filter of B and C, the loop visits all three: A loses its mark, C gets one and B is left as
    // it is.
    QSet<QString> changed = m_styled;
    if (const TTMFilterItemField_Array* condition = filter.Condition()) {
        for (const QString& id : condition->Values().keys())
            changed.insert(id);
    }
    for (const QString& id : std::as_const(changed)) {
        // A filtered id can lack a node, for instance a subcategory in flat mode. Such an id must
        // leave the set, or a node added for it later would be taken for marked already.
        if (m_tree->model()->node(id))
            RestyleNode(id);
        else
            m_styled.remove(id);
    }
}

void TTMCategoryTreeController::BeforeSave(QIODevice*)
{
    if (!m_tree)
        return;
    // Between saves only the view knows which nodes are open, so their states are copied into the
    // categories before the data is written.
    const qint32 key = ExpandedKey();
    TreeNodeStore::forEachBelow(m_tree->model()->root(), [&](const TreeNode& node) {
        if (ITMCategory* category = CategoryOf(node.id))
            category->SetExpanded(key, m_tree->isExpanded(node.id));
    });
}

void TTMCategoryTreeController::AfterLoad(QIODevice*, bool)
{
    // A load can replace the categories as a whole, so nothing is patched; the rebuild also
    // restores the stored expanded states.
    RebuildTree();
}

void TTMCategoryTreeController::BeginUpdate()
{
    // An update starts with no recount owed; task changes inside it set the flag again.
    m_countsPending = false;
}

void TTMCategoryTreeController::EndUpdate()
{
    if (m_countsPending)
        RefreshNodes();
}

// ---- selection and commands ------------------------------------------------

ITMCategory* TTMCategoryTreeController::SelectedCategory() const
{
    return m_tree ? CategoryOf(m_tree->focusedNodeId()) : nullptr;
}

void TTMCategoryTreeController::FocusCategory(ITMCategory* category)
{
    if (m_tree && category)
        m_tree->focusNode(category->GetIdText());
}

bool TTMCategoryTreeController::IsCommandEnabled(TCategoryCommand command) const
{
    // The focused category decides most answers, and Execute asks here before it acts. A rule
    // added here therefore holds for actions, keys and double-clicks alike.
    const ITMCategory* c = SelectedCategory();
    const ITMCategory* parent = c ? c->GetParent() : nullptr;
    const bool allowed = CommandsAllowed();
    const bool selected = allowed && c;
    switch (command) {
    // No selection is needed: without one, the new category goes under the root.
    case TCategoryCommand::Add:
        return allowed && m_categories;
    case TCategoryCommand::AddSub:
        return selected && !m_flatMode;
    case TCategoryCommand::Edit:
        return selected && m_editor;
    case TCategoryCommand::Delete:
        return selected;
    case TCategoryCommand::MoveUp:
        return selected && c->IndexInParent() > 0;
    case TCategoryCommand::MoveDown:
        // Of three siblings the one at index 2 is the last: 2 < 3 - 1 fails, so it cannot move
        // down.
        return selected && parent && c->IndexInParent() < parent->ChildCount() - 1;
    case TCategoryCommand::Sort:
        return selected && parent && parent->ChildCount() > 1;
    case TCategoryCommand::Indent:
        // Indenting moves a category under its previous sibling, which the one at index 0 does not
        // have.
        return selected && !c->IsRoot() && c->IndexInParent() > 0 && !m_flatMode;
    case TCategoryCommand::Outdent:
        // A child of the root is on the top level already and cannot go further out.
        return selected && !c->IsRoot() && parent && !parent->IsRoot() && !m_flatMode;
    // These two change only the view, so they ask for neither a selection nor CommandsAllowed.
    case TCategoryCommand::ExpandAll:
    case TCategoryCommand::CollapseAll:
        return m_tree && !m_flatMode;
    case TCategoryCommand::SetFilter:
        return selected && !IsPopupMode();
    case TCategoryCommand::SetFilterParentOnly:
        // Without children this would be the same as the plain filter, and for a category already
        // filtered the choice would take it out instead of setting it.
        return selected && !IsPopupMode() && c->ChildCount() > 0 && !m_flatMode &&
               !TCategoryFilter(Kernel()).IsFiltered(c->GetIdText());
    case TCategoryCommand::ClearFilter:
        return allowed && !IsPopupMode() && !TCategoryFilter(Kernel()).IsEmpty();
    }
    return false;
}

bool TTMCategoryTreeController::IsCommandVisible(TCategoryCommand command) const
{
    switch (command) {
    case TCategoryCommand::AddSub:
    case TCategoryCommand::Indent:
    case TCategoryCommand::Outdent:
    case TCategoryCommand::ExpandAll:
    case TCategoryCommand::CollapseAll:
        return !m_flatMode;
    case TCategoryCommand::SetFilter:
        // This command is hidden, not greyed out, whenever it cannot run.
        return IsCommandEnabled(command);
    default:
        return true;
    }
}

void TTMCategoryTreeController::Execute(TCategoryCommand command)
{
    // Keys and double-clicks come here without passing an action, so the enabled state has to be
    // tested again.
    if (!IsCommandEnabled(command))
        return;
    // There is no default, so a compiler can warn when a new command is left out.
    switch (command) {
    case TCategoryCommand::Add: return AddCategory();
    case TCategoryCommand::AddSub: return AddSubCategory();
    case TCategoryCommand::Edit: return EditCategory();
    case TCategoryCommand::Delete: return DeleteCategory();
    case TCategoryCommand::MoveUp: return MoveCategoryUp();
    case TCategoryCommand::MoveDown: return MoveCategoryDown();
    case TCategoryCommand::Sort: return SortCategories();
    case TCategoryCommand::Indent: return IndentCategory();
    case TCategoryCommand::Outdent: return OutdentCategory();
    case TCategoryCommand::ExpandAll: return ExpandAll();
    case TCategoryCommand::CollapseAll: return CollapseAll();
    case TCategoryCommand::SetFilter: return SetFilterByCategory();
    case TCategoryCommand::SetFilterParentOnly: return SetFilterByParentOnly();
    case TCategoryCommand::ClearFilter: return ClearCategoryFilter();
    }
}

bool TTMCategoryTreeController::IsSelectedFiltered() const
{
    const ITMCategory* c = SelectedCategory();
    return c && TCategoryFilter(Kernel()).IsFiltered(c->GetIdText());
}

QString TTMCategoryTreeController::FilterCaption() const
{
    const ITMCategory* c = SelectedCategory();
    const QString name = c ? Escaped(c->GetName()) : QString();
    return IsSelectedFiltered() ? QCoreApplication::translate("CategoryTree", "Clear Filter by '%1'").arg(name)
                                : QCoreApplication::translate("CategoryTree", "Set Filter by '%1'").arg(name);
}

void TTMCategoryTreeController::AddCategory()
{
    if (!m_categories || !m_editor)
        return;
    const ITMCategory* selected = SelectedCategory();
    // The new category becomes a sibling of the selected one; without a selection it goes to the
    // top level.
    ITMCategory* parent = selected && selected->GetParent() ? selected->GetParent() : m_categories->Root();
    // The editor appends the child, so it is the last one. Its node must already be in the tree to
    // take the focus, which relies on the notification sent before NewCategory returns.
    if (m_editor->NewCategory(parent) && parent->ChildCount() > 0)
        FocusCategory(parent->Child(parent->ChildCount() - 1));
}

void TTMCategoryTreeController::AddSubCategory()
{
    ITMCategory* parent = SelectedCategory();
    if (!parent || !m_editor || m_flatMode)
        return;
    if (m_editor->NewCategory(parent) && parent->ChildCount() > 0) {
        // The parent is opened first, since the new node could not be seen under a collapsed one.
        m_tree->setExpanded(parent->GetIdText(), true);
        FocusCategory(parent->Child(parent->ChildCount() - 1));
    }
}

void TTMCategoryTreeController::EditCategory()
{
    if (ITMCategory* c = SelectedCategory(); c && m_editor)
        m_editor->EditCategory(c);
}

void TTMCategoryTreeController::DeleteCategory()
{
    ITMCategory* c = SelectedCategory();
    if (!c || c->IsRoot() || !c->GetParent())
        return;
    IPrompt* prompt = Kernel() ? Kernel()->Prompt() : nullptr;
    if (!prompt)
        return;  // nothing is deleted without the user's yes
    const QString first = QCoreApplication::translate("CategoryTree",
        "Are you sure you want to delete this category?\r'%1'\r"
        "(WARNING!!! All tasks that are linked to this category will be removed.)")
                              .arg(Escaped(c->GetName()));
    if (!prompt->Confirm(first))
        return;
    // Asked only when there are subcategories, as they are deleted too. A no to either question
    // leaves everything as it was.
    if (c->ChildCount() > 0 &&
        !prompt->Confirm(QCoreApplication::translate("CategoryTree",
            "The Category has a sub categories.\rAre you sure you want to delete this category and all sub "
            "categories?\r(WARNING!!! All tasks that are linked to this categories will be removed.)")))
        return;
    // The tree is not touched here: the node goes when CategoryDeleting comes back.
    c->GetParent()->DeleteChild(c->IndexInParent());
}

void TTMCategoryTreeController::MoveCategoryUp()
{
    if (ITMCategory* c = SelectedCategory()) {
        // ChildMoved updates the tree. The focus is then set on the category again, so that
        // repeating the command moves the same one.
        c->MoveUp();
        FocusCategory(c);
    }
}

void TTMCategoryTreeController::MoveCategoryDown()
{
    if (ITMCategory* c = SelectedCategory()) {
        c->MoveDown();
        FocusCategory(c);
    }
}

void TTMCategoryTreeController::SortCategories()
{
    ITMCategory* c = SelectedCategory();
    if (c && c->GetParent()) {
        c->GetParent()->SortChildren();
        FocusCategory(c);
    }
}

void TTMCategoryTreeController::IndentCategory()
{
    if (ITMCategory* c = SelectedCategory(); c && !m_flatMode) {
        c->Indent();
        FocusCategory(c);
    }
}

void TTMCategoryTreeController::OutdentCategory()
{
    if (ITMCategory* c = SelectedCategory(); c && !m_flatMode) {
        c->Outdent();
        FocusCategory(c);
    }
}

void TTMCategoryTreeController::ExpandAll()
{
    if (m_tree && !m_flatMode)
        m_tree->expandAll();
}

void TTMCategoryTreeController::CollapseAll()
{
    if (m_tree && !m_flatMode)
        m_tree->collapseAll();
}

bool TTMCategoryTreeController::CtrlHeld() const
{
    // If m_modifiers is set, its answer takes the place of the real keyboard state.
    const Qt::KeyboardModifiers modifiers = m_modifiers ? m_modifiers() : QGuiApplication::keyboardModifiers();
    return modifiers.testFlag(Qt::ControlModifier);
}

void TTMCategoryTreeController::ChooseFilter(bool parentOnly)
{
    // The keys are read before anything else can take time.
    const bool adding = CtrlHeld();
    const ITMCategory* c = SelectedCategory();
    if (!c || !Kernel() || !Kernel()->HasDatabase())
        return;
    TCategoryFilter(Kernel()).Choose(*c, parentOnly, adding);
}

void TTMCategoryTreeController::ClearCategoryFilter()
{
    TCategoryFilter(Kernel()).Clear();
}

void TTMCategoryTreeController::ChooseCategory()
{
    // Without a known category nothing happens, and an open drop-down stays open.
    if (!SelectedCategory())
        return;
    if (m_popupEdit && m_popupEdit->isPopupVisible()) {
        // Choosing is a change even when the focused node was the choice before;
        // the form's page reports the choice when the drop-down saves it.
        PopupEditFrame* frame = m_popupEdit->popup();
        emit frame->page()->edited();
        frame->confirm();
    } else
        CategoryChosen();
}

void TTMCategoryTreeController::CategoryChosen()
{
    // Reached from the page's saveControls when the drop-down saves, or straight from
    // ChooseCategory when none is showing.
    if (m_onChosen && SelectedCategory())
        m_onChosen(this);
}

// ---- mouse, keys, drag and drop --------------------------------------------

void TTMCategoryTreeController::NodeActivated(const QString& id)
{
    // The id only has to name a known category. Both branches below act on the focused node, so
    // the activated node must hold the focus by now.
    if (!CategoryOf(id))
        return;
    if (IsPopupMode())
        ChooseCategory();
    else
        Execute(TCategoryCommand::SetFilter);
}

bool TTMCategoryTreeController::TreeKey(const QKeyEvent& event)
{
    if (!IsPopupMode())
        return false;
    // Keys of the numeric pad carry KeypadModifier. Without the mask, Enter or Insert there would
    // not compare equal to NoModifier.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const int key = event.key();
    if (modifiers == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Escape:
            if (m_popupEdit && m_popupEdit->isPopupVisible())
                m_popupEdit->popup()->cancel();
            // Escape counts as handled even when no drop-down is open.
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ChooseCategory();
            return true;
        case Qt::Key_Insert:
            Execute(TCategoryCommand::Add);
            return true;
        default:
            return false;
        }
    }
    if (modifiers == Qt::AltModifier && key == Qt::Key_Insert) {
        Execute(TCategoryCommand::AddSub);
        return true;
    }
    // The comparison is exact, so Ctrl+Shift+Up is not taken for Ctrl+Up and is reported as not
    // handled.
    if (modifiers != Qt::ControlModifier)
        return false;
    static const QHash<int, TCategoryCommand> ctrlKeys{
        {Qt::Key_E, TCategoryCommand::Edit},
        {Qt::Key_Up, TCategoryCommand::MoveUp},
        {Qt::Key_Down, TCategoryCommand::MoveDown},
        {Qt::Key_Left, TCategoryCommand::Outdent},
        {Qt::Key_Right, TCategoryCommand::Indent},
        {Qt::Key_Delete, TCategoryCommand::Delete},
    };
    const auto it = ctrlKeys.constFind(key);
    if (it == ctrlKeys.cend())
        return false;
    // The key counts as handled even if the command is disabled: Ctrl+Up on a first sibling does
    // nothing, and the view is not left to interpret it.
    Execute(it.value());
    return true;
}

void TTMCategoryTreeController::NodesMoveRequested(const QStringList& ids, const QString& targetId,
    TreeDropPosition position)
{
    if (m_flatMode || !m_categories || !m_tree)
        return;
    QString into = targetId;
    if (position != TreeDropPosition::Onto) {
        // Dropped beside a node: the nodes join its parent.
        const TreeNode* target = m_tree->model()->node(targetId);
        if (!target || !target->parent)
            return;
        // Beside a top-level node this is the id of the model's root, which RebuildTree set to
        // that of the root category, so the nodes move to the top level.
        into = target->parent->id;
    }
    // No position is passed on: a drop between two nodes picks the parent, not the place in it.
    // The nodes themselves move when CategoriesMoved comes back.
    m_categories->MoveInto(ids, into);
}

void TTMCategoryTreeController::RecordsDropped(const QStringList& recordIds, const QString& targetId)
{
    // A drop that hits no known category, such as one on empty space, is ignored.
    if (IsPopupMode() || !Kernel() || !Kernel()->TaskManager() || !CategoryOf(targetId) || recordIds.isEmpty())
        return;
    // The tree focuses the node a drop lands on, so that it shows where the tasks went.
    m_tree->focusNode(targetId);
    // The counts are not changed here; they follow from the task notifications.
    Kernel()->TaskManager()->SetCategoryFor(recordIds, targetId);
}
