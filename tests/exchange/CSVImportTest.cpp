// Importing CSV files that other programs wrote: what they write is read like
// our own files, and what cannot be read is reported with record and column
// instead of turning into a wrong value.
#include "exchange/CSVImport.h"

#include "CSVTestDatabase.h"

#include "base/Clock.h"
#include "base/TextCodec.h"
#include "kernel/TMTask.h"
#include "support/TestSupport.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

using csv_test::Database;
using testing_support::Dt;

namespace {

// Both ids are plain ASCII, so the files below may write them with toLatin1() or toUtf8() and get
// the same bytes. Imports find tasks by id, so two records with the same id mean the same task.
const QString kIdA = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
const QString kIdB = QStringLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");

// Two tasks as a spreadsheet writes them: nothing quoted that need not be,
// empty values unquoted, booleans in capitals, records ended by line feeds.
QString SpreadsheetText()
{
    // The second record covers the awkward spots: its name holds a comma and so must stay quoted,
    // and its due date and category are empty fields in the middle of the row. Losing one of them
    // would shift every value after it, such as TRUE into the estimated time.
    return QStringLiteral("id,name,priority,due_date,estimated_time,done,category,status\n") + kIdA +
           QStringLiteral(",Caf\u00E9 \u65E5\u672C,High,2024-05-20 09:30:00,0.5,FALSE,Work,Open\n") + kIdB +
           QStringLiteral(",\"Mow, then rest\",Low,,0,TRUE,,Ok\n");
}

QByteArray Utf8(const QString& text)
{
    return text.toUtf8();
}

QByteArray Utf16(const QString& text, QStringConverter::Encoding encoding)
{
    // WriteBom puts U+FEFF in front of the text: the bytes FF FE for little endian, FE FF for big
    // endian.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    // encode() returns a proxy that refers to the encoder and does its work when converted. The
    // return type forces that conversion to QByteArray here, while the encoder still exists.
    return encoder.encode(text);
}

// Takes the text by value because QString::replace() works in place and replaces every occurrence.
// The caller's text stays as it was for the next case.
QString Replaced(QString text, const QString& from, const QString& to)
{
    return text.replace(from, to);
}

QString Lines(const QStringList& report)
{
    return report.join(QLatin1Char('\n'));
}

}  // namespace

// Imports one file in our own format as the reference, then each foreign variant into a database
// of its own, and compares the exported bytes. A variant passes when its export is identical to
// the reference, so a new variant needs only a new row in the table.
TEST(CSVImport, ReadsWhatSpreadsheetsWriteAsItReadsOurOwnFiles)
{
    // The same two tasks in our own format: every value quoted, records ended by CR.
    const QByteArray ours =
        "\"id\",\"name\",\"priority\",\"due_date\",\"estimated_time\",\"done\",\"category\",\"status\"\r\"" +
        kIdA.toLatin1() + "\",\"" + TextCodec::Encode(QStringLiteral("Caf\u00E9 \u65E5\u672C")) +
        "\",\"High\",\"2024-05-20 09:30:00\",\"0.5\",\"False\",\"Work\",\"Open\"\r\"" + kIdB.toLatin1() +
        "\",\"Mow, then rest\",\"Low\",\"\",\"0\",\"True\",\"\",\"Ok\"\r";
    Database reference;
    ASSERT_TRUE(reference.Import(ours));
    // Guards the comparison below: if nothing were imported at all, the exports could all be
    // equally empty and still match.
    ASSERT_EQ(reference.Tasks().Count(), 2);
    const QByteArray expected = reference.Export();

    const QString text = SpreadsheetText();
    struct Case {
        const char* what;
        QByteArray file;
    };
    // Every variant is derived from the same text. No value in it contains a line break, so
    // replacing the line feeds changes record ends only, and the date occurs once, so the date
    // cases touch the first record only. The time without seconds must equal 09:30:00, or the
    // export would differ.
    const Case cases[] = {
        {"unquoted, LF", Utf8(text)},
        {"unquoted, CR LF", Utf8(Replaced(text, QStringLiteral("\n"), QStringLiteral("\r\n")))},
        {"unquoted, CR", Utf8(Replaced(text, QStringLiteral("\n"), QStringLiteral("\r")))},
        {"header names in other letter cases",
         Utf8(Replaced(text, QStringLiteral("id,name,priority,due_date"), QStringLiteral("ID,Name,PRIORITY,Due_Date")))},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + Utf8(text)},
        {"UTF-16 LE with its byte-order mark", Utf16(text, QStringConverter::Utf16LE)},
        {"UTF-16 BE with its byte-order mark", Utf16(text, QStringConverter::Utf16BE)},
        {"ISO date with T", Utf8(Replaced(text, QStringLiteral("2024-05-20 09:30:00"), QStringLiteral("2024-05-20T09:30:00")))},
        {"ISO date without seconds", Utf8(Replaced(text, QStringLiteral("2024-05-20 09:30:00"), QStringLiteral("2024-05-20 09:30")))},
        {"ISO date with T, without seconds",
         Utf8(Replaced(text, QStringLiteral("2024-05-20 09:30:00"), QStringLiteral("2024-05-20T09:30")))},
        {"our own file read again", ours},
    };
    for (const Case& c : cases) {
        // A new database for each case, since the ids repeat: in a shared one the later files
        // would update the tasks of the first instead of making them.
        Database db;
        QStringList report;
        EXPECT_TRUE(db.Import(c.file, &report)) << c.what;
        EXPECT_TRUE(report.isEmpty()) << c.what << ": " << Lines(report).toStdString();
        EXPECT_EQ(db.Export(), expected) << c.what;
    }
    // The values themselves, once: nothing shifted, the empty due date is no due date.
    const ITMTask* cafe = reference.Task(0);
    EXPECT_EQ(cafe->GetName(), QStringLiteral("Caf\u00E9 \u65E5\u672C"));
    EXPECT_EQ(cafe->GetPriority(), TaskPriority::High);
    EXPECT_DOUBLE_EQ(cafe->GetDueDate(), Dt(2024, 5, 20, 9, 30));
    const ITMTask* mow = reference.Task(1);
    EXPECT_EQ(mow->GetName(), QStringLiteral("Mow, then rest"));
    EXPECT_EQ(mow->GetPriority(), TaskPriority::Low);
    // An empty field is a value left out, not an unreadable one: no due date is set and the strict
    // import reports nothing.
    EXPECT_FALSE(mow->GetHasDueDate());
    EXPECT_TRUE(mow->GetDone());
    EXPECT_EQ(mow->GetCategory(), nullptr);
}

// Each file is imported in strict mode, the default of Database::Import, into a database that
// already holds one task. The import must fail with exactly the expected lines and leave that task
// and the export as they were.
TEST(CSVImport, ReportsEveryValueItCannotReadWithRecordAndColumnAndImportsNothing)
{
    struct Case {
        const char* what;
        QByteArray file;
        QStringList report;
    };
    // The header counts as record 1, so the first row of data is record 2. Numbering goes on after
    // a bad record: in the case with several, rows B, the nameless one and D are records 3, 4 and
    // 5, and B gives two lines, in column order. The date 2024-05-20 without a time is accepted
    // there, while 2024-13-01 has the right form but no such month. A line break inside quotes
    // belongs to the value and starts no new record. Of 100 characters, 60 are shown, followed by
    // an ellipsis.
    const Case cases[] = {
        {"a date", "name,due_date\nA,2024-05-20\nB,tomorrow\n",
         {QStringLiteral("Record 3, column \"due_date\": \"tomorrow\" is not a date and time as yyyy-mm-dd hh:mm:ss.")}},
        {"a date in another order, column named as in the file", "Name,Date_Created\nA,5/20/2024 9:30 AM\n",
         {QStringLiteral("Record 2, column \"Date_Created\": \"5/20/2024 9:30 AM\" is not a date and time as "
                         "yyyy-mm-dd hh:mm:ss.")}},
        {"a reminder", "name,reminder_datetime\nA,soon\n",
         {QStringLiteral("Record 2, column \"reminder_datetime\": \"soon\" is not a date and time as "
                         "yyyy-mm-dd hh:mm:ss.")}},
        {"a priority", "name,priority\nA,Very high\n",
         {QStringLiteral("Record 2, column \"priority\": \"Very high\" is not a priority (Lowest, Low, Normal, High, "
                         "Highest, Urgent).")}},
        {"a status", "name,status\nA,Done\n",
         {QStringLiteral("Record 2, column \"status\": \"Done\" is not a status (Created, Open, Waiting, Put On Hold, "
                         "Cancelled, Ok).")}},
        {"a number", "name,estimated_time\nA,2 days\n",
         {QStringLiteral("Record 2, column \"estimated_time\": \"2 days\" is not a number.")}},
        {"a percentage", "name,complete\nA,40%\n",
         {QStringLiteral("Record 2, column \"complete\": \"40%\" is not a whole number.")}},
        {"a done flag", "name,done\nA,yes\n",
         {QStringLiteral("Record 2, column \"done\": \"yes\" is neither True nor False.")}},
        {"an empty name, unquoted", "name,priority\n,High\n", {QStringLiteral("Record 2 has no name.")}},
        {"a blank name", "name,priority\n\"  \",High\n", {QStringLiteral("Record 2 has no name.")}},
        {"no name column", "priority\nHigh\n", {QStringLiteral("Record 2 has no name.")}},
        {"a record too short to reach its name", "priority,name\nHigh\n", {QStringLiteral("Record 2 has no name.")}},
        {"several, in file order",
         "name,due_date,priority\nA,2024-05-20,High\nB,tomorrow,Very high\n,,Low\nD,2024-13-01,Low\n",
         {QStringLiteral("Record 3, column \"due_date\": \"tomorrow\" is not a date and time as yyyy-mm-dd hh:mm:ss."),
          QStringLiteral("Record 3, column \"priority\": \"Very high\" is not a priority (Lowest, Low, Normal, High, "
                         "Highest, Urgent)."),
          QStringLiteral("Record 4 has no name."),
          QStringLiteral("Record 5, column \"due_date\": \"2024-13-01\" is not a date and time as "
                         "yyyy-mm-dd hh:mm:ss.")}},
        {"control characters and line breaks shown escaped", "name,due_date\nA,\"\x1b[31mred\r\nline\"\n",
         {QStringLiteral("Record 2, column \"due_date\": \"\\x1b[31mred\\r\\nline\" is not a date and time as "
                         "yyyy-mm-dd hh:mm:ss.")}},
        {"a long value shortened", "name,status\nA," + QByteArray(100, 'x') + "\n",
         {QStringLiteral("Record 2, column \"status\": \"") + QString(60, QLatin1Char('x')) + QChar(0x2026) +
          QStringLiteral("\" is not a status (Created, Open, Waiting, Put On Hold, Cancelled, Ok).")}},
    };
    for (const Case& c : cases) {
        Database db;
        // Adding this task notifies the recorder too, but Database::Import clears the log before
        // it starts, so the log checked below holds only what the import caused.
        ITMTask* kept = db.Add(QStringLiteral("kept"));
        const QByteArray before = db.Export();
        QStringList report;
        EXPECT_FALSE(db.Import(c.file, &report)) << c.what;
        EXPECT_EQ(report, c.report) << c.what << ":\n" << Lines(report).toStdString();
        // The kernel was never touched: no task made and removed again, no batch.
        EXPECT_TRUE(db.recorder.Log.empty()) << c.what;
        ASSERT_EQ(db.Tasks().Count(), 1) << c.what;
        // Compares pointers, so a task deleted and made again with the same name would not pass.
        EXPECT_EQ(db.Task(0), kept) << c.what;
        EXPECT_EQ(db.Export(), before) << c.what;
    }
}

// The first row has an unreadable value in every column but the name, the second has good values
// but no name, and the third is good. In lenient mode the import succeeds although the report has
// lines.
TEST(CSVImport, LenientlyReadValuesFallBackAndNamelessRecordsAreSkippedWithTheReportStillMade)
{
    Database db;
    QStringList report;
    ASSERT_TRUE(db.Import("name,due_date,priority,status,estimated_time,complete,done\n"
                          "A,tomorrow,Very high,Done,2 days,40%,yes\n"
                          ",2024-05-20,High,Open,1,10,FALSE\n"
                          "C,2024-05-20T08:00,High,Open,1,10,FALSE\n",
                          &report, TCSVImport::Mode::Lenient));
    // Each line is the strict sentence followed by what was done instead, in the order of the
    // columns in the file. The nameless record gets a single line, as its other values are
    // readable.
    const QStringList expected = {
        QStringLiteral("Record 2, column \"due_date\": \"tomorrow\" is not a date and time as yyyy-mm-dd hh:mm:ss. "
                       "Read as the time of the import."),
        QStringLiteral("Record 2, column \"priority\": \"Very high\" is not a priority (Lowest, Low, Normal, High, "
                       "Highest, Urgent). Read as Normal."),
        QStringLiteral("Record 2, column \"status\": \"Done\" is not a status (Created, Open, Waiting, Put On Hold, "
                       "Cancelled, Ok). Read as Created."),
        QStringLiteral("Record 2, column \"estimated_time\": \"2 days\" is not a number. Read as 0."),
        QStringLiteral("Record 2, column \"complete\": \"40%\" is not a whole number. Read as 0."),
        QStringLiteral("Record 2, column \"done\": \"yes\" is neither True nor False. Read as False."),
        QStringLiteral("Record 3 has no name. Skipped."),
    };
    EXPECT_EQ(report, expected) << Lines(report).toStdString();
    // Three rows of data less the skipped one. The skipped record leaves no gap, so the third row
    // becomes the task at index 1.
    ASSERT_EQ(db.Tasks().Count(), 2);
    const ITMTask* a = db.Task(0);
    EXPECT_EQ(a->GetName(), QStringLiteral("A"));
    // An unreadable due date still gives the task a due date, unlike an empty one, which leaves it
    // without.
    EXPECT_TRUE(a->GetHasDueDate());
    // The import took its time earlier than this call, and EXPECT_DOUBLE_EQ allows only a rounding
    // difference, so the check needs a clock that stands still between the two.
    EXPECT_DOUBLE_EQ(a->GetDueDate(), Clock::Now());
    EXPECT_EQ(a->GetPriority(), TaskPriority::Normal);
    EXPECT_EQ(a->GetStatus(), TaskStatus::Created);
    EXPECT_EQ(a->GetEstimatedTime(), 0.0);
    EXPECT_EQ(a->GetComplete(), 0);
    EXPECT_FALSE(a->GetDone());
    const ITMTask* c = db.Task(1);
    EXPECT_EQ(c->GetName(), QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(c->GetDueDate(), Dt(2024, 5, 20, 8, 0));
    EXPECT_EQ(c->GetPriority(), TaskPriority::High);
}

// Whether a record may lack a name depends on its id: a name column that is absent or not reached
// by the row leaves the name of a known task alone, but an empty name that is given is an error.
TEST(CSVImport, ANamelessRecordThatUpdatesATaskKeepsItsNameButMayNotEraseIt)
{
    Database db;
    ITMTask* existing = db.Add(QStringLiteral("old name"));
    // The kernel chose this id when the task was made, so the file has to be built around it to
    // address the task.
    const QByteArray id = existing->GetIdText().toLatin1();

    // No name column: the task keeps its name. A record later in the file may
    // update a task an earlier record made.
    QStringList report;
    ASSERT_TRUE(db.Import("id,priority\n" + id + ",High\n", &report)) << Lines(report).toStdString();
    EXPECT_EQ(existing->GetName(), QStringLiteral("old name"));
    EXPECT_EQ(existing->GetPriority(), TaskPriority::High);
    // The second row stops after the priority. It needs no name because the row before it
    // introduces the same id with the name "new", and its Urgent replaces that row's Low.
    ASSERT_TRUE(db.Import("id,priority,name\n" + kIdA.toLatin1() + ",Low,new\n" + kIdA.toLatin1() + ",Urgent\n",
                          &report))
        << Lines(report).toStdString();
    // The existing task plus one for kIdA: the two rows with that id must not make two tasks.
    ASSERT_EQ(db.Tasks().Count(), 2);
    EXPECT_EQ(db.Task(1)->GetName(), QStringLiteral("new"));
    EXPECT_EQ(db.Task(1)->GetPriority(), TaskPriority::Urgent);

    // An empty name given for it would leave the task without one.
    Database other;
    ITMTask* named = other.Add(QStringLiteral("named"));
    // Here the row does reach the name column and its quoted value is empty, so the strict import
    // fails even though the id belongs to a task with a name.
    EXPECT_FALSE(other.Import("name,id\n\"\"," + named->GetIdText().toLatin1() + "\n", &report));
    // The report variable can be used again because Database::Import assigns to it instead of
    // appending.
    EXPECT_EQ(report, QStringList{QStringLiteral("Record 2 has no name.")});
    EXPECT_EQ(named->GetName(), QStringLiteral("named"));
}

// A row whose fields are all empty or blank is passed over without a report, even in strict mode.
// One value is enough to make it a record: ",,Low" in the test of reports above is refused for its
// missing name.
TEST(CSVImport, RowsWithoutAnyValueAreNoRecords)
{
    Database db;
    QStringList report;
    // Empty rows stand in the middle and at the end, one of them with blanks in its first field.
    // Were one of them taken for a record, it would have no name and the import would fail.
    ASSERT_TRUE(db.Import("name,priority,status\nA,High,Open\n,,\n  ,,\nB,Low,Ok\n,,\n", &report))
        << Lines(report).toStdString();
    EXPECT_TRUE(report.isEmpty());
    ASSERT_EQ(db.Tasks().Count(), 2);
    EXPECT_EQ(db.Task(1)->GetName(), QStringLiteral("B"));
}
