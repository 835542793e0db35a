// Arbitrary bytes as a task CSV file. The parser must announce a record before
// its fields and always come to the end; the import must read the file or
// refuse it, never crash or hang, and a refused file must leave no task behind.
// The report must hold one line per problem. What a lenient import read must
// export, and that file must import into a fresh database and in place again
// without a problem, without losing a task or changing a value beyond what the
// task's own status rules adjust.
#include "FuzzSupport.h"

#include "base/DatabaseStream.h"
#include "document/TMFacade.h"
#include "exchange/CSVColumns.h"
#include "exchange/CSVEngine.h"
#include "exchange/CSVExport.h"
#include "exchange/CSVImport.h"
#include "kernel/TMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "support/ScriptedPrompt.h"

#include <QBuffer>

#include <cstdint>
#include <memory>
#include <vector>

using fuzz_support::Require;

namespace {

// Keeps every record the parser reports and checks the order it promises.
class Records : public ICSVCallback {
public:
    std::vector<QStringList> records;
    void OnNewRecord() override { records.emplace_back(); }
    void OnField(const QString& text) override
    {
        Require(!records.empty(), "a field came before any record");
        records.back().append(text);
    }
};

std::vector<QStringList> Parse(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    Records records;
    TCSVParser parser(&buffer, &records);
    Require(parser.Parse(), "the parser refused an open stream");
    return records.records;
}

struct Database {
    TScriptedPrompt prompt;
    TTMFacade kernel{&prompt};
    Database() { kernel.SetStream(std::make_unique<TMemoryDatabaseStream>()); }
    int Count() const { return kernel.TaskManager()->Count(); }
};

bool Import(Database& db, const QByteArray& bytes, TCSVImport::Mode mode = TCSVImport::Mode::Strict)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TCSVImport importer(db.kernel.TaskManager(), &buffer, mode);
    const bool imported = importer.Import();
    for (const QString& line : importer.Report().Lines())
        Require(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\x1b')), "a report line is no line");
    // Strictly, any problem refuses the file; leniently, only a damaged one.
    const bool refuses = mode == TCSVImport::Mode::Strict ? !importer.Report().IsEmpty()
                                                          : importer.Report().HasFileProblem();
    Require(imported != refuses, "the import's answer and its report disagree");
    return imported;
}

QByteArray Export(Database& db)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Require(TCSVExport(db.kernel.TaskManager(), &buffer).ExportTasks(), "the export failed on a buffer");
    return buffer.data();
}

// Two exports hold the same tasks. Only "complete" may differ: applied before
// "status", it is adjusted by the status rules (an open task at 0 % reads back at 1 %).
void RequireSameTasks(const QByteArray& a, const QByteArray& b, const char* what)
{
    const std::vector<QStringList> ra = Parse(a);
    const std::vector<QStringList> rb = Parse(b);
    Require(ra.size() == rb.size(), what);
    for (size_t i = 0; i < ra.size(); ++i) {
        Require(ra[i].size() == CSVColumn::Count && rb[i].size() == CSVColumn::Count, "an export record is short");
        for (int column = 0; column < CSVColumn::Count; ++column) {
            if (column != CSVColumn::Complete)
                Require(ra[i].at(column) == rb[i].at(column), what);
        }
    }
}

// Ask what the views and the reminder pass would ask of the imported tasks.
void Exercise(Database& db)
{
    ITMTaskManager* tasks = db.kernel.TaskManager();
    for (int i = 0; i < tasks->Count(); ++i) {
        ITMTask* t = tasks->GetTask(i);
        (void)t->DueDateText();
        (void)t->InfoText();
        (void)t->TimeLeftText();
        (void)t->EstimatedTimeText();
        (void)t->ActualTimeText();
        (void)t->ReminderTimeText();
        (void)t->DateCompletedText();
    }
    db.kernel.Categories()->RefreshAllCounts();
    tasks->CheckReminders();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::FixEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Parse(bytes);

    Database strict;
    const int categories = strict.kernel.CategoryManager()->Root()->ChildCount();
    if (!Import(strict, bytes)) {
        Require(strict.Count() == 0, "a refused import left tasks behind");
        Require(strict.kernel.CategoryManager()->Root()->ChildCount() == categories,
                "a refused import left categories behind");
    }

    Database db;
    Import(db, bytes, TCSVImport::Mode::Lenient);
    const QByteArray file = Export(db);

    // Into a fresh database: the same tasks come back.
    Database copy;
    Require(Import(copy, file), "an exported file does not import");
    Require(copy.Count() == db.Count(), "an exported file does not import every task");
    const QByteArray copied = Export(copy);
    RequireSameTasks(file, copied, "an exported file imports to other values");

    // After that one pass the values are settled: exporting again changes nothing.
    Database again;
    Require(Import(again, copied), "a re-exported file does not import");
    Require(Export(again) == copied, "a re-exported file imports to other values");

    // In place: every record meets its own task.
    const int count = db.Count();
    Require(Import(db, file), "an exported file does not import into its own database");
    Require(db.Count() == count, "importing an export into its database changed the task count");
    RequireSameTasks(file, Export(db), "importing an export into its database changed values");

    Exercise(db);
    return 0;
}
