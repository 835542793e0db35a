// The records a table grid shows, read in place: the grid asks for values by
// record index and column identifier and never copies them. The owner reports
// its changes through the change API so that the grid can keep up.
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QVariant>

class GridDataSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual int recordCount() const = 0;
    virtual QVariant value(int record, int columnId) const = 0;
    // A text that names the record for good (kept across updates, put on drags).
    virtual QString recordId(int record) const = 0;
    // The record an id names now, -1 for none; only asked when
    // findsRecordsById() (otherwise the grid reads every record's id).
    virtual bool findsRecordsById() const;
    virtual int recordOfId(const QString& id) const;
    // Stores a value the grid changed (a check box); false when refused.
    virtual bool setValue(int record, int columnId, const QVariant& value);
    // The image of an image-with-description column.
    virtual QIcon icon(int record, int columnId) const;

    // The compare hook of sorting and grouping: negative, zero or positive.
    // A source that overrides compare() for a column says so here; the others
    // are compared by value, which lets the grid read each value once per sort.
    virtual bool hasCustomCompare(int columnId, bool grouping) const;
    virtual int compare(int recordA, int recordB, int columnId, bool grouping) const;
    // A custom order that follows a value per record (a place in a tree, a
    // day) can give that value as a sort key: keys ordered by compareValues()
    // must order the records as compare() does. The grid then reads one key per
    // record and sort instead of calling compare() for every comparison.
    virtual bool hasSortKey(int columnId, bool grouping) const;
    virtual QVariant sortKey(int record, int columnId, bool grouping) const;

    // Orders two values: Null first, then numbers, dates and texts (texts
    // without regard to letter case).
    static int compareValues(const QVariant& a, const QVariant& b);

    // The change API. Full updates nest; the grid hears the outermost pair.
    void beginFullUpdate();
    void endFullUpdate();
    void recordChanged(int record);
    // After the records were inserted or removed at [first, first + count).
    void recordsInserted(int first, int count);
    void recordsRemoved(int first, int count);

signals:
    void fullUpdateStarting();
    void fullUpdateFinished();
    void recordValuesChanged(int record);
    void recordsWereInserted(int first, int count);
    void recordsWereRemoved(int first, int count);

private:
    int m_updateDepth = 0;
};
