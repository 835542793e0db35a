// Reads tasks from a CSV file: the first record names the columns, every other
// record becomes a task, or updates the task whose id it carries.
#pragma once

#include "exchange/CSVEngine.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class ITMKernel;
class ITMTask;
class ITMTaskManager;
class QIODevice;

class TCSVImport : public ICSVCallback {
public:
    // Neither the manager nor the stream is owned.
    TCSVImport(ITMTaskManager* manager, QIODevice* stream);
    ~TCSVImport() override;
    TCSVImport(const TCSVImport&) = delete;
    TCSVImport& operator=(const TCSVImport&) = delete;

    // Reads the whole stream inside one update batch of the kernel. False when
    // the manager or the stream is missing, or when the file is damaged: a
    // record with more fields than the header, or an input that stops inside a
    // quoted value. The import then ends there; the records before stay imported
    // and the damaged one makes no task.
    bool Import();
    // Why the last import ended early; empty after a complete one.
    const QString& ErrorText() const { return m_errorText; }

    void OnField(const QString& text) override;
    void OnNewRecord() override;

private:
    // The pending record becomes a task, or updates the task its id names.
    void ApplyRecord();
    void ApplyField(ITMTask& task, int column, const QString& text, bool isNew);
    void ApplyCategory(ITMTask& task, const QString& name);
    void ApplyReminder(ITMTask& task, const QString& text);

    ITMTaskManager* m_manager;
    QIODevice* m_stream;
    std::unique_ptr<TCSVParser> m_parser;
    bool m_headerSeen = false;
    std::vector<int> m_columns;  // a CSVColumn code per header field
    int m_idField = -1;          // position of the first "id" column
    // The data record being read: its fields are kept until it ends, so that the
    // task it belongs to is known before any of them is applied.
    bool m_recordPending = false;
    QStringList m_fields;
    int m_recordNumber = 0;      // 1 for the header
    QString m_errorText;
};

// The import command without its file dialog: reads the file at path into the
// kernel's tasks and, when every record was read, tells the user so. A file that
// cannot be opened, or a damaged one, ends silently with false.
bool ImportTasksFromFile(ITMKernel* kernel, const QString& path);
