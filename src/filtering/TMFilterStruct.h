// The registry of filterable task fields: which condition kind tests each field
// and the caption the user sees for it.
#pragma once

#include "kernel/TMBase.h"

#include <memory>
#include <vector>

// One filterable field: Name is the field name ("FStatus"), FieldClass the
// class name of its condition kind, Caption the text shown to the user.
class TTMFilterStructItem : public TTMBaseItem {
public:
    TTMFilterStructItem(const QString& name, const QString& fieldClass, const QString& caption);

    const QString& Caption() const { return m_caption; }
    const QString& FieldClass() const { return m_fieldClass; }

private:
    QString m_fieldClass;
    QString m_caption;
};

class TTMFilterStruct : public ITMBaseManager {
public:
    explicit TTMFilterStruct(ITMKernel* kernel);
    ~TTMFilterStruct() override;

    // Raises EListIndexError for a position outside 0..GetCount()-1.
    virtual TTMFilterStructItem* GetEntry(int index) const;
    virtual TTMFilterStructItem* Register(const QString& name, const QString& fieldClass,
                                          const QString& caption);
    virtual int GetCount() const;
    // The first entry of that name, ignoring letter case; none when absent.
    virtual TTMFilterStructItem* Find(const QString& name) const;

private:
    std::vector<std::unique_ptr<TTMFilterStructItem>> m_entries;
};
