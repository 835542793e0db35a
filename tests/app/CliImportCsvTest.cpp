// `tarvo import-csv` with files that other programs wrote: what it cannot read
// is listed on standard error and the database stays byte for byte as it was,
// unless --lenient is given.
#include "CliTestSupport.h"

using cli_test::CliTest;
using cli_test::TRun;

namespace {

// The task of the dump with that name (an empty object when there is none).
QJsonObject TaskNamed(const QJsonObject& dump, const QString& name)
{
    // The first match wins, so the tests give their tasks different names. On the empty object a
    // lookup gives an empty string or 0, which makes the caller's comparison fail instead of
    // crashing.
    for (const QJsonValue& task : dump.value(QStringLiteral("tasks")).toArray()) {
        if (task.toObject().value(QStringLiteral("name")).toString() == name)
            return task.toObject();
    }
    return QJsonObject();
}

}  // namespace

// Imports three faulty files in turn without --lenient. They can share one database because each
// refused import has to leave it as it was.
TEST_F(CliTest, ImportCsvListsWhatItCannotReadAndLeavesTheDatabaseUnchanged)
{
    struct Case {
        const char* what;
        QByteArray file;
        // The messages expected for the file, one per unreadable field or record. They are
        // searched for as parts of standard error, so a line given here may stop before the end of
        // the real message.
        QStringList lines;
    };
    // The header counts as record 1. In the first file A is therefore record 2, and B with its bad
    // date is record 3.
    const Case cases[] = {
        {"a date that does not parse", "name,due_date\nA,2024-05-20\nB,next week\n",
         {QStringLiteral("Record 3, column \"due_date\": \"next week\" is not a date and time as "
                         "yyyy-mm-dd hh:mm:ss.")}},
        {"an empty name", "name,priority\n,High\n", {QStringLiteral("Record 2 has no name.")}},
        {"priority, status and done texts",
         "name,priority,status,done\nA,Top,Finished,maybe\n",
         {QStringLiteral("Record 2, column \"priority\": \"Top\" is not a priority"),
          QStringLiteral("Record 2, column \"status\": \"Finished\" is not a status"),
          QStringLiteral("Record 2, column \"done\": \"maybe\" is neither True nor False.")}},
    };
    const QString path = NewDatabase();
    // With a task in it, the database has something to lose if a refused import were to write
    // after all.
    Add(path, {QStringLiteral("--name"), QStringLiteral("Keep me")});
    const QByteArray before = Bytes(path);
    const QString csv = FilePath(QStringLiteral("in.csv"));
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteBytes(csv, c.file));
        const TRun run = Run({QStringLiteral("import-csv"), path, csv});
        // 1 stands for values that could not be understood; a file whose structure is damaged
        // gives 2, as a later test shows.
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_TRUE(run.out.isEmpty()) << c.what;
        for (const QString& line : c.lines)
            EXPECT_TRUE(run.err.contains(csv + QStringLiteral(": ") + line)) << c.what << ":\n" << run.err.toStdString();
        // Besides the single faults, the user must be told that the readable records, such as A in
        // the first file, were left out too.
        EXPECT_TRUE(run.err.contains(QStringLiteral("Nothing was imported"))) << run.err.toStdString();
        EXPECT_EQ(Bytes(path), before) << c.what;
    }
}

TEST_F(CliTest, ImportCsvLenientReadsDefaultsSkipsNamelessRecordsAndStillPrintsTheReport)
{
    const QString path = NewDatabase();
    const QString csv = FilePath(QStringLiteral("in.csv"));
    // A has an unreadable date and priority, the second record has no name, and C writes its date
    // with a T and without seconds.
    ASSERT_TRUE(WriteBytes(csv, "name,due_date,priority\nA,next week,Top\n,2024-05-20,High\nC,2024-05-20T09:00,High\n"));
    const TRun run = Run({QStringLiteral("import-csv"), path, csv, QStringLiteral("--lenient")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Three records less the nameless one make 2 new tasks, and the database was empty before.
    EXPECT_EQ(run.out, QStringLiteral("Operation is successfully accomplished: 2 new tasks, 2 tasks in all.\n"));
    const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two lines for the two fields of A and one for the skipped record; C is read without a
    // remark.
    ASSERT_EQ(lines.size(), 3) << run.err.toStdString();
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("Read as the time of the import."))) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("Read as Normal."))) << lines.at(1).toStdString();
    EXPECT_EQ(lines.at(2), csv + QStringLiteral(": Record 3 has no name. Skipped."));

    const QJsonObject dump = Dump(path);
    const QJsonObject a = TaskNamed(dump, QStringLiteral("A"));
    // The unreadable date became the time of the import, so this fixed value holds only while the
    // tool is run with a clock set to it.
    EXPECT_EQ(a.value(QStringLiteral("due_date")).toString(), QStringLiteral("2024-05-15T10:30:00.000"));
    // 2 is Normal, the replacement announced in the report; C below has 3 for High.
    EXPECT_EQ(a.value(QStringLiteral("priority")).toInt(), 2);
    const QJsonObject c = TaskNamed(dump, QStringLiteral("C"));
    EXPECT_EQ(c.value(QStringLiteral("due_date")).toString(), QStringLiteral("2024-05-20T09:00:00.000"));
    EXPECT_EQ(c.value(QStringLiteral("priority")).toInt(), 3);
}

TEST_F(CliTest, ImportCsvReadsASpreadsheetFileWithoutQuotes)
{
    const QString path = NewDatabase();
    const QString csv = FilePath(QStringLiteral("sheet.csv"));
    // Combines what spreadsheets tend to write: a byte-order mark before the first header, headers
    // in mixed case, CRLF line ends, TRUE and FALSE in capitals, and empty fields. If the mark
    // were kept, the first column would not be recognised as the name.
    ASSERT_TRUE(WriteBytes(csv, "\xEF\xBB\xBFName,Priority,Due_Date,Done\r\nBuy milk,High,2024-05-20 09:30,FALSE\r\n"
                                "Mow the lawn,,,TRUE\r\n"));
    const TRun run = Run({QStringLiteral("import-csv"), path, csv});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The import is strict here, so an empty standard error shows that none of these habits counts
    // as a fault.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Operation is successfully accomplished: 2 new tasks, 2 tasks in all.\n"));
    const QJsonObject dump = Dump(path);
    const QJsonObject milk = TaskNamed(dump, QStringLiteral("Buy milk"));
    EXPECT_EQ(milk.value(QStringLiteral("priority")).toInt(), 3);
    EXPECT_EQ(milk.value(QStringLiteral("due_date")).toString(), QStringLiteral("2024-05-20T09:30:00.000"));
    const QJsonObject lawn = TaskNamed(dump, QStringLiteral("Mow the lawn"));
    // The priority was left empty and becomes 2, the same as Normal, without being reported.
    EXPECT_EQ(lawn.value(QStringLiteral("priority")).toInt(), 2);
    EXPECT_TRUE(lawn.value(QStringLiteral("done")).toBool());
    // An empty due date means that there is none, unlike the unreadable one in the lenient test,
    // which became the time of the import.
    EXPECT_FALSE(lawn.value(QStringLiteral("has_due_date")).toBool());
}

TEST_F(CliTest, ImportCsvOfADamagedFileExitsWithTwoEvenWhenLenient)
{
    const QString path = NewDatabase();
    Add(path, {QStringLiteral("--name"), QStringLiteral("Keep me")});
    const QByteArray before = Bytes(path);
    const QString csv = FilePath(QStringLiteral("bad.csv"));
    // Record 3 has three fields under a header of two, and record 4 opens a quote that the file
    // never closes. A and its priority are fine, yet must not be imported.
    ASSERT_TRUE(WriteBytes(csv, "name,priority\nA,High\nB,Low,extra\n\"C,Low\n"));
    const TRun run = Run({QStringLiteral("import-csv"), path, csv, QStringLiteral("--lenient")});
    // --lenient replaces values that cannot be read, but does not guess where fields and records
    // begin and end.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(csv + QStringLiteral(": Record 3 has more fields than the header.")))
        << run.err.toStdString();
    // Both faults have to be listed in one run, so reading must go on after the first.
    EXPECT_TRUE(run.err.contains(csv + QStringLiteral(": Record 4 is cut off: the file ends in the middle of it.")))
        << run.err.toStdString();
    EXPECT_EQ(Bytes(path), before);
}

TEST_F(CliTest, OurOwnCsvExportImportsBackUnchanged)
{
    const QString path = NewDatabase();
    // The name holds quotes, a comma and a line break, and the note another line break: the
    // characters that need quoting in CSV and break a careless reader.
    Add(path, {QStringLiteral("--name"), QStringLiteral("Plant \"roses\", then\nrest"), QStringLiteral("--category"),
               QStringLiteral("Garden"), QStringLiteral("--priority"), QStringLiteral("High"), QStringLiteral("--due"),
               QStringLiteral("2024-05-20 09:30"), QStringLiteral("--note"), QStringLiteral("one\ntwo"),
               QStringLiteral("--estimated"), QStringLiteral("1.5d")});
    // Adds letters outside ASCII and a status of several words, so that encoding and status texts
    // are tested on the way back as well.
    Add(path, {QStringLiteral("--name"), QStringLiteral("Caf\u00E9 \u65E5\u672C"), QStringLiteral("--status"),
               QStringLiteral("Put On Hold")});
    const QString exported = FilePath(QStringLiteral("out.csv"));
    ASSERT_EQ(Run({QStringLiteral("export-csv"), path, exported}).exitCode, 0);

    // Into its own database every record meets its task; into a new one the
    // same tasks come back. Either way the next export is the same file.
    const QString fresh = NewDatabase(QStringLiteral("fresh.tvdb"));
    // The database that made the export comes first. If its records were added instead of matched,
    // the next export would have four tasks rather than two.
    for (const QString& target : {path, fresh}) {
        const TRun run = Run({QStringLiteral("import-csv"), target, exported});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        const QString again = FilePath(QStringLiteral("again.csv"));
        ASSERT_EQ(Run({QStringLiteral("export-csv"), target, again}).exitCode, 0);
        // Comparing whole files covers each exported column at once, the ids among them, without
        // listing the fields here.
        EXPECT_EQ(Bytes(again), Bytes(exported)) << target.toStdString();
    }
}
