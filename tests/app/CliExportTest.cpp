// Tasks in and out of `tarvo`: CSV import and export, and the XML data file
// in any edition.
#include "CliTestSupport.h"

#include <QXmlStreamReader>

using cli_test::CliTest;
using cli_test::TRun;

// Exports one task whose name holds angle brackets and quotation marks, then parses the result.
// Comparing the parsed text and not the raw bytes shows that the escaping can be undone without
// loss.
TEST_F(CliTest, ExportXmlWritesTheWholeDatabaseInAnyEdition)
{
    const QString path = NewDatabase();
    const QString id = Add(path, {QStringLiteral("--name"), QStringLiteral("Fix <the> \"sink\""),
                                  QStringLiteral("--category"), QStringLiteral("Home")});
    const QString out = FilePath(QStringLiteral("tasks.tvxml"));
    const TRun run = Run({QStringLiteral("export-xml"), path, out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The export goes to the named file, so standard output stays empty.
    EXPECT_TRUE(run.out.isEmpty());

    // Well formed, and it holds the task and its category.
    QXmlStreamReader xml(Bytes(out));
    QStringList texts;
    // atEnd() also becomes true after a parse error, so the loop ends on broken XML too;
    // hasError() below is what tells the two apart.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::Characters)
            texts.append(xml.text().toString());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // QStringList::contains compares whole entries, so the name has to arrive as one complete
    // piece of text and not as part of a longer one.
    EXPECT_TRUE(texts.contains(QStringLiteral("Fix <the> \"sink\"")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Home")));
    EXPECT_TRUE(texts.contains(id));
}

// Fails once on the target and once on the source; both are file errors with exit code 2.
TEST_F(CliTest, ExportXmlThatCannotBeWrittenExitsWithTwo)
{
    const QString path = NewDatabase();
    const TRun nowhere = Run({QStringLiteral("export-xml"), path, FilePath(QStringLiteral("no/such/folder/x.tvxml"))});
    EXPECT_EQ(nowhere.exitCode, 2);
    EXPECT_FALSE(nowhere.err.isEmpty());
    const TRun missing = Run({QStringLiteral("export-xml"), FilePath(QStringLiteral("missing.tvdb")),
                              FilePath(QStringLiteral("x.tvxml"))});
    EXPECT_EQ(missing.exitCode, 2);
    // With no database to read, the target must not be created either.
    EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("x.tvxml"))));
}

namespace {

// The 21 column names in their fixed order, quoted and ended by a lone carriage return. The tests
// use it both to build their input and to check the start of an export, so a changed column has to
// be changed here.
QByteArray CsvHeader()
{
    return "\"id\",\"name\",\"priority\",\"due_date\",\"estimated_time\",\"actual_time\",\"done\",\"category\","
           "\"reminder_datetime\",\"reminder_file\",\"complete\",\"daysLeft\",\"status\",\"reminder_msgbox\","
           "\"link_file\",\"note\",\"note_rtf\",\"date_created\",\"date_opened\",\"date_modified\",\"date_completed\"\r";
}

}  // namespace

// Imports two tasks, checks them, exports them and imports the export again. The second import
// must find the tasks by their ids and add nothing.
TEST_F(CliTest, ImportedTasksExportAndImportAgainInPlace)
{
    const QString path = NewDatabase();
    const QString csv = FilePath(QStringLiteral("in.csv"));
    // The ids are empty, so both records become new tasks. The first one tests the quoting: a
    // doubled quotation mark stands for one, and the comma and the line break inside quotes belong
    // to the value, while the carriage return outside them ends the record.
    ASSERT_TRUE(WriteBytes(csv, CsvHeader() +
                                    "\"\",\"Plant \"\"roses\"\", tulips\",\"High\",\"2024-05-20 09:00:00\",\"0.5\",\"0\","
                                    "\"False\",\"Garden\",\"\",\"\",\"0\",\"\",\"Open\",\"True\",\"\",\"one\r\ntwo\","
                                    "\"\",\"2024-05-01 08:00:00\",\"2024-05-01 08:00:00\",\"2024-05-02 08:00:00\","
                                    "\"2024-05-01 08:00:00\"\r"
                                    "\"\",\"Mow the lawn\",\"Low\",\"\",\"0\",\"0\",\"True\",\"Garden\",\"\",\"\",\"100\","
                                    "\"\",\"Ok\",\"True\",\"\",\"\",\"\",\"2024-05-01 08:00:00\",\"2024-05-01 08:00:00\","
                                    "\"2024-05-02 08:00:00\",\"2024-05-03 08:00:00\"\r"));
    const TRun imported = Run({QStringLiteral("import-csv"), path, csv});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, QStringLiteral("Operation is successfully accomplished: 2 new tasks, 2 tasks in all.\n"));

    const TRun list = Run({QStringLiteral("list"), path, QStringLiteral("--category"), QStringLiteral("Garden"),
                           QStringLiteral("--json")});
    const QJsonArray tasks = QJsonDocument::fromJson(list.out.toUtf8()).array();
    // Stops here on a wrong count, since the entries are read by position below. Output that is
    // not valid JSON gives an empty array and is caught here as well.
    ASSERT_EQ(tasks.size(), 2);
    const QJsonObject roses = tasks.at(0).toObject();
    EXPECT_EQ(roses.value(QStringLiteral("name")).toString(), QStringLiteral("Plant \"roses\", tulips"));
    // The imported note ends with a line break that the CSV field did not have.
    EXPECT_EQ(roses.value(QStringLiteral("note_plain")).toString(), QStringLiteral("one\r\ntwo\r\n"));
    EXPECT_EQ(roses.value(QStringLiteral("due_date")).toString(), QStringLiteral("2024-05-20T09:00:00.000"));
    EXPECT_TRUE(tasks.at(1).toObject().value(QStringLiteral("done")).toBool());

    // Exported and read back into the same database, every record meets its own task.
    const QString out = FilePath(QStringLiteral("out.csv"));
    ASSERT_EQ(Run({QStringLiteral("export-csv"), path, out}).exitCode, 0);
    EXPECT_TRUE(Bytes(out).startsWith(CsvHeader()));
    // Here the ids are filled in by the export, so the result is 0 new tasks and still 2 in all,
    // where the first import counted 2 new ones.
    const TRun again = Run({QStringLiteral("import-csv"), path, out});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(again.out, QStringLiteral("Operation is successfully accomplished: 0 new tasks, 2 tasks in all.\n"));
}

// An import is all or nothing: a bad record also holds back the good ones before it.
TEST_F(CliTest, ACsvFileThatCannotBeReadImportsNothing)
{
    const QString path = NewDatabase();
    Add(path, {QStringLiteral("--name"), QStringLiteral("Keep me")});
    const QByteArray before = Bytes(path);
    const QString csv = FilePath(QStringLiteral("bad.csv"));
    // The second record has 4 fields and 20 more, 24 against the 21 of the header. The record
    // "Fine" before it is shorter than the header, yet the error is about the one that is too
    // long.
    ASSERT_TRUE(WriteBytes(csv, CsvHeader() + "\"\",\"Fine\"\r\"\",\"Too\",\"many\",\"fields\"" +
                                    QByteArray(",\"x\"").repeated(20) + "\r"));
    const TRun damaged = Run({QStringLiteral("import-csv"), path, csv});
    EXPECT_EQ(damaged.exitCode, 2);
    EXPECT_TRUE(damaged.err.contains(QStringLiteral("has more fields than the header."))) << damaged.err.toStdString();
    EXPECT_TRUE(damaged.err.contains(QStringLiteral("Nothing was imported."))) << damaged.err.toStdString();
    // The file is the same to the byte, so "Keep me" is still there and "Fine" was not added.
    EXPECT_EQ(Bytes(path), before);

    const TRun missing = Run({QStringLiteral("import-csv"), path, FilePath(QStringLiteral("none.csv"))});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(Bytes(path), before);
    // The export fails in the same way when the folder of its target does not exist.
    const TRun unwritable = Run({QStringLiteral("export-csv"), path, FilePath(QStringLiteral("no/such/x.csv"))});
    EXPECT_EQ(unwritable.exitCode, 2);
}
