// Reads tasks from a CSV file: the first record names the columns, every other
// record becomes a task, or updates the task whose id it carries.
#pragma once

#include "exchange/CSVEngine.h"
#include "exchange/CSVReport.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <vector>

class ITMKernel;
class ITMTask;
class ITMTaskManager;
class QIODevice;

class TCSVImport : public ICSVCallback {
public:
    enum class Mode {
        // A value that cannot be read or a record without a name refuses the
        // whole file.
        Strict,
        // Such a value reads as its fallback (the time of the import, Normal,
        // Created, 0, False) and such a record is skipped; both are reported.
        Lenient,
    };

    // Neither the manager nor the stream is owned.
    TCSVImport(ITMTaskManager* manager, QIODevice* stream, Mode mode = Mode::Strict);
    ~TCSVImport() override;
    TCSVImport(const TCSVImport&) = delete;
    TCSVImport& operator=(const TCSVImport&) = delete;

    // Reads and checks the whole stream first, then applies every record inside
    // one update batch of the kernel. False when the manager or the stream is
    // missing or when the report refuses the file: a damaged file (a record with
    // more fields than the header, an input that stops inside a quoted value, a
    // header that names no known column) or, in strict mode, any problem at
    // all. Nothing is applied then: the tasks stay exactly as they were.
    bool Import();
    // What the last import could not read, in file order.
    const TCSVReport& Report() const { return m_report; }

    void OnField(const QString& text) override;
    void OnNewRecord() override;

private:
    struct TRecord {
        int number = 0;  // in the file; 1 is the header
        QStringList fields;
        bool tooLong = false;
        bool skipped = false;
    };

    void Reset();
    void CheckHeader();
    void CheckRecord(TRecord& record);
    // Whether the record's id names a task that exists or that an earlier record creates.
    bool UpdatesATask(const TRecord& record) const;
    void ApplyRecords();
    // The record becomes a task, or updates the task its id names.
    void ApplyRecord(const TRecord& record);
    void ApplyField(ITMTask& task, int column, const QString& text, bool isNew);
    void ApplyCategory(ITMTask& task, const QString& name);
    void ApplyReminder(ITMTask& task, const QString& text);

    ITMTaskManager* m_manager;
    QIODevice* m_stream;
    Mode m_mode;
    std::unique_ptr<TCSVParser> m_parser;
    std::vector<int> m_columns;  // a CSVColumn code per header field
    QStringList m_headerNames;   // as the file writes them, for the report
    int m_idField = -1;          // position of the first "id" column
    int m_recordNumber = 0;      // of the record being read
    std::vector<TRecord> m_records;
    QSet<QUuid> m_createdIds;    // ids that records of this file give to new tasks
    TCSVReport m_report;
};

// The import command without its file dialog: reads the file at path into the
// kernel's tasks and, when every record was read, tells the user so. A file that
// cannot be opened, or one the import refuses, ends silently with false.
bool ImportTasksFromFile(ITMKernel* kernel, const QString& path);
