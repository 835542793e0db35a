// Writes tasks to a CSV file: a header of the 21 column names, then one record
// per task, every value quoted, records ended by a single CR.
#pragma once

#include <QString>

#include <vector>

class ITMTask;
class ITMTaskManager;
class QIODevice;

class TCSVExport {
public:
    // Neither the manager nor the stream is owned.
    TCSVExport(ITMTaskManager* manager, QIODevice* stream);

    // The header, then the given tasks in list order, or with no list every task
    // of the manager in its order. False when the manager or the stream is
    // missing, or when the stream does not take every byte.
    bool ExportTasks(const std::vector<ITMTask*>* tasks = nullptr);

    // The bytes of one task's record, its closing CR included.
    static QByteArray Record(const ITMTask& task);
    // The bytes of the header record.
    static QByteArray Header();

private:
    bool Write(const QByteArray& bytes);

    ITMTaskManager* m_manager;
    QIODevice* m_stream;
};

// Writes the tasks to a new file at path (replacing any; a failed write leaves
// an earlier file as it was; a pipe or a device is written into; a database is
// never replaced). False for an empty list, an empty path, or when the file
// cannot be written.
bool ExportTaskListToFile(const std::vector<ITMTask*>& tasks, const QString& path);
// Every task of the manager, the same way: what the export command writes.
// When it fails, *error (if given) says why.
bool ExportAllTasksToFile(ITMTaskManager* manager, const QString& path, QString* error = nullptr);
