/*
 * Moves tasks between test databases and CSV bytes and checks both sides. Export tests compare
 * exact bytes, or read the output back through the parser and pick out columns. Import tests load
 * bytes into a database, then check the tasks, the report of problems, and the recorded change
 * events in their order. Several expected values come from the current time, so the clock has to
 * stand still during a test; the days-left values fit a clock set to 15 May 2024. Round trips tie
 * the halves together: what one database exports, another must export again byte for byte.
 */
#include "exchange/CSVColumns.h"
#include "exchange/CSVEngine.h"
#include "exchange/CSVExport.h"
#include "exchange/CSVImport.h"

#include "CSVTestDatabase.h"

#include "base/Clock.h"
#include "document/TMFacade.h"
#include "kernel/ITMCategory.h"
#include "kernel/Prompt.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskListeners.h"
#include "kernel/TMTaskManager.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using csv_test::Database;
using testing_support::Dt;

namespace {

// Braces and upper case are the form in which ids are written to the file, so exported text can be
// compared with these directly.
const QString kIdA = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
const QString kIdB = QStringLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
const QString kIdC = QStringLiteral("{0A0B0C0D-0000-0000-0000-000000000001}");

// A task with every field the file carries set away from its default.
ITMTask* FillEveryField(Database& db)
{
    // The name holds a quote, a comma and a line break, the characters that would break a record
    // if the writer did not quote and double them.
    ITMTask* t = db.Add(QStringLiteral("Say \"hi\", then\r\nleave"), db.Category(QStringLiteral("Work")));
    t->SetIdText(kIdA);
    t->SetPriority(TaskPriority::High);
    t->SetHasDueDate(true);
    t->SetDueDate(Dt(2024, 5, 20, 9, 30));
    t->SetEstimatedTime(0.5);
    t->SetActualTime(0.25);
    t->SetStatus(TaskStatus::Open);
    t->SetComplete(40);
    t->SetReminderKind(ReminderKind::At);
    // Date and time of the reminder are set apart, but the file joins them in one column, here as
    // 2024-05-19 08:00:00.
    t->SetReminderDate(Dt(2024, 5, 19));
    t->SetReminderTime(DateUtil::EncodeTime(8, 0));
    t->SetReminderOn(true);
    t->SetReminderSound(QStringLiteral("bell.wav"));
    // A new task has this switched on, so false is the value that shows whether the column is
    // really carried.
    t->SetReminderShowMessage(false);
    t->SetURL(QStringLiteral("https://example.org/a?b=1,2"));
    // Notes are lists of lines. The file ends each line with CR LF, the last one included, so
    // these two lines become one value with two line breaks.
    t->SetNotePlainText({QStringLiteral("line 1"), QStringLiteral("line \"2\"")});
    t->SetNoteRTFText({QStringLiteral("{\\rtf1 x}")});
    t->SetDateCreated(Dt(2024, 5, 1, 8, 0));
    t->SetDateOpened(Dt(2024, 5, 2, 9, 15, 30));
    t->SetDateModified(Dt(2024, 5, 10, 17, 45));
    t->SetDateCompleted(Dt(2024, 5, 1, 8, 0));
    return t;
}

// The values of each record as the parser reads them.
std::vector<QStringList> Records(const QByteArray& bytes)
{
    class Collect : public ICSVCallback {
    public:
        std::vector<QStringList> records;
        void OnNewRecord() override { records.emplace_back(); }
        // Relies on the parser announcing a record before its first field; without that, back()
        // would be called on an empty vector.
        void OnField(const QString& text) override { records.back().append(text); }
    } collect;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TCSVParser(&buffer, &collect).Parse();
    return collect.records;
}

// Takes the first `capacity` bytes, then refuses every write, like a full disk.
class FullDevice : public QIODevice {
public:
    explicit FullDevice(qint64 capacity)
        : m_capacity(capacity)
    {
        // The device opens itself, so a test can hand it straight to the exporter.
        open(QIODevice::WriteOnly);
    }

protected:
    // QIODevice requires this method; the device is for writing, so reading reports an error.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override
    {
        // A block is taken whole or refused whole. With 100 bytes left, a write of 120 returns -1
        // and the 100 bytes stay available.
        if (len > m_capacity)
            return -1;
        // Counts down, so the limit holds for the sum of the writes and not for each one.
        m_capacity -= len;
        return len;
    }

private:
    qint64 m_capacity;
};

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // The marker differs from what an empty file gives, so a file that could not be opened is not
    // mistaken for an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as failure too, so a test does not go on with half a file. The file is
    // closed when the function returns, which puts the bytes on disk before the test reads them.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

TEST(CSVExport, WritesTheHeaderThenEveryFieldQuotedWithRecordsEndedByCR)
{
    Database db;
    FillEveryField(db);
    // The bytes are spelled out because other programs read them: 21 columns in fixed order, every
    // value quoted, numbers included. A lone CR ends a record, while the CR LF inside the name and
    // the notes stays as it is. The days-left value is computed, here 5 days from 15 to 20 May.
    const QByteArray expected =
        "\"id\",\"name\",\"priority\",\"due_date\",\"estimated_time\",\"actual_time\",\"done\",\"category\","
        "\"reminder_datetime\",\"reminder_file\",\"complete\",\"daysLeft\",\"status\",\"reminder_msgbox\","
        "\"link_file\",\"note\",\"note_rtf\",\"date_created\",\"date_opened\",\"date_modified\","
        "\"date_completed\"\r"
        "\"{11111111-2222-3333-4444-555555555555}\",\"Say \"\"hi\"\", then\r\nleave\",\"High\","
        "\"2024-05-20 09:30:00\",\"0.5\",\"0.25\",\"False\",\"Work\",\"2024-05-19 08:00:00\",\"bell.wav\","
        "\"40\",\"5\",\"Open\",\"False\",\"https://example.org/a?b=1,2\",\"line 1\r\nline \"\"2\"\"\r\n\","
        "\"{\\rtf1 x}\r\n\",\"2024-05-01 08:00:00\",\"2024-05-02 09:15:30\",\"2024-05-10 17:45:00\","
        "\"2024-05-01 08:00:00\"\r";
    EXPECT_EQ(db.Export(), expected);
}

TEST(CSVExport, LeavesOutADueDateThatIsNotSetAndAReminderThatIsNotAtAFixedTime)
{
    Database db;
    ITMTask* before = db.Add(QStringLiteral("before"));
    before->SetHasDueDate(true);
    before->SetDueDate(Dt(2024, 5, 16, 12, 0));
    // The file has a column for a fixed reminder time and none for a reminder counted back from
    // the due date, so this kind must leave the reminder columns empty although it is switched on.
    before->SetReminderKind(ReminderKind::Before);
    before->SetReminderSound(QStringLiteral("bell.wav"));
    before->SetReminderOn(true);
    ITMTask* off = db.Add(QStringLiteral("off"));
    off->SetReminderSound(QStringLiteral("bell.wav"));

    const std::vector<QStringList> records = Records(db.Export());
    // The header is record 0, so the two tasks are records 1 and 2.
    ASSERT_EQ(records.size(), 3u);
    const QStringList& b = records[1];
    EXPECT_EQ(b.at(CSVColumn::DueDate), QStringLiteral("2024-05-16 12:00:00"));
    EXPECT_EQ(b.at(CSVColumn::DaysLeft), QStringLiteral("1"));
    EXPECT_EQ(b.at(CSVColumn::ReminderDateTime), QString());
    // The sound goes with the reminder: without a fixed time its name is not written, even though
    // the task has one.
    EXPECT_EQ(b.at(CSVColumn::ReminderFile), QString());
    const QStringList& o = records[2];
    EXPECT_EQ(o.at(CSVColumn::DueDate), QString());
    // Days left depends on the due date and stays empty without one; a 0 would read as due today.
    EXPECT_EQ(o.at(CSVColumn::DaysLeft), QString());
    EXPECT_EQ(o.at(CSVColumn::ReminderFile), QString());
    EXPECT_EQ(o.at(CSVColumn::Category), QString());
    EXPECT_EQ(o.at(CSVColumn::ReminderMsgBox), QStringLiteral("True"));
}

TEST(CSVExport, WritesWindows1252WhereTheTextFitsAndUtf8WhereItDoesNot)
{
    Database db;
    db.Add(QStringLiteral("caf\u00E9 \u20AC"));
    db.Add(QStringLiteral("\u65E5\u672C"));
    const QByteArray bytes = db.Export();
    // The encoding is chosen value by value, so one file can hold both. The first name has a byte
    // for each character in Windows-1252, E9 and 80 among them; the second has none there and is
    // written as three UTF-8 bytes per character.
    EXPECT_TRUE(bytes.contains("\"caf\xE9 \x80\""));
    EXPECT_TRUE(bytes.contains("\"\xE6\x97\xA5\xE6\x9C\xAC\""));
}

TEST(CSVExport, WritesAGivenListInItsOrderAndReportsMissingPartsAndFailedWrites)
{
    Database db;
    ITMTask* first = db.Add(QStringLiteral("first"));
    ITMTask* second = db.Add(QStringLiteral("second"));
    db.Add(QStringLiteral("third"));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The list is in the opposite order to the database and leaves out the third task, so the
    // result shows that the list decides both order and content.
    const std::vector<ITMTask*> list = {second, first};
    ASSERT_TRUE(TCSVExport(&db.Tasks(), &buffer).ExportTasks(&list));
    const std::vector<QStringList> records = Records(buffer.data());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].at(CSVColumn::Name), QStringLiteral("second"));
    EXPECT_EQ(records[2].at(CSVColumn::Name), QStringLiteral("first"));

    EXPECT_FALSE(TCSVExport(nullptr, &buffer).ExportTasks());
    EXPECT_FALSE(TCSVExport(&db.Tasks(), nullptr).ExportTasks());
    // The header takes 260 bytes. Capacities 0 and 100 run out within it, and 400 leaves 140
    // bytes, too few for three records that each carry a 38-character id. A failure must be
    // reported wherever it happens.
    for (qint64 capacity : {0, 100, 400}) {
        FullDevice full(capacity);
        EXPECT_FALSE(TCSVExport(&db.Tasks(), &full).ExportTasks()) << capacity;
    }
}

TEST(CSVExport, FileExportWritesTheSameBytesAndLeavesAnEarlierFileWhenItCannotWrite)
{
    Database db;
    ITMTask* task = db.Add(QStringLiteral("only"));
    const std::vector<ITMTask*> list = {task};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tasks.csv"));
    ASSERT_TRUE(WriteFile(path, "older contents"));

    ASSERT_TRUE(ExportTaskListToFile(list, path));
    // The list holds the database's one task, so the list export and the full export must give the
    // same bytes.
    EXPECT_EQ(ReadFile(path), db.Export());
    db.Add(QStringLiteral("another"));
    ASSERT_TRUE(ExportAllTasksToFile(&db.Tasks(), path));
    EXPECT_EQ(ReadFile(path), db.Export());

    // An empty list is refused before the file is touched; otherwise a good file would be replaced
    // by a bare header.
    EXPECT_FALSE(ExportTaskListToFile({}, path));
    EXPECT_FALSE(ExportTaskListToFile(list, QString()));
    EXPECT_FALSE(ExportTaskListToFile(list, dir.filePath(QStringLiteral("missing/folder/tasks.csv"))));
    EXPECT_FALSE(ExportAllTasksToFile(nullptr, path));
    // After four refused exports, three of them aimed at this path or given no path at all, the
    // file still holds the last successful one.
    EXPECT_EQ(ReadFile(path), db.Export());
}

TEST(CSVImport, EveryFieldAndAValueWithQuoteCommaAndLineBreakSurviveExportAndImport)
{
    Database from;
    const ITMTask* full = FillEveryField(from);
    ITMTask* done = from.Add(QStringLiteral("caf\u00E9 \u65E5\u672C"), from.Category(QStringLiteral("Home")));
    // Cancelled counts as done, so this task checks that the status and the done column agree
    // after the import.
    done->SetStatus(TaskStatus::Cancelled);
    const QByteArray file = from.Export();

    Database to;
    ASSERT_TRUE(to.Import(file));
    ASSERT_EQ(to.Tasks().Count(), 2);
    // Records are imported in file order, so positions in the new database match those in the old
    // one.
    const ITMTask* t = to.Task(0);
    EXPECT_EQ(t->GetIdText(), full->GetIdText());
    EXPECT_EQ(t->GetName(), full->GetName());
    EXPECT_EQ(t->GetPriority(), TaskPriority::High);
    EXPECT_TRUE(t->GetHasDueDate());
    EXPECT_DOUBLE_EQ(t->GetDueDate(), Dt(2024, 5, 20, 9, 30));
    EXPECT_EQ(t->GetEstimatedTime(), 0.5);
    EXPECT_EQ(t->GetActualTime(), 0.25);
    EXPECT_FALSE(t->GetDone());
    ASSERT_NE(t->GetCategory(), nullptr);
    EXPECT_EQ(t->GetCategory()->GetName(), QStringLiteral("Work"));
    EXPECT_TRUE(t->GetReminderOn());
    // Adds the day of one field to the time of the other, so the check does not depend on what
    // else either field holds.
    EXPECT_DOUBLE_EQ(DateUtil::DateOf(t->GetReminderDate()) + DateUtil::TimeOf(t->GetReminderTime()),
                     Dt(2024, 5, 19, 8, 0));
    EXPECT_EQ(t->GetReminderSound(), QStringLiteral("bell.wav"));
    EXPECT_EQ(t->GetComplete(), 40);
    EXPECT_EQ(t->GetStatus(), TaskStatus::Open);
    EXPECT_FALSE(t->GetReminderShowMessage());
    EXPECT_EQ(t->GetURL(), full->GetURL());
    EXPECT_EQ(t->NotePlainText(), full->NotePlainText());
    EXPECT_EQ(t->NoteRTFText(), full->NoteRTFText());
    EXPECT_DOUBLE_EQ(t->GetDateCreated(), Dt(2024, 5, 1, 8, 0));
    EXPECT_DOUBLE_EQ(t->GetDateOpened(), Dt(2024, 5, 2, 9, 15, 30));
    EXPECT_DOUBLE_EQ(t->GetDateModified(), Dt(2024, 5, 10, 17, 45));
    EXPECT_DOUBLE_EQ(t->GetDateCompleted(), Dt(2024, 5, 1, 8, 0));
    EXPECT_EQ(to.Task(1)->GetName(), done->GetName());
    EXPECT_EQ(to.Task(1)->GetStatus(), TaskStatus::Cancelled);
    EXPECT_TRUE(to.Task(1)->GetDone());

    // Nothing was lost or changed on the way: the copy writes the same file.
    EXPECT_EQ(to.Export(), file);
}

TEST(CSVImport, ReimportingAnExportUpdatesEveryTaskInPlace)
{
    Database db;
    ITMCategory* work = db.Category(QStringLiteral("Work"));
    for (const char* name : {"one", "two", "three"})
        db.Add(QString::fromLatin1(name), work);
    const QByteArray file = db.Export();
    // Both edits are made after the export, so the import has to undo them. A record whose id is
    // already known updates that task instead of adding a second one.
    db.Task(1)->SetName(QStringLiteral("renamed"));
    db.Task(2)->SetPriority(TaskPriority::Urgent);

    ASSERT_TRUE(db.Import(file));
    EXPECT_EQ(db.Tasks().Count(), 3);
    EXPECT_EQ(db.Task(1)->GetName(), QStringLiteral("two"));
    EXPECT_EQ(db.Task(2)->GetPriority(), TaskPriority::Normal);
    // One batch; each task announced as changed; the category rule leaves
    // tasks that have a category alone.
    const std::vector<std::string> expected = {"begin", "changed one@0", "changed two@1", "changed three@2", "end"};
    // The number after @ is the task's position. Listeners get one begin and one end around the
    // whole file, and one change for each task however many of its fields were set.
    EXPECT_EQ(db.recorder.Log, expected);
    EXPECT_EQ(db.Export(), file);
}

TEST(CSVImport, AnotherDatabaseGetsTheMissingCategoriesAtTopLevelAndReusesItsOwn)
{
    Database from;
    from.Add(QStringLiteral("a"), from.Category(QStringLiteral("Home")));
    // Here Work lies below Home, but the file carries just the category's name. The importing
    // database cannot know the parent and therefore creates it at the top level.
    ITMCategory* work = from.Category(QStringLiteral("Home"))->AddChild();
    work->SetName(QStringLiteral("Work"));
    from.Add(QStringLiteral("b"), work);
    from.Add(QStringLiteral("c"), work);
    from.Add(QStringLiteral("no category"));

    Database to;
    ITMCategory* home = to.Category(QStringLiteral("Home"));
    ASSERT_TRUE(to.Import(from.Export()));
    ASSERT_EQ(to.Tasks().Count(), 4);
    EXPECT_EQ(to.Task(0)->GetCategory(), home);
    ITMCategory* created = to.Task(1)->GetCategory();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetName(), QStringLiteral("Work"));
    EXPECT_EQ(created->GetParent(), to.kernel.CategoryManager()->Root());
    // The second record with the same name must find the category the first one created, not make
    // another.
    EXPECT_EQ(to.Task(2)->GetCategory(), created);
    EXPECT_EQ(to.Task(3)->GetCategory(), nullptr);  // no nameless category is made up
    const std::vector<std::string> expected = {
        "begin",         "category changed Home", "added a@0",           "category added Work", "added b@1",
        "category changed Work", "added c@2",     "added no category@3", "end"};
    // A category is announced before the task that goes into it, so a listener already knows it
    // when the task arrives. Work is added once, for b, and merely changed for c.
    EXPECT_EQ(to.recorder.Log, expected);
}

TEST(CSVImport, RecordsEndedByCRorCRLForLFReadTheSame)
{
    const QByteArray body = "\"id\",\"name\",\"note\"\r"
                            "\"{11111111-2222-3333-4444-555555555555}\",\"first\",\"a\r\nb\"\r"
                            "\"{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\",\"second\",\"\"\r";
    Database cr;
    ASSERT_TRUE(cr.Import(body));
    ASSERT_EQ(cr.Tasks().Count(), 2);
    EXPECT_EQ(cr.Task(0)->NotePlainText(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    for (const char* ending : {"\r\n", "\n", "\r\n\r\n"}) {
        QByteArray other = body;
        // A CR directly after a quote occurs only at the end of a record in this text. The CR
        // inside the note follows a letter and is left alone, so the field values stay the same
        // for each ending.
        other.replace("\"\r", QByteArray("\"") + ending);
        Database db;
        ASSERT_TRUE(db.Import(other)) << ending;
        // The file has no date columns, so dates come from the current time, and the exports can
        // match only while the clock stands still.
        EXPECT_EQ(db.Export(), cr.Export()) << ending;
    }
}

TEST(CSVImport, ColumnsAreReadByHeaderNameInAnyOrderAndCaseAndUnknownColumnsAreSkipped)
{
    Database db;
    // Header names are trimmed and compared without regard to case, so " name " is a second name
    // column. The second record has four values for five columns: "Finished" falls under the
    // unknown "extra", and with no fifth value the name stays B.
    ASSERT_TRUE(db.Import("\"priority\",\"STATUS\",\"Name\",\"extra\",\" name \"\r"
                          "\"Urgent\",\"Waiting\",\"x\",\"y\",\"A\"\r"
                          "\"urgent\",\"put on hold\",\"B\",\"Finished\"\r"));
    ASSERT_EQ(db.Tasks().Count(), 2);
    const ITMTask* a = db.Task(0);
    EXPECT_EQ(a->GetName(), QStringLiteral("A"));  // the later "name" column wins
    EXPECT_EQ(a->GetPriority(), TaskPriority::Urgent);
    EXPECT_EQ(a->GetStatus(), TaskStatus::Waiting);
    const ITMTask* b = db.Task(1);
    EXPECT_EQ(b->GetName(), QStringLiteral("B"));
    EXPECT_EQ(b->GetPriority(), TaskPriority::Urgent);
    // Tokens are matched without regard to case as well, so "put on hold" finds the status.
    EXPECT_EQ(b->GetStatus(), TaskStatus::PutOnHold);
    // Without an id column every record is a new task with an id of its own.
    EXPECT_NE(a->GetIdText(), b->GetIdText());
    EXPECT_EQ(a->GetCategory(), nullptr);
}

TEST(CSVImport, EmptyValuesOrLenientlyReadUnreadableOnesGiveTheirDefaults)
{
    Database db;
    QStringList report;
    ASSERT_TRUE(db.Import("\"name\",\"due_date\",\"estimated_time\",\"actual_time\",\"complete\",\"date_created\","
                          "\"done\",\"reminder_msgbox\",\"reminder_datetime\"\r"
                          "\"A\",\"\",\"abc\",\"\",\"x\",\"5/3/24\",\"\",\"yes\",\"\"\r"
                          "\"B\",\"2024-06-01 12:00:00\",\"1.5\",\"0.25\",\"55\",\"2024-01-02 03:04:05\",\"True\","
                          "\"true\",\"soon\"\r",
                          &report, TCSVImport::Mode::Lenient));
    // The five reports are abc, x, 5/3/24 and yes from the first record and soon from the second.
    // Empty values are ordinary and are not reported.
    EXPECT_EQ(report.size(), 5) << report.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(db.Tasks().Count(), 2);
    const ITMTask* a = db.Task(0);
    EXPECT_FALSE(a->GetHasDueDate());
    // The stored due date is filled with the current time even though the task has no due date;
    // the flag above decides whether it counts.
    EXPECT_DOUBLE_EQ(a->GetStoredDueDate(), Clock::Now());
    EXPECT_EQ(a->GetEstimatedTime(), 0.0);
    EXPECT_EQ(a->GetComplete(), 0);
    EXPECT_DOUBLE_EQ(a->GetDateCreated(), Clock::Now());
    EXPECT_FALSE(a->GetDone());
    // An unreadable flag reads as false, which differs from the true that a new task starts with.
    EXPECT_FALSE(a->GetReminderShowMessage());
    EXPECT_FALSE(a->GetReminderOn());
    const ITMTask* b = db.Task(1);
    EXPECT_TRUE(b->GetHasDueDate());
    EXPECT_DOUBLE_EQ(b->GetDueDate(), Dt(2024, 6, 1, 12, 0));
    EXPECT_EQ(b->GetEstimatedTime(), 1.5);
    EXPECT_EQ(b->GetActualTime(), 0.25);
    EXPECT_EQ(b->GetComplete(), 100);  // "done" came after "complete"
    EXPECT_DOUBLE_EQ(b->GetDateCreated(), Dt(2024, 1, 2, 3, 4, 5));
    EXPECT_TRUE(b->GetDone());
    EXPECT_TRUE(b->GetReminderShowMessage());
    // A reminder value that does not parse still turns the reminder on, at now.
    EXPECT_TRUE(b->GetReminderOn());
    EXPECT_DOUBLE_EQ(b->GetReminderDateTime(), Clock::Now());
}

TEST(CSVImport, LaterColumnsOverrideWhatEarlierOnesDid)
{
    struct Case {
        const char* file;
        TDateTime completed;
        qint32 complete;
    };
    // Fields are applied from left to right, and done set to True also stamps the completion date
    // and sets 100 percent. Where it comes first, the later columns replace both with 1 January
    // and 30. Where it comes last, it replaces them with the current time and 100.
    const Case cases[] = {
        {"\"name\",\"done\",\"date_completed\",\"complete\"\r\"A\",\"True\",\"2024-01-01 10:00:00\",\"30\"\r",
         Dt(2024, 1, 1, 10, 0), 30},
        {"\"name\",\"date_completed\",\"complete\",\"done\"\r\"A\",\"2024-01-01 10:00:00\",\"30\",\"True\"\r",
         Clock::Now(), 100},
    };
    for (const Case& c : cases) {
        Database db;
        ASSERT_TRUE(db.Import(c.file)) << c.file;
        EXPECT_TRUE(db.Task(0)->GetDone()) << c.file;
        EXPECT_DOUBLE_EQ(db.Task(0)->GetDateCompleted(), c.completed) << c.file;
        EXPECT_EQ(db.Task(0)->GetComplete(), c.complete) << c.file;
    }
}

TEST(CSVImport, AReminderReadIsArmedAndKeepsTheModificationDateOfTheRecord)
{
    Database db;
    ASSERT_TRUE(db.Import("\"name\",\"reminder_datetime\",\"reminder_file\",\"date_modified\"\r"
                          "\"A\",\"2024-05-16 07:30:00\",\"ring.wav\",\"2024-05-01 00:00:00\"\r"));
    const ITMTask* a = db.Task(0);
    EXPECT_TRUE(a->GetReminderOn());
    // The file says nothing about the kind of reminder; a date and time in this column makes it
    // one at a fixed time.
    EXPECT_EQ(a->GetReminderKind(), ReminderKind::At);
    EXPECT_DOUBLE_EQ(a->GetReminderDateTime(), Dt(2024, 5, 16, 7, 30));
    EXPECT_EQ(a->GetReminderSound(), QStringLiteral("ring.wav"));
    // Reading the reminder must not count as an edit that stamps the current time over the date
    // from the file.
    EXPECT_DOUBLE_EQ(a->GetDateModified(), Dt(2024, 5, 1));
}

TEST(CSVImport, AReminderBeforeTheDueDateDoesNotTravelAndReadsBackAsOff)
{
    Database db;
    ITMTask* task = db.Add(QStringLiteral("call"));
    task->SetHasDueDate(true);
    task->SetDueDate(Dt(2024, 5, 17, 9, 0));
    task->SetReminderKind(ReminderKind::Before);
    task->SetReminderOn(true);
    // Works out when the reminder would go off, so the import below has an alarm time to clear.
    task->RecomputeAlarm();
    const QByteArray file = db.Export();

    Database other;
    ASSERT_TRUE(other.Import(file));
    // The empty reminder column leaves a new task without a reminder.
    EXPECT_FALSE(other.Task(0)->GetReminderOn());
    ASSERT_TRUE(db.Import(file));
    // On a task that already exists, the same empty column switches off the reminder it had, and
    // its alarm time goes back to 0.
    EXPECT_FALSE(task->GetReminderOn());
    EXPECT_EQ(task->GetReminderDateTime(), 0.0);
}

TEST(CSVImport, TheIdDecidesTheTaskWhereverItsColumnStands)
{
    Database db;
    ITMCategory* work = db.Category(QStringLiteral("Work"));
    ITMTask* existing = db.Add(QStringLiteral("old name"), work);
    // Ids are compared by value, so lower case in the file must still find the task.
    const QString lowerId = existing->GetIdText().toLower();
    // The id stands last on purpose: by the time it is reached, the name and category have gone
    // by, so the importer needs the whole record before it can choose a task. The three records
    // cover an id that is known, one that is unreadable and one that is well formed but new.
    const QByteArray file = "\"name\",\"category\",\"id\"\r"
                            "\"new name\",\"Other\",\"" + lowerId.toLatin1() + "\"\r"
                            "\"fresh\",\"Work\",\"not an id\"\r"
                            "\"given\",\"Work\",\"" + kIdC.toLatin1() + "\"\r";
    ASSERT_TRUE(db.Import(file));
    ASSERT_EQ(db.Tasks().Count(), 3);
    EXPECT_EQ(existing->GetName(), QStringLiteral("new name"));
    // An existing task stays in the category it has. The file's "Other" is ignored for it and is
    // not created either.
    EXPECT_EQ(existing->GetCategory(), work);
    EXPECT_EQ(db.kernel.CategoryManager()->Root()->ChildCount(), 2);  // "My Tasks" and "Work": no "Other"
    EXPECT_NE(db.Task(1)->GetIdText(), QStringLiteral("not an id"));
    // An unreadable id is replaced by a fresh one, so the task can still be told apart from
    // others.
    EXPECT_FALSE(db.Task(1)->Id().isNull());
    // A well-formed id that no task has yet is kept, so importing the same file again would find
    // this task.
    EXPECT_EQ(db.Task(2)->GetIdText(), kIdC);
    // The existing task was never given a stand-in that had to be deleted.
    const std::vector<std::string> expected = {"begin", "changed new name@0", "category changed Work",
                                               "added fresh@1", "category changed Work", "added given@2", "end"};
    EXPECT_EQ(db.recorder.Log, expected);
}

TEST(CSVImport, ADamagedFileImportsNothingEvenWhenLenient)
{
    struct Case {
        const char* what;
        // Holds bytes with a length, since the UTF-16 case contains zeros that would end a plain C
        // string early.
        QByteArray file;
        const char* error;
    };
    // Record numbers count the header as 1, so the second task is record 3. In the first two files
    // an earlier record is sound, which shows that the whole file is checked before anything is
    // changed. The last case passes its length of 18 explicitly because of the zeros in it.
    const Case cases[] = {
        {"a record longer than the header",
         "\"id\",\"name\"\r\"" + kIdA.toLatin1() + "\",\"first\"\r\"" + kIdB.toLatin1() +
             "\",\"second\",\"extra\"\r\"" + kIdC.toLatin1() + "\",\"third\"\r",
         "Record 3 has more fields than the header."},
        {"a file that stops inside a value",
         "\"id\",\"name\"\r\"" + kIdA.toLatin1() + "\",\"first\"\r\"" + kIdB.toLatin1() + "\",\"sec",
         "Record 3 is cut off: the file ends in the middle of it."},
        {"a first record that is no header", "Buy milk,High\r\nMow the lawn,Low\r\n",
         "Record 1 should be the header, but names no known column (id, name, priority, ...)."},
        {"UTF-16 without a byte-order mark", QByteArray("n\0a\0m\0e\0\r\0\n\0A\0\r\0\n\0", 18),
         "Record 1 should be the header, but names no known column (id, name, priority, ...)."},
    };
    for (const Case& c : cases) {
        // Lenient reading forgives single values, not a broken structure, so both modes must
        // refuse with the same message.
        for (const auto mode : {TCSVImport::Mode::Strict, TCSVImport::Mode::Lenient}) {
            Database db;
            ITMTask* existing = db.Add(QStringLiteral("first"));
            existing->SetIdText(kIdA);
            QStringList report;
            EXPECT_FALSE(db.Import(c.file, &report, mode)) << c.what;
            EXPECT_EQ(report, QStringList{QString::fromLatin1(c.error)}) << c.what;
            ASSERT_EQ(db.Tasks().Count(), 1) << c.what;
            EXPECT_EQ(db.Task(0), existing) << c.what;
            // No event at all is allowed, not even begin and end, so listeners do not refresh for
            // a file that was refused.
            EXPECT_TRUE(db.recorder.Log.empty()) << c.what;
        }
    }
}

TEST(CSVImport, ShortRecordsAndALastFieldWithoutLineBreakAreRead)
{
    Database db;
    // Missing values at the end of a record leave the fields at their defaults, unlike surplus
    // values, which condemn the file. The second record ends after a closing quote, so it is
    // complete even without a line break.
    ASSERT_TRUE(db.Import("\"name\",\"priority\",\"status\"\r\"A\"\r\"B\",\"High\""));
    ASSERT_EQ(db.Tasks().Count(), 2);
    EXPECT_EQ(db.Task(0)->GetPriority(), TaskPriority::Normal);
    EXPECT_EQ(db.Task(1)->GetName(), QStringLiteral("B"));
    EXPECT_EQ(db.Task(1)->GetPriority(), TaskPriority::High);

    Database headerOnly;
    // A header without records is a success that adds nothing.
    EXPECT_TRUE(headerOnly.Import("\"id\",\"name\"\r"));
    EXPECT_TRUE(headerOnly.Import(""));
    EXPECT_EQ(headerOnly.Tasks().Count(), 0);
}

TEST(CSVImport, RefusesToRunWithoutManagerOrStream)
{
    Database db;
    QBuffer buffer;
    buffer.open(QIODevice::ReadOnly);
    EXPECT_FALSE(TCSVImport(nullptr, &buffer).Import());
    EXPECT_FALSE(TCSVImport(&db.Tasks(), nullptr).Import());
}

TEST(CSVImport, TheFileCommandTellsTheUserOnlyWhenEveryRecordWasRead)
{
    Database db;
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.csv"));
    const QString damaged = dir.filePath(QStringLiteral("damaged.csv"));
    ASSERT_TRUE(WriteFile(good, "\"name\"\r\"A\"\r"));
    ASSERT_TRUE(WriteFile(damaged, "\"name\"\r\"A\",\"B\"\r"));

    // A path that does not exist, a folder, and a file with more values than header columns each
    // return false, with no success message and no task added.
    EXPECT_FALSE(ImportTasksFromFile(&db.kernel, dir.filePath(QStringLiteral("missing.csv"))));
    EXPECT_FALSE(ImportTasksFromFile(&db.kernel, dir.path()));
    EXPECT_FALSE(ImportTasksFromFile(&db.kernel, damaged));
    EXPECT_TRUE(db.prompt.Messages.isEmpty());
    EXPECT_EQ(db.Tasks().Count(), 0);

    // Drops earlier entries, so the comparison below sees the events of the successful import
    // alone.
    db.recorder.Log.clear();
    EXPECT_TRUE(ImportTasksFromFile(&db.kernel, good));
    EXPECT_EQ(db.prompt.Messages, QStringList{QStringLiteral("Operation is successfully accomplished")});
    ASSERT_EQ(db.Tasks().Count(), 1);
    const std::vector<std::string> expected = {"begin", "added A@0", "end"};
    EXPECT_EQ(db.recorder.Log, expected);
}

// The captions people see may be translated; the file keeps its own tokens.
TEST(CSVExchange, ATranslationOfTheCaptionsChangesNeitherTheFileWrittenNorTheOneRead)
{
    Database db;
    ITMTask* full = FillEveryField(db);
    // This status has several words, so it also shows that the file's spelling, "Put On Hold", is
    // taken from the token and not from the caption.
    full->SetStatus(TaskStatus::PutOnHold);
    const QByteArray untranslated = db.Export();

    // Every priority and status caption becomes another word.
    class Shouting : public QTranslator {
    public:
        QString translate(const char* context, const char* source, const char*, int) const override
        {
            const QByteArray c(context);
            if (c == "TaskPriority" || c == "TaskStatus")
                return QStringLiteral("X-") + QString::fromLatin1(source).toUpper();
            // A null string tells Qt that there is no translation here, so other texts keep their
            // source wording.
            return QString();
        }
        // A translator that has loaded no file counts as empty, and installTranslator reports
        // failure for an empty one.
        bool isEmpty() const override { return false; }
    } shouting;
    ASSERT_TRUE(QCoreApplication::installTranslator(&shouting));
    // A failed ASSERT leaves the test at once, so removal is tied to the scope. Being declared
    // after the translator, the guard runs before the translator is destroyed.
    const auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&shouting); });
    ASSERT_EQ(full->PriorityStr(), QStringLiteral("X-HIGH"));  // the translation is in force
    ASSERT_EQ(full->StatusStr(), QStringLiteral("X-PUT ON HOLD"));

    const QByteArray translated = db.Export();
    EXPECT_EQ(translated, untranslated);
    // Equal files alone would not prove much if both were wrong, so the tokens themselves are
    // looked for too.
    EXPECT_TRUE(translated.contains("\"High\"") && translated.contains("\"Put On Hold\""));

    Database to;
    QStringList report;
    ASSERT_TRUE(to.Import(translated, &report)) << report.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(to.Task(0)->GetPriority(), TaskPriority::High);
    EXPECT_EQ(to.Task(0)->GetStatus(), TaskStatus::PutOnHold);
    // A caption in the file is no token: strict reading refuses it.
    Database captions;
    EXPECT_FALSE(captions.Import("\"name\",\"priority\"\r\"a\",\"X-HIGH\"\r"));
}
