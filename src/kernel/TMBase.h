// Identity of every kernel item (a GUID that leaves memory only as its braced
// upper-case text) and the base of the managers, which know their kernel.
#pragma once

#include <QString>
#include <QUuid>

class ITMKernel;

class TTMBaseItem {
public:
    TTMBaseItem();
    // With an id known already (a reader's), so that no fresh one is drawn.
    explicit TTMBaseItem(const QUuid& id);
    virtual ~TTMBaseItem() = default;
    TTMBaseItem(const TTMBaseItem&) = delete;
    TTMBaseItem& operator=(const TTMBaseItem&) = delete;

    const QUuid& Id() const { return m_id; }
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}, upper case.
    QString GetIdText() const;
    // Takes the GUID of a braced text (either letter case); an empty text or one
    // that is not a GUID gives the item a fresh random id instead, silently.
    virtual void SetIdText(const QString& text);

    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }

    static QString IdToText(const QUuid& id);
    // The GUID of a braced text, or nothing.
    static bool ParseIdText(const QString& text, QUuid* id);
    static QUuid NewId();

protected:
    QUuid m_id;
    QString m_name;
};

class ITMBaseManager : public TTMBaseItem {
public:
    explicit ITMBaseManager(ITMKernel* kernel)
        : m_kernel(kernel)
    {
    }
    virtual ITMKernel* GetKernel() const { return m_kernel; }

private:
    ITMKernel* const m_kernel;  // not owned; the kernel owns the manager
};
