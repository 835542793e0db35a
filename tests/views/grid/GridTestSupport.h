// Small helpers of the grid tests: a few hand-made tasks, the ids of what a
// model shows, and a catcher for the model tester's complaints.
#pragma once

#include "views/grid/GridModel.h"
#include "views/grid/SyntheticTasks.h"

#include <QAbstractItemModelTester>
#include <QStringList>

#include <memory>

namespace gridtest {

using synthetic::Task;

inline Task MakeTask(const char* id, const char* name, int priority, const char* category, double estimate = 0,
    QDateTime due = {}, bool done = false)
{
    Task t;
    t.id = QString::fromLatin1(id);
    t.name = QString::fromLatin1(name);
    t.priority = priority;
    t.category = QString::fromLatin1(category);
    t.estimate = estimate;
    t.due = due;
    t.done = done;
    return t;
}

inline QDateTime At(int day, int hour)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, 0), Qt::UTC);
}

// Eight tasks: equal priorities to show stability, categories whose tree order
// differs from their names, two due times on one day and one without a date.
inline std::vector<Task> EightTasks()
{
    return {
        MakeTask("a", "Alpha", 2, "Home", 1.0, At(3, 9)),
        MakeTask("b", "bravo", 4, "Work", 2.5, At(1, 17)),
        MakeTask("c", "Charlie", 2, "Errands", 0.5, {}),
        MakeTask("d", "delta", 0, "Work/Reports", 4.0, At(1, 8), true),
        MakeTask("e", "Echo", 4, "Home", 3.0, At(2, 12)),
        MakeTask("f", "foxtrot", 2, "Work", 1.5, At(3, 20)),
        MakeTask("g", "Golf", 5, "Archive", 0.0, At(2, 7), true),
        MakeTask("h", "hotel", 0, "Errands", 2.0, {}),
    };
}

// The ids of the records a model shows, in display order, groups flattened.
inline QStringList ShownIds(const GridModel& model)
{
    QStringList ids;
    for (int record : model.rowIndex().records())
        ids << model.source()->recordId(record);
    return ids;
}

// Collects what QAbstractItemModelTester reports instead of aborting the run.
class ModelTesterMessages {
public:
    ModelTesterMessages() { s_messages.clear(); m_previous = qInstallMessageHandler(&Handler); }
    ~ModelTesterMessages() { qInstallMessageHandler(m_previous); }
    QStringList messages() const { return s_messages; }

private:
    static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type != QtDebugMsg && context.category && QByteArray(context.category).startsWith("qt.modeltest"))
            s_messages << message;
    }
    static inline QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace gridtest
