// The task grid's records: the task manager's list read in place, one record
// per position in the list. Every cell is read from the task when the grid
// asks; nothing is copied.
#pragma once

#include "views/grid/GridDataSource.h"

#include <functional>

class ITMTask;
class ITMTaskManager;
class ITMCategoryManager;
class ITMAssignmentManager;

class TTMTaskDataSource : public GridDataSource {
    Q_OBJECT
public:
    // Asked when the grid sets a task's done state (its check box); without
    // one the task's own SetDone runs.
    using TDoneSetter = std::function<void(int record, bool done)>;

    TTMTaskDataSource(ITMTaskManager* tasks, ITMCategoryManager* categories, ITMAssignmentManager* assignments,
        QObject* parent = nullptr);

    ITMTaskManager* TaskManager() const { return m_tasks; }
    // The task of a record; none outside 0 … count−1.
    ITMTask* TaskAt(int record) const;

    // The note column gives the plain text when on, the rich text otherwise.
    void SetNoteAsPlainText(bool on) { m_noteAsPlainText = on; }
    bool NoteAsPlainText() const { return m_noteAsPlainText; }
    void SetDoneSetter(TDoneSetter setter) { m_doneSetter = std::move(setter); }

    int recordCount() const override;
    QVariant value(int record, int columnId) const override;
    QString recordId(int record) const override;
    bool findsRecordsById() const override { return m_tasks != nullptr; }
    int recordOfId(const QString& id) const override;
    QIcon icon(int record, int columnId) const override;
    // Only the Done column takes a value.
    bool setValue(int record, int columnId, const QVariant& value) override;
    bool hasCustomCompare(int columnId, bool grouping) const override;
    int compare(int recordA, int recordB, int columnId, bool grouping) const override;

    // Tells the grid that the tasks changed; it reads counts and values again.
    void DataChanged();

private:
    QVariant TaskValue(ITMTask& task, int columnId) const;
    void RefreshAssignedTexts(ITMTask& task) const;

    ITMTaskManager* m_tasks;                 // not owned
    ITMCategoryManager* m_categories;        // not owned
    ITMAssignmentManager* m_assignments;     // not owned
    bool m_noteAsPlainText = false;
    TDoneSetter m_doneSetter;
};
