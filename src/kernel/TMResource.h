// The people tasks are assigned to, and their manager: creation, deletion with
// the removal of the person's assignments, and lookup by id.
#pragma once

#include "base/ListenerList.h"
#include "kernel/ITMResource.h"

#include <QHash>
#include <QUuid>

#include <algorithm>
#include <memory>
#include <vector>

class TTMResourceManager;

class TTMResource : public ITMResource {
public:
    // Keeps the manager's id index current.
    void SetIdText(const QString& text) override;

    void SetEMail(const QString& text) override { m_email = text; }
    const QString& GetEMail() const override { return m_email; }
    void SetAddress(const QString& text) override { m_address = text; }
    const QString& GetAddress() const override { return m_address; }
    void SetPhone(const QString& text) override { m_phone = text; }
    const QString& GetPhone() const override { return m_phone; }
    void SetJobtitle(const QString& text) override { m_jobtitle = text; }
    const QString& GetJobtitle() const override { return m_jobtitle; }
    void SetFtpFileName(const QString& text) override { m_ftpFileName = text; }
    const QString& GetFtpFileName() const override { return m_ftpFileName; }
    QString DisplayName() const override;
    void SetDepartment(const QString& text) override { m_department = text; }
    const QString& GetDepartment() const override { return m_department; }

    TTMResourceManager* GetManager() const { return m_manager; }

private:
    friend class TTMResourceManager;
    explicit TTMResource(TTMResourceManager* manager)
        : m_manager(manager)
    {
    }

    QString m_email;
    QString m_address;
    QString m_phone;
    QString m_jobtitle;
    QString m_ftpFileName;
    QString m_department;
    TTMResourceManager* const m_manager;  // not owned; the manager owns the resource
    mutable int m_position = -1;          // kept by the manager, valid below its stale mark
};

class TTMResourceManager : public ITMResourceManager {
public:
    explicit TTMResourceManager(ITMKernel* kernel);
    ~TTMResourceManager() override;

    ITMResource* GetResource(int index) const override;
    int Count() const override { return static_cast<int>(m_resources.size()); }
    void AddListener(IResourceEventListener* listener) override { m_listeners.Add(listener); }
    void RemoveListener(IResourceEventListener* listener) override { m_listeners.Remove(listener); }
    TSubscription Subscribe(IResourceEventListener* listener) override { return m_listeners.Subscribe(listener); }
    TSubscription SubscribeFollower(IResourceFollower* follower) override { return m_followers.Subscribe(follower); }
    void NotifyAdded(ITMResource* resource) override;
    void NotifyChanged(ITMResource* resource) override;
    void Clear() override;
    ITMResource* NewResource() override;
    void DeleteAt(int index) override;
    // Deletes this very resource; one that is not in the list is left alone.
    void Delete(ITMResource* resource) override;
    ITMResource* FindById(const QString& idText) const override;
    // The id text must match exactly (braced upper case); -1 when none does.
    int IndexOfId(const QString& idText) const override;

    // The position of this very resource, or -1 when it is not in the list.
    int IndexOf(const ITMResource* resource) const;

private:
    friend class TTMResource;
    void ChangeId(TTMResource* resource, const QString& text);
    void Index(TTMResource* resource);
    void Unindex(TTMResource* resource);
    int PositionOf(const TTMResource* resource) const;
    // The position of the resource at this address, trying hint first; -1 when gone.
    int Locate(const TTMResource* resource, int hint) const;

    std::vector<std::unique_ptr<TTMResource>> m_resources;
    // Resources by id, in list order: a damaged file may hold two with one id,
    // and lookups by id answer the first of them as a search of the list would.
    QHash<QUuid, std::vector<TTMResource*>> m_index;
    TListenerList<IResourceEventListener> m_listeners;
    TListenerList<IResourceFollower> m_followers;
    mutable int m_staleFrom = 0;
};
