// A task's fields as readable texts, in the order `show` lists them, and the
// confirmation lines that tell what a command changed between two snapshots.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class ITMTask;

struct TTaskField {
    QString key;    // stable within the program, never shown
    QString label;  // "Priority"
    QString value;  // "High"; may span lines (the note)
};

class TTaskSnapshot {
public:
    explicit TTaskSnapshot(const ITMTask& task);

    const std::vector<TTaskField>& Fields() const { return m_fields; }
    QString Value(const QString& key) const;
    bool Done() const { return m_done; }

    // One line for each field that differs, "Changed the priority of task
    // 'Water the plants' from Normal to High.", in the order of the fields;
    // none for the fields of `skip` (their keys).
    static QStringList ChangeLines(const TTaskSnapshot& before, const TTaskSnapshot& after,
                                   const QStringList& skip = {});

private:
    std::vector<TTaskField> m_fields;
    bool m_done = false;
};
