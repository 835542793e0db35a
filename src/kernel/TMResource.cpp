/*
 * Keeps the resources in list order and finds them by id or address through a hash of id buckets,
 * several resources being able to share an id. Positions are cached in the resources and
 * renumbered lazily from a stale mark, so a deletion does not touch the rest of the list. Changes
 * are announced to listeners inside a kernel batch, while followers are told of removals and id
 * changes so that references to a resource stay right.
 */
#include "kernel/TMResource.h"

#include "base/KernelErrors.h"
#include "kernel/TMKernel.h"

void TTMResource::SetIdText(const QString& text)
{
    // The manager must take part, since the resource is filed under its id; without one only the
    // base value changes.
    if (m_manager)
        m_manager->ChangeId(this, text);
    else
        TTMBaseItem::SetIdText(text);
}

QString TTMResource::DisplayName() const
{
    if (m_jobtitle.isEmpty())
        return GetName();
    return GetName() + QStringLiteral(" (") + m_jobtitle + QLatin1Char(')');
}

TTMResourceManager::TTMResourceManager(ITMKernel* kernel)
    : ITMResourceManager(kernel)
{
}

TTMResourceManager::~TTMResourceManager() = default;

ITMResource* TTMResourceManager::GetResource(int index) const
{
    if (index < 0 || index >= Count())
        throw EListIndexError("List index out of bounds (" + std::to_string(index) + ")");
    return m_resources[static_cast<size_t>(index)].get();
}

ITMResource* TTMResourceManager::NewResource()
{
    auto resource = std::unique_ptr<TTMResource>(new TTMResource(this));
    TTMResource* raw = resource.get();
    raw->m_position = Count();
    // If every position was valid, the new last one is too, and the mark moves past it. With an
    // older stale mark it stays put, and the next renumbering covers the new resource as well.
    if (m_staleFrom == raw->m_position)
        m_staleFrom = raw->m_position + 1;
    m_resources.push_back(std::move(resource));
    Index(raw);
    return raw;
}

void TTMResourceManager::NotifyAdded(ITMResource* resource)
{
    // The index reported is the last position, so call this while the resource is still the newest
    // one.
    TKernelBatch batch(GetKernel());
    const int index = Count() - 1;
    m_listeners.ForEach([&](IResourceEventListener* l) { l->ResourceAdded(resource, index); });
}

void TTMResourceManager::NotifyChanged(ITMResource* resource)
{
    TKernelBatch batch(GetKernel());
    const int index = IndexOf(resource);
    m_listeners.ForEach([&](IResourceEventListener* l) { l->ResourceChanged(resource, index); });
}

void TTMResourceManager::DeleteAt(int index)
{
    if (index < 0 || index >= Count())
        return;
    TKernelBatch batch(GetKernel());
    TTMResource* resource = m_resources[static_cast<size_t>(index)].get();
    m_listeners.ForEach([&](IResourceEventListener* l) { l->ResourceDeleting(resource, index); });
    if (Locate(resource, index) < 0)
        return;  // a listener deleted it already

    // No assignment may keep pointing at a freed resource.
    m_followers.ForEach([&](IResourceFollower* f) { f->ResourceRemoving(resource); });

    // Followers may have changed the list as well, so the position is looked up again before
    // anything is erased.
    const int position = Locate(resource, index);
    if (position < 0)
        return;
    // Must come before the erase, because it reads the resource's id and the bucket holds a plain
    // pointer to it.
    Unindex(resource);
    m_resources.erase(m_resources.begin() + position);  // frees the resource
    // Deleting position 2 of 5 with the mark at 5 lowers it to 2; the old 3 and 4 are renumbered
    // when next asked for.
    m_staleFrom = std::min(m_staleFrom, position);
    m_listeners.ForEach([&](IResourceEventListener* l) { l->ResourceDeleted(position); });
}

int TTMResourceManager::Locate(const TTMResource* resource, int hint) const
{
    // Listeners may change the list while a deletion runs; the resource is then
    // found again by its address alone, without touching what it points to.
    if (hint >= 0 && hint < Count() && m_resources[static_cast<size_t>(hint)].get() == resource)
        return hint;
    for (int i = 0; i < Count(); ++i) {
        if (m_resources[static_cast<size_t>(i)].get() == resource)
            return i;
    }
    return -1;
}

void TTMResourceManager::Delete(ITMResource* resource)
{
    // A null or unknown resource gives -1, which DeleteAt ignores.
    DeleteAt(IndexOf(resource));
}

void TTMResourceManager::Clear()
{
    TKernelBatch batch(GetKernel());
    while (Count() > 0)
        DeleteAt(0);
}

int TTMResourceManager::IndexOfId(const QString& idText) const
{
    QUuid id;
    // Only the exact spelling that IdToText produces matches; other spellings of the same id are
    // not found.
    if (!ParseIdText(idText, &id) || IdToText(id) != idText)
        return -1;
    const auto bucket = m_index.constFind(id);
    if (bucket == m_index.constEnd() || bucket->empty())
        return -1;
    return PositionOf(bucket->front());
}

ITMResource* TTMResourceManager::FindById(const QString& idText) const
{
    // An unknown id ends in EListIndexError, as GetResource refuses -1.
    return GetResource(IndexOfId(idText));
}

int TTMResourceManager::IndexOf(const ITMResource* resource) const
{
    if (!resource)
        return -1;
    const auto bucket = m_index.constFind(resource->Id());
    if (bucket == m_index.constEnd())
        return -1;
    for (const TTMResource* candidate : *bucket) {
        if (candidate == resource)
            return PositionOf(candidate);
    }
    return -1;
}

int TTMResourceManager::PositionOf(const TTMResource* resource) const
{
    // Resources below the stale mark keep their cached positions; the first
    // question about one at or above it renumbers the rest of the list once.
    if (resource->m_position >= m_staleFrom) {
        for (int i = m_staleFrom; i < Count(); ++i)
            m_resources[static_cast<size_t>(i)]->m_position = i;
        m_staleFrom = Count();
    }
    return resource->m_position;
}

void TTMResourceManager::Index(TTMResource* resource)
{
    std::vector<TTMResource*>& bucket = m_index[resource->Id()];
    const int position = PositionOf(resource);
    // Buckets stay in list order, so that IndexOfId finds the earliest of several resources with
    // one id: position 3 goes between 1 and 4.
    auto at = std::find_if(bucket.begin(), bucket.end(),
                           [&](const TTMResource* other) { return PositionOf(other) > position; });
    bucket.insert(at, resource);
}

void TTMResourceManager::Unindex(TTMResource* resource)
{
    auto bucket = m_index.find(resource->Id());
    if (bucket == m_index.end())
        return;
    bucket->erase(std::remove(bucket->begin(), bucket->end(), resource), bucket->end());
    if (bucket->empty())
        m_index.erase(bucket);
}

void TTMResourceManager::ChangeId(TTMResource* resource, const QString& text)
{
    const QUuid old = resource->Id();
    // Has to happen under the old id, or the old bucket would keep the pointer.
    Unindex(resource);
    resource->TTMBaseItem::SetIdText(text);
    Index(resource);
    if (resource->Id() == old)
        return;
    // The resource's assignments follow it to its new id.
    m_followers.ForEach([&](IResourceFollower* f) { f->ResourceIdChanged(old, resource); });
}
