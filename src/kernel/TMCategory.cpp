#include "kernel/TMCategory.h"

#include "kernel/TMKernel.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskManager.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace {

using TreePath = QVarLengthArray<int, 16>;

// Tasks ahead of the one being counted whose memory is asked for early.
constexpr size_t kPrefetchAhead = 16;

// Position + 1 of every level from the top-level ancestor down; empty for the
// root and for no category.
TreePath TreePositions(const ITMCategory* category)
{
    TreePath path;
    for (const ITMCategory* c = category; c && c->GetParent(); c = c->GetParent())
        path.append(c->IndexInParent() + 1);
    std::reverse(path.begin(), path.end());
    return path;
}

constexpr int MaxPathLength = 35;

// The last MaxPathLength characters behind "...", never starting inside a
// surrogate pair.
QString ShortenPath(const QString& path)
{
    int keep = MaxPathLength;
    if (path.at(path.size() - keep).isLowSurrogate())
        --keep;
    return QStringLiteral("...") + path.right(keep);
}

}  // namespace

// ---------------------------------------------------------------------------
// TTMCategoryList

void TTMCategoryList::Insert(int index, std::unique_ptr<TTMCategory> category)
{
    if (!category)
        return;
    index = std::clamp(index, 0, Count());
    category->m_parent = m_owner;
    m_items.insert(m_items.begin() + index, std::move(category));
    Renumber(index);
}

std::unique_ptr<TTMCategory> TTMCategoryList::Take(int index)
{
    if (!IsValidIndex(index))
        return nullptr;
    auto it = m_items.begin() + index;
    std::unique_ptr<TTMCategory> category = std::move(*it);
    m_items.erase(it);
    category->m_parent = nullptr;
    category->m_position = 0;
    Renumber(index);
    return category;
}

std::vector<std::unique_ptr<TTMCategory>> TTMCategoryList::TakeAll()
{
    std::vector<std::unique_ptr<TTMCategory>> items = std::move(m_items);
    m_items.clear();
    for (auto& category : items)
        category->m_parent = nullptr;
    return items;
}

void TTMCategoryList::MoveToSmaller(int from, int to)
{
    if (!IsValidIndex(from) || !IsValidIndex(to))
        return;
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    std::rotate(m_items.begin() + low, m_items.begin() + high, m_items.begin() + high + 1);
    Renumber(low);
}

void TTMCategoryList::SortByName()
{
    std::stable_sort(m_items.begin(), m_items.end(), [](const auto& a, const auto& b) {
        return QString::compare(a->GetName(), b->GetName(), Qt::CaseInsensitive) < 0;
    });
    Renumber(0);
}

void TTMCategoryList::Renumber(int from)
{
    for (int i = from; i < Count(); ++i)
        m_items[static_cast<size_t>(i)]->m_position = i;
}

// ---------------------------------------------------------------------------
// TTMCategory

TTMCategory::TTMCategory(TTMCategoryManager* manager, TTMCategory* parent)
    : m_manager(manager)
    , m_parent(parent)
    , m_children(this, manager)
{
    m_manager->Enter(this);
}

TTMCategory::~TTMCategory()
{
    m_manager->Leave(this);
    // Free the subtree level by level rather than by nested destructors, so that
    // however deep a tree a file brings, freeing it cannot exhaust the stack.
    std::vector<std::unique_ptr<TTMCategory>> pending = m_children.TakeAll();
    while (!pending.empty()) {
        std::unique_ptr<TTMCategory> category = std::move(pending.back());
        pending.pop_back();
        for (auto& child : category->m_children.TakeAll())
            pending.push_back(std::move(child));
    }
}

void TTMCategory::SetIdText(const QString& text)
{
    m_manager->ChangeId(this, text);
}

bool TTMCategory::IsRoot() const
{
    return m_manager->RootCategory() == this;
}

ITMCategoryManager* TTMCategory::GetManager() const
{
    return m_manager;
}

int TTMCategory::Level() const
{
    int level = 0;
    for (const TTMCategory* p = m_parent; p; p = p->m_parent)
        ++level;
    return level;
}

bool TTMCategory::IsAncestor(const ITMCategory* category) const
{
    if (!category)
        return false;
    for (const TTMCategory* p = m_parent; p; p = p->m_parent) {
        if (p == category)
            return true;
    }
    return false;
}

qint32 TTMCategory::CountTasks()
{
    m_totalCount = 0;
    m_notDoneCount = 0;
    ITMKernel* kernel = m_manager->GetKernel();
    const ITMTaskManager* tasks = kernel ? kernel->TaskManager() : nullptr;
    if (!tasks)
        return 0;
    for (int i = 0; i < tasks->Count(); ++i) {
        const ITMTask* task = tasks->GetTask(i);
        const TTMCategory* node = m_manager->NodeOf(task->GetCategory());
        if (!node || (node != this && !node->IsAncestor(this)))
            continue;
        ++m_totalCount;
        if (!task->GetDone())
            ++m_notDoneCount;
    }
    return m_totalCount;
}

ITMCategory* TTMCategory::AddChild()
{
    std::unique_ptr<TTMCategory> child(new TTMCategory(m_manager, this));
    TTMCategory* raw = child.get();
    m_children.Append(std::move(child));
    return raw;
}

void TTMCategory::DeleteChild(int index)
{
    TTMCategory* child = m_children.Get(index);
    if (!child)
        return;
    TKernelBatch batch(m_manager->GetKernel());
    // Children go before their parents, deepest first. The categories whose
    // deletion has begun are kept in a list instead of on the call stack, so that
    // a very deep tree cannot exhaust it.
    BeginDeletion(index);
    std::vector<TTMCategory*> begun{child};
    while (!begun.empty()) {
        TTMCategory* current = begun.back();
        if (TTMCategory* first = current->m_children.Get(0)) {
            current->BeginDeletion(0);
            begun.push_back(first);
            continue;
        }
        begun.pop_back();
        current->m_parent->FinishDeletion(current);
    }
}

void TTMCategory::BeginDeletion(int index)
{
    TTMCategory* child = m_children.Get(index);
    const QString idText = child->GetIdText();
    m_manager->m_listeners.ForEach([&](ICategoryEventListener* l) { l->CategoryDeleting(child, index); });
    ITMKernel* kernel = m_manager->GetKernel();
    if (ITMTaskManager* tasks = kernel ? kernel->TaskManager() : nullptr)
        tasks->DeleteByCategory(idText);
    m_manager->m_followers.ForEach([&](ICategoryFollower* f) { f->CategoryRemoving(child); });
}

void TTMCategory::FinishDeletion(TTMCategory* child)
{
    const int index = child->m_position;
    m_children.Take(index);  // frees the child; its id leaves the index
    m_manager->m_listeners.ForEach([&](ICategoryEventListener* l) { l->CategoryDeleted(index); });
}

void TTMCategory::MoveChild(int from, int to)
{
    if (!m_children.IsValidIndex(from) || !m_children.IsValidIndex(to))
        return;
    TKernelBatch batch(m_manager->GetKernel());
    m_children.MoveToSmaller(from, to);
    m_manager->m_listeners.ForEach([&](ICategoryEventListener* l) { l->ChildMoved(this, from, to); });
}

void TTMCategory::MoveChildUp(int index)
{
    if (index > 0)
        MoveChild(index, index - 1);
}

void TTMCategory::MoveChildDown(int index)
{
    if (index < ChildCount() - 1)
        MoveChild(index, index + 1);
}

void TTMCategory::MoveUp()
{
    if (m_parent)
        m_parent->MoveChildUp(m_position);
}

void TTMCategory::MoveDown()
{
    if (m_parent)
        m_parent->MoveChildDown(m_position);
}

void TTMCategory::Outdent()
{
    TTMCategory* parent = m_parent;
    if (!parent || parent->IsRoot())
        return;
    TKernelBatch batch(m_manager->GetKernel());
    TTMCategory* grandparent = parent->m_parent;
    const int after = parent->m_position + 1;
    grandparent->m_children.Insert(after, parent->m_children.Take(m_position));
    m_manager->m_listeners.ForEach([&](ICategoryEventListener* l) { l->CategoryOutdented(this); });
}

void TTMCategory::Indent()
{
    if (!m_parent || m_position == 0)
        return;
    TKernelBatch batch(m_manager->GetKernel());
    TTMCategory* previous = m_parent->m_children.Get(m_position - 1);
    previous->m_children.Append(m_parent->m_children.Take(m_position));
    const QStringList moved{GetIdText()};
    m_manager->m_listeners.ForEach([&](ICategoryEventListener* l) { l->CategoriesMoved(moved); });
}

void TTMCategory::SortChildren()
{
    if (ChildCount() == 0)
        return;
    TKernelBatch batch(m_manager->GetKernel());
    m_children.SortByName();
    m_manager->m_listeners.ForEach([&](ICategoryEventListener* l) { l->ChildrenSorted(this); });
}

QString TTMCategory::PathText() const
{
    // The ancestors below the root, nearest last; long paths keep their end,
    // which names the nearest ancestors.
    QString path;
    for (const TTMCategory* current = this; !current->IsRoot() && current->m_parent && !current->m_parent->IsRoot();) {
        current = current->m_parent;
        path = path.isEmpty() ? current->GetName() : current->GetName() + QStringLiteral("->") + path;
        if (path.size() > MaxPathLength)
            path = ShortenPath(path);
    }
    if (path.isEmpty())
        return GetName();
    return GetName() + QStringLiteral("    [ ") + path + QStringLiteral(" ]");
}

QString TTMCategory::TreeOrderKey() const
{
    QString key;
    for (int position : TreePositions(this))
        key += QStringLiteral("%1").arg(position, 5, 10, QLatin1Char('0'));
    return key;
}

// ---------------------------------------------------------------------------
// TTMCategoryManager

TTMCategoryManager::TTMCategoryManager(ITMKernel* kernel)
    : ITMCategoryManager(kernel)
    , m_root(new TTMCategory(this, nullptr))
{
    m_root->SetName(QStringLiteral("Root"));
    m_root->SetImageIndex(-1);
}

TTMCategoryManager::~TTMCategoryManager()
{
    m_root.reset();  // while the index its categories leave still exists
}

ITMCategory* TTMCategoryManager::Root() const
{
    return m_root.get();
}

ITMCategory* TTMCategoryManager::ByIndex(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return Ordered()[static_cast<size_t>(index)];
}

void TTMCategoryManager::NotifyAdded(ITMCategory* category)
{
    if (!category)
        return;
    TKernelBatch batch(GetKernel());
    const int index = category->IndexInParent();
    m_listeners.ForEach([&](ICategoryEventListener* l) { l->CategoryAdded(category, index); });
}

void TTMCategoryManager::NotifyChanged(ITMCategory* category)
{
    if (!category)
        return;
    TKernelBatch batch(GetKernel());
    const int index = category->IndexInParent();
    m_listeners.ForEach([&](ICategoryEventListener* l) { l->CategoryChanged(category, index); });
}

int TTMCategoryManager::CompareTreeOrder(const ITMCategory* a, const ITMCategory* b) const
{
    // The keys compared level by level as numbers, a missing level counting as
    // the zeros that pad the shorter key: the same order as the texts while
    // positions fit in five digits, and still right beyond that.
    const TreePath pa = TreePositions(a);
    const TreePath pb = TreePositions(b);
    const qsizetype levels = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < levels; ++i) {
        const int x = i < pa.size() ? pa[i] : 0;
        const int y = i < pb.size() ? pb[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

ITMCategory* TTMCategoryManager::FindOrCreateByName(const QString& name, bool* created)
{
    if (created)
        *created = false;
    for (TTMCategory* category : Ordered()) {
        if (category->GetName() == name)
            return category;
    }
    ITMCategory* category = m_root->AddChild();
    category->SetName(name);
    if (created)
        *created = true;
    return category;
}

ITMCategory* TTMCategoryManager::FindById(const QString& idText) const
{
    QUuid id;
    return TTMBaseItem::ParseIdText(idText, &id) ? Find(id) : nullptr;
}

int TTMCategoryManager::IndexOfId(const ITMCategory* category) const
{
    if (!category)
        return -1;
    const TTMCategory* indexed = Find(category->Id());
    if (!indexed)
        return -1;
    const std::vector<TTMCategory*>& ordered = Ordered();
    const auto it = std::lower_bound(ordered.begin(), ordered.end(), indexed, [](const TTMCategory* a, const TTMCategory* b) {
        return IdTextOrder()(a->Id(), b->Id());
    });
    return static_cast<int>(it - ordered.begin());
}

void TTMCategoryManager::CollectDescendantIds(const ITMCategory* category, QStringList* idTexts) const
{
    if (!idTexts)
        return;
    idTexts->clear();
    if (!category)
        return;
    // Depth first, each parent before its children, without recursion.
    std::vector<const ITMCategory*> pending;
    for (int i = category->ChildCount() - 1; i >= 0; --i)
        pending.push_back(category->Child(i));
    while (!pending.empty()) {
        const ITMCategory* current = pending.back();
        pending.pop_back();
        idTexts->append(current->GetIdText());
        for (int i = current->ChildCount() - 1; i >= 0; --i)
            pending.push_back(current->Child(i));
    }
}

void TTMCategoryManager::Clear()
{
    TKernelBatch batch(GetKernel());
    while (m_root->ChildCount() > 0)
        m_root->DeleteChild(0);
}

void TTMCategoryManager::MoveInto(const QStringList& idTexts, const QString& targetIdText)
{
    QUuid targetId;
    TTMCategory* target = ParseIdText(targetIdText, &targetId) ? Find(targetId) : nullptr;
    if (!target)
        return;
    TKernelBatch batch(GetKernel());
    for (const QString& idText : idTexts) {
        QUuid id;
        TTMCategory* category = ParseIdText(idText, &id) ? Find(id) : nullptr;
        // No category may end up inside its own subtree.
        if (!category || category == target || target->IsAncestor(category) || category->m_parent == target)
            continue;
        TTMCategory* parent = category->m_parent;
        target->m_children.Append(parent->m_children.Take(category->m_position));
    }
    if (idTexts.isEmpty())
        return;
    m_listeners.ForEach([&](ICategoryEventListener* l) { l->CategoriesMoved(idTexts); });
}

void TTMCategoryManager::RefreshAllCounts()
{
    // Every category in pre-order, so that walking the list backwards meets each
    // category after all of its descendants.
    std::vector<TTMCategory*> order;
    order.reserve(m_index.size());
    std::vector<TTMCategory*> pending{m_root.get()};
    while (!pending.empty()) {
        TTMCategory* current = pending.back();
        pending.pop_back();
        current->m_totalCount = 0;
        current->m_notDoneCount = 0;
        order.push_back(current);
        for (int i = current->ChildCount() - 1; i >= 0; --i)
            pending.push_back(current->m_children.Get(i));
    }

    // The pass over the tasks waits on memory, not on arithmetic: the fewer
    // instructions per task, the more tasks' cache misses overlap.
    ITMKernel* kernel = GetKernel();
    if (const ITMTaskManager* tasks = kernel ? kernel->TaskManager() : nullptr) {
        const int count = tasks->Count();
        // Every task of a kernel is a TTMTask: read as one, its getters are
        // direct, and the pass touches only the line with its two fields,
        // not the table pointer's as well.
        std::vector<const TTMTask*> list(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            list[static_cast<size_t>(i)] = static_cast<const TTMTask*>(tasks->GetTask(i));
        for (size_t i = 0; i < list.size(); ++i) {
            if (i + kPrefetchAhead < list.size())
                list[i + kPrefetchAhead]->PrefetchCountFields();
            const TTMTask* task = list[i];
            if (TTMCategory* node = NodeOf(task->GetCategory())) {
                ++node->m_totalCount;
                node->m_notDoneCount += task->GetDone() ? 0 : 1;
            }
        }
    }

    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        TTMCategory* parent = (*it)->m_parent;
        if (!parent)
            continue;
        parent->m_totalCount += (*it)->m_totalCount;
        parent->m_notDoneCount += (*it)->m_notDoneCount;
    }
}

// The text puts Data1, Data2 and Data3 as fixed-width hexadecimal numbers and
// then the bytes of Data4 in turn, and hexadecimal digits sort like their values:
// comparing the fields orders the ids as their texts without building them.
bool TTMCategoryManager::IdTextOrder::operator()(const QUuid& a, const QUuid& b) const
{
    if (a.data1 != b.data1)
        return a.data1 < b.data1;
    if (a.data2 != b.data2)
        return a.data2 < b.data2;
    if (a.data3 != b.data3)
        return a.data3 < b.data3;
    return std::memcmp(a.data4, b.data4, sizeof a.data4) < 0;
}

TTMCategory* TTMCategoryManager::Find(const QUuid& id) const
{
    return m_index.value(id, nullptr);
}

const std::vector<TTMCategory*>& TTMCategoryManager::Ordered() const
{
    if (m_orderedStale) {
        m_ordered.assign(m_index.cbegin(), m_index.cend());
        std::sort(m_ordered.begin(), m_ordered.end(),
                  [](const TTMCategory* a, const TTMCategory* b) { return IdTextOrder()(a->Id(), b->Id()); });
        m_orderedStale = false;
    }
    return m_ordered;
}

TTMCategory* TTMCategoryManager::NodeOf(const ITMCategory* category) const
{
    if (!category)
        return nullptr;
    // Every node of this manager is in the index under its own id, so the
    // lookup would give the node back; only a category of another tree is
    // known here by its id alone.
    if (category->GetManager() == this)
        return static_cast<TTMCategory*>(const_cast<ITMCategory*>(category));
    return Find(category->Id());
}

void TTMCategoryManager::Enter(TTMCategory* category)
{
    for (;;) {
        TTMCategory*& slot = m_index[category->m_id];
        if (!slot || slot == category) {
            slot = category;
            break;
        }
        category->m_id = NewId();
    }
    m_orderedStale = true;
}

void TTMCategoryManager::Leave(TTMCategory* category)
{
    const auto it = m_index.constFind(category->m_id);
    if (it == m_index.cend() || it.value() != category)
        return;
    m_index.erase(it);
    m_orderedStale = true;
}

void TTMCategoryManager::ChangeId(TTMCategory* category, const QString& idText)
{
    Leave(category);
    category->TTMBaseItem::SetIdText(idText);
    Enter(category);
}
