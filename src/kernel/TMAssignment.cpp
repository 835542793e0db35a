/*
 * Links tasks to resources and keeps the links findable from either side. m_order owns the
 * assignments and fixes their order, while the id, task and resource indexes hold bare pointers to
 * them, so they must change together. The setters of an assignment therefore hand over to
 * ChangeId, ChangeTask and ChangeResource. A new assignment enters m_order before any bucket,
 * because buckets sort by slot, and RemoveAt takes it out of its buckets before freeing it.
 * Listeners may change the list while being told of a change, so Assign, RemoveAt and DeleteAll
 * look an assignment up again by id before going on.
 */
#include "kernel/TMAssignment.h"

#include "kernel/TMKernel.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskManager.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

// ---------------------------------------------------------------------------
// TTMAssignment

void TTMAssignment::SetIdText(const QString& text)
{
    if (m_manager)
        m_manager->ChangeId(this, text);
    else
        TTMBaseItem::SetIdText(text);
}

void TTMAssignment::SetResource(ITMResource* resource)
{
    if (m_manager)
        m_manager->ChangeResource(this, resource);
    else
        m_resource = resource;
}

void TTMAssignment::SetTask(ITMTask* task)
{
    if (m_manager)
        m_manager->ChangeTask(this, task);
    else
        m_task = task;
}

// ---------------------------------------------------------------------------
// TTMAssignmentManager

TTMAssignmentManager::TTMAssignmentManager(ITMKernel* kernel)
    : ITMAssignmentManager(kernel)
{
}

void TTMAssignmentManager::Follow(ITMTaskManager& tasks, ITMResourceManager& resources)
{
    m_taskFollowing = tasks.SubscribeFollower(this);
    m_resourceFollowing = resources.SubscribeFollower(this);
}

TTMAssignmentManager::~TTMAssignmentManager()
{
    // The indexes hold bare pointers, so they are emptied before m_order frees the assignments. No
    // listener is told.
    m_byTask.clear();
    m_byResource.clear();
    m_byId.clear();
    m_order.Clear();
}

ITMAssignment* TTMAssignmentManager::GetAssignment(int index) const
{
    return m_order.At(index);
}

int TTMAssignmentManager::IndexOf(const ITMAssignment* assignment) const
{
    if (!assignment)
        return -1;
    // An equal id is not enough: an assignment of another manager may carry the same one, so the
    // pointers are compared too. The argument is read for its id and must still be alive.
    const TTMAssignment* own = m_byId.value(assignment->Id(), nullptr);
    return own == assignment ? m_order.PositionOf(own) : -1;
}

TTMAssignment* TTMAssignmentManager::Create()
{
    // The loop below calls the base SetIdText on purpose. The override would go to ChangeId, which
    // removes the index entry under the old id, and here that entry belongs to the other
    // assignment.
    auto assignment = std::unique_ptr<TTMAssignment>(new TTMAssignment(this));
    // Ids in the list are distinct; a fresh random id meets another only in theory.
    while (m_byId.contains(assignment->Id()))
        assignment->TTMBaseItem::SetIdText(QString());
    TTMAssignment* raw = assignment.get();
    m_order.Append(std::move(assignment));
    m_byId.insert(raw->Id(), raw);
    return raw;
}

ITMAssignment* TTMAssignmentManager::NewAssignment()
{
    TKernelBatch batch(GetKernel());
    TTMAssignment* assignment = Create();
    const int index = m_order.PositionOf(assignment);
    m_listeners.ForEach([&](IAssignmentEventListener* l) { l->AssignmentAdded(assignment, index); });
    return assignment;
}

ITMAssignment* TTMAssignmentManager::Assign(ITMTask* task, ITMResource* resource)
{
    if (!task || !resource)
        return nullptr;
    // A pair already linked is returned as it is, and no listener hears of it.
    if (TTMAssignment* existing = FindPair(task->Id(), resource->Id()))
        return existing;

    TKernelBatch batch(GetKernel());
    TTMAssignment* assignment = Create();
    // Copied, because a listener may free the assignment and its own id with it. The checks below
    // compare only the pointer's value and never read through it.
    const QUuid id = assignment->Id();
    const int added = m_order.PositionOf(assignment);
    m_listeners.ForEach([&](IAssignmentEventListener* l) { l->AssignmentAdded(assignment, added); });
    if (m_byId.value(id, nullptr) != assignment)
        return nullptr;  // a listener deleted it again

    // The links are set after AssignmentAdded, so listeners first see an assignment without task
    // and resource; AssignmentChanged then reports it with both.
    assignment->SetTask(task);
    assignment->SetResource(resource);
    // Asked for again, since listeners of AssignmentAdded may have moved the assignment by
    // deleting others before it.
    const int index = m_order.PositionOf(assignment);
    m_listeners.ForEach([&](IAssignmentEventListener* l) { l->AssignmentChanged(assignment, index); });
    return m_byId.value(id, nullptr) == assignment ? assignment : nullptr;
}

void TTMAssignmentManager::DeleteAt(int index)
{
    if (TTMAssignment* assignment = m_order.At(index))
        RemoveAt(assignment, index);
}

void TTMAssignmentManager::Delete(ITMAssignment* assignment)
{
    const int index = IndexOf(assignment);
    // The cast holds because IndexOf has just found this very pointer among the manager's own
    // assignments.
    if (index >= 0)
        RemoveAt(static_cast<TTMAssignment*>(assignment), index);
}

void TTMAssignmentManager::RemoveAt(TTMAssignment* assignment, int index)
{
    TKernelBatch batch(GetKernel());
    const QUuid id = assignment->Id();
    m_listeners.ForEach([&](IAssignmentEventListener* l) { l->AssignmentDeleting(assignment, index); });
    if (m_byId.value(id, nullptr) != assignment)
        return;  // a listener deleted it already
    // Listeners may have shifted the list. If index was 3 and one of them deleted the assignment
    // at 1, the position is now 2, and that is what AssignmentDeleted must report. It has to be
    // read before Take.
    const int position = m_order.PositionOf(assignment);

    // The task's resource texts no longer hold.
    ChangeTask(assignment, nullptr);
    // Both unlinkings come before Take, because a bucket finds its entry by the slot the
    // assignment holds in m_order, and a pointer left behind would dangle.
    ChangeResource(assignment, nullptr);
    m_byId.remove(id);
    m_order.Take(assignment);  // frees the assignment
    m_listeners.ForEach([&](IAssignmentEventListener* l) { l->AssignmentDeleted(position); });
}

void TTMAssignmentManager::DeleteForTask(const ITMTask* task)
{
    if (task)
        DeleteAll(TaskBucket(task->Id()), true, task->Id());
}

void TTMAssignmentManager::DeleteForResource(const ITMResource* resource)
{
    if (resource)
        DeleteAll(ResourceBucket(resource->Id()), false, resource->Id());
}

// The bucket is read only to copy the ids. RemoveAt unlinks each assignment and drops a bucket
// that becomes empty, so the pointer must not be used once the deletions start.
void TTMAssignmentManager::DeleteAll(const Bucket* bucket, bool byTask, const QUuid& id)
{
    if (!bucket)
        return;
    // Listeners run between the deletions and may change the list: walk ids
    // taken beforehand, last first, and look each one up again.
    std::vector<QUuid> ids;
    ids.reserve(bucket->size());
    for (auto it = bucket->rbegin(); it != bucket->rend(); ++it)
        ids.push_back((*it)->Id());
    for (const QUuid& assignmentId : ids) {
        TTMAssignment* assignment = m_byId.value(assignmentId, nullptr);
        if (!assignment)
            continue;
        // A listener may have given the assignment another task or resource in the meantime; it
        // then no longer belongs to this deletion and stays.
        const bool links = byTask ? assignment->m_task && assignment->m_taskKey == id
                                  : assignment->m_resource && assignment->m_resourceKey == id;
        if (links)
            RemoveAt(assignment, m_order.PositionOf(assignment));
    }
}

void TTMAssignmentManager::Unassign(const ITMTask* task, const ITMResource* resource)
{
    if (!task || !resource)
        return;
    // Removes one link per call, the first in list order. NewAssignment and the setters can link
    // the same pair more than once, and the later links stay.
    if (TTMAssignment* assignment = FindPair(task->Id(), resource->Id()))
        RemoveAt(assignment, m_order.PositionOf(assignment));
}

void TTMAssignmentManager::Clear()
{
    TKernelBatch batch(GetKernel());
    // Count is read again each round, so assignments that listeners add meanwhile are deleted as
    // well.
    while (Count() > 0)
        DeleteAt(0);
}

ITMAssignment* TTMAssignmentManager::FindById(const QString& idText) const
{
    QUuid id;
    if (!ParseIdText(idText, &id))
        return nullptr;
    return m_byId.value(id, nullptr);
}

int TTMAssignmentManager::IndexOfPair(const QString& taskIdText, const QString& resourceIdText) const
{
    QUuid taskId;
    QUuid resourceId;
    // Turning the id back into text enforces the exact match: a text with lower-case digits
    // parses, but comes back in upper case and so differs.
    if (!ParseIdText(taskIdText, &taskId) || IdToText(taskId) != taskIdText)
        return -1;
    if (!ParseIdText(resourceIdText, &resourceId) || IdToText(resourceId) != resourceIdText)
        return -1;
    const TTMAssignment* assignment = FindPair(taskId, resourceId);
    return assignment ? m_order.PositionOf(assignment) : -1;
}

bool TTMAssignmentManager::IsAssigned(const ITMTask* task, const ITMResource* resource) const
{
    return task && resource && FindPair(task->Id(), resource->Id());
}

// Walks only the smaller bucket: for a task with 2 assignments and a resource with 40, at most 2
// are looked at. The stored keys are compared, so neither the task nor the resource is read.
TTMAssignment* TTMAssignmentManager::FindPair(const QUuid& taskId, const QUuid& resourceId) const
{
    const Bucket* ofTask = TaskBucket(taskId);
    const Bucket* ofResource = ResourceBucket(resourceId);
    if (!ofTask || !ofResource)
        return nullptr;
    // Both buckets are in list order, so the first match in the smaller one is
    // the first in the list.
    const bool walkTask = ofTask->size() <= ofResource->size();
    for (TTMAssignment* assignment : walkTask ? *ofTask : *ofResource) {
        const bool other = walkTask ? assignment->m_resource && assignment->m_resourceKey == resourceId
                                    : assignment->m_task && assignment->m_taskKey == taskId;
        if (other)
            return assignment;
    }
    return nullptr;
}

const TTMAssignmentManager::Bucket* TTMAssignmentManager::TaskBucket(const QUuid& taskId) const
{
    const auto it = m_byTask.constFind(taskId);
    // Points into the hash, so it holds only until the index next changes.
    return it == m_byTask.constEnd() ? nullptr : &*it;
}

const TTMAssignmentManager::Bucket* TTMAssignmentManager::ResourceBucket(const QUuid& resourceId) const
{
    const auto it = m_byResource.constFind(resourceId);
    return it == m_byResource.constEnd() ? nullptr : &*it;
}

// In list order, skipping assignments without a resource. A resource linked twice to the task
// appears twice.
std::vector<ITMResource*> TTMAssignmentManager::ResourcesOfTask(const ITMTask* task) const
{
    std::vector<ITMResource*> resources;
    const Bucket* bucket = task ? TaskBucket(task->Id()) : nullptr;
    if (!bucket)
        return resources;
    for (const TTMAssignment* assignment : *bucket) {
        if (assignment->m_resource)
            resources.push_back(assignment->m_resource);
    }
    return resources;
}

std::vector<ITMTask*> TTMAssignmentManager::TasksOfResource(const ITMResource* resource, bool onlyNotDone) const
{
    std::vector<ITMTask*> tasks;
    const Bucket* bucket = resource ? ResourceBucket(resource->Id()) : nullptr;
    if (!bucket)
        return tasks;
    for (const TTMAssignment* assignment : *bucket) {
        ITMTask* task = assignment->m_task;
        if (task && !(onlyNotDone && task->GetDone()))
            tasks.push_back(task);
    }
    return tasks;
}

std::vector<ITMResource*> TTMAssignmentManager::ResourcesOfTasks(const std::vector<ITMTask*>& tasks) const
{
    QSet<const ITMResource*> seen;
    std::vector<std::pair<QString, ITMResource*>> found;
    for (const ITMTask* task : tasks) {
        for (ITMResource* resource : ResourcesOfTask(task)) {
            if (seen.contains(resource))
                continue;
            // Each resource is taken once, however many of the tasks share it, and its id text is
            // built once here rather than at every comparison of the sort.
            seen.insert(resource);
            found.emplace_back(resource->GetIdText(), resource);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    std::vector<ITMResource*> resources;
    resources.reserve(found.size());
    for (const auto& entry : found)
        resources.push_back(entry.second);
    return resources;
}

QString TTMAssignmentManager::AssignedNames(const ITMTask* task) const
{
    QStringList names;
    for (const ITMResource* resource : ResourcesOfTask(task))
        names.append(resource->GetName());
    return names.join(QStringLiteral(", "));
}

// Departments are not merged: two resources of one department give its name twice.
QString TTMAssignmentManager::AssignedDepartments(const ITMTask* task) const
{
    QStringList departments;
    for (const ITMResource* resource : ResourcesOfTask(task))
        departments.append(resource->GetDepartment());
    return departments.join(QStringLiteral(", "));
}

void TTMAssignmentManager::TouchTasksOfResource(const ITMResource* resource)
{
    const Bucket* bucket = resource ? ResourceBucket(resource->Id()) : nullptr;
    if (!bucket)
        return;
    for (const TTMAssignment* assignment : *bucket) {
        if (assignment->m_task)
            assignment->m_task->MarkAssignedTextsStale();
    }
}

void TTMAssignmentManager::ChangeId(TTMAssignment* assignment, const QString& text)
{
    // A text that is no id gives a fresh one not yet in the list. The task and resource buckets
    // need no update, since neither their keys nor their order depend on the assignment's own id.
    QUuid id;
    if (!ParseIdText(text, &id)) {
        do
            id = NewId();
        while (m_byId.contains(id));
    }
    if (id == assignment->Id() || m_byId.contains(id))
        return;  // unchanged, or another assignment's: ids in the list stay distinct
    m_byId.remove(assignment->Id());
    // The base version, because the override would lead straight back here.
    assignment->TTMBaseItem::SetIdText(IdToText(id));
    m_byId.insert(id, assignment);
}

namespace {

// Drops the bucket with its last item, so a bucket found in an index is never empty. The item must
// still hold the slot it was inserted with, or erase would miss it.
template <typename Buckets, typename Item>
void Unlink(Buckets& buckets, const QUuid& key, Item* item)
{
    const auto it = buckets.find(key);
    if (it == buckets.end())
        return;
    it->erase(item);
    if (it->empty())
        buckets.erase(it);
}

}  // namespace

void TTMAssignmentManager::ChangeTask(TTMAssignment* assignment, ITMTask* task)
{
    if (assignment->m_task == task)
        return;
    // The old task is marked while the pointer still leads to it. Unlinking goes by the stored
    // key, which names the bucket the assignment is really in, whatever id the task has by now.
    if (assignment->m_task) {
        assignment->m_task->MarkAssignedTextsStale();
        Unlink(m_byTask, assignment->m_taskKey, assignment);
    }
    assignment->m_task = task;
    assignment->m_taskKey = task ? task->Id() : QUuid();
    if (!task)
        return;
    m_byTask[assignment->m_taskKey].insert(assignment);
    task->MarkAssignedTextsStale();
}

void TTMAssignmentManager::ChangeResource(TTMAssignment* assignment, ITMResource* resource)
{
    if (assignment->m_resource == resource)
        return;
    if (assignment->m_resource)
        Unlink(m_byResource, assignment->m_resourceKey, assignment);
    assignment->m_resource = resource;
    assignment->m_resourceKey = resource ? resource->Id() : QUuid();
    if (resource)
        m_byResource[assignment->m_resourceKey].insert(assignment);
    // The task's texts are built from its resources, so they go stale although the task itself
    // stays the same.
    if (assignment->m_task)
        assignment->m_task->MarkAssignedTextsStale();
}

// Expects the resource to carry its new id already; oldId serves only to find the bucket.
void TTMAssignmentManager::ResourceIdChanged(const QUuid& oldId, const ITMResource* resource)
{
    const auto it = m_byResource.find(oldId);
    if (it == m_byResource.end())
        return;
    std::vector<TTMAssignment*> moving;
    for (TTMAssignment* assignment : *it) {
        // Another resource object may share the old id; its assignments stay where they are.
        if (assignment->m_resource == resource)
            moving.push_back(assignment);
    }
    // The assignments were collected first because Unlink changes the bucket being walked and
    // erases it when the last one leaves.
    for (TTMAssignment* assignment : moving)
        Unlink(m_byResource, oldId, assignment);
    for (TTMAssignment* assignment : moving) {
        assignment->m_resourceKey = resource->Id();
        m_byResource[assignment->m_resourceKey].insert(assignment);
    }
}
