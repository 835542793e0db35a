// `tarvo dump` of database files of older formats, built byte by byte from the
// file layout, compared with the JSON the README documents, written out by
// hand in golden/. Fields a format did not store yet take the values a new
// task has at the moment of loading (TARVO_NOW), and the dump never rewrites
// the file.
#include "CliTestSupport.h"

#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "support/FixtureBuilder.h"

using cli_test::CliTest;
using cli_test::TRun;
using namespace fixture;

namespace {

constexpr auto Id = &SampleId;

Rule MakeRule(qint32 kind, double start, qint32 a = 1, qint32 b = 0)
{
    Rule rule{kind, start};
    rule.a = a;
    rule.b = b;
    return rule;
}

// One database with something in every section; each format keeps what it can.
Database Sample()
{
    Database db;
    Category alpha{Id(1), QStringLiteral("Alpha"), 1, {{0, true}, {1, false}}, {}};
    alpha.children = {Category{Id(2), QStringLiteral("Beta"), 0, {}, {}}};
    db.categories = {alpha, Category{Id(4), QStringLiteral("Delta"), 2, {}, {}}};

    Task report;
    report.id = Id(11);
    report.name = QStringLiteral("Write report");
    report.note = QStringLiteral("line one\r\nline two\r\n");
    report.rtf = QStringLiteral("{\\rtf1 line one}\r\n");
    report.categoryId = Id(2);
    report.priority = 3;
    report.hasDue = true;
    report.due = report.storedDue = 45432.625;
    report.reminderOn = true;
    report.reminderDate = 45430.0;
    report.reminderTime = 0.375;
    report.reminderKind = 0;
    report.beforeValue = 2;
    report.beforeUnit = 1;
    report.reminderOccurrence = 45300.0;
    report.reminderDateTime = 45430.375;
    report.sound = QStringLiteral("/sounds/ding.wav");
    report.email = QStringLiteral("ann@example.org");
    report.showMessage = false;
    report.complete = 40;
    report.status = 1;
    report.url = QStringLiteral("https://example.org/report");
    Rule daily = MakeRule(1, 45311.375, 3);
    daily.endKind = 1;
    daily.endAfterCount = 4;
    Rule weekly = MakeRule(2, 45312.5, 3, 1);
    weekly.months = 0x0006;  // January, February
    weekly.days = 0x22;      // Monday, Friday
    weekly.weeks = 0x22;     // 1st, Last
    Rule monthly = MakeRule(3, 45313.0, 31);
    monthly.months = 0x1000;  // December
    monthly.endKind = 2;
    monthly.endOnDate = 45700.999;
    report.rules = {MakeRule(0, 45310.25, 2, 30), daily, weekly, monthly, MakeRule(4, 45314.0, 2),
                    MakeRule(5, 45432.625)};
    report.lastRecurrenceKind = 2;
    report.estimated = 2.5;
    report.actual = 0.25;

    Task standup;  // repeats every other day from formats with rules on
    standup.id = Id(12);
    standup.name = QStringLiteral("Stand-up");
    standup.categoryId = Id(4);
    standup.hasDue = true;
    standup.due = 45310.25;
    standup.storedDue = 45300.0;
    standup.rules = {MakeRule(0, 45310.25), MakeRule(1, 45310.25, 2), MakeRule(2, 45310.25, 0, 1),
                     MakeRule(3, 45310.25),  MakeRule(4, 45310.25),    MakeRule(5, 45310.25)};
    standup.recurrenceKind = standup.lastRecurrenceKind = 1;

    Task orphan;  // done, and its category is not in the file
    orphan.id = Id(13);
    orphan.name = QStringLiteral("Orphan");
    orphan.categoryId = Id(99);
    orphan.priority = 0;
    orphan.done = true;
    orphan.status = 5;
    orphan.complete = 100;
    orphan.due = orphan.storedDue = 45402.0;
    orphan.rules = {MakeRule(0, 45402.0), MakeRule(1, 45402.0), MakeRule(2, 45402.0, 0, 1),
                    MakeRule(3, 45402.0), MakeRule(4, 45402.0), MakeRule(5, 45402.0)};
    db.tasks = {report, standup, orphan};

    AddSampleFiltersResourcesAndLayouts(db);
    db.assignments = {Assignment{Id(41), Id(31), Id(11)}, Assignment{Id(43), Id(32), Id(98)}};
    return db;
}

// Objects match key for key, arrays element for element; the expected text
// "<any-id>" stands for any item id (ids the program makes up at random).
::testing::AssertionResult Matches(const QJsonValue& expected, const QJsonValue& actual, const QString& where)
{
    if (expected.isString() && expected.toString() == QLatin1String("<any-id>")) {
        if (actual.isString() && cli_test::IdPattern().match(actual.toString()).hasMatch())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << where.toStdString() << ": expected an id";
    }
    if (expected.isObject() && actual.isObject()) {
        const QJsonObject e = expected.toObject(), a = actual.toObject();
        if (e.keys() != a.keys()) {
            return ::testing::AssertionFailure() << where.toStdString() << ": keys "
                                                 << a.keys().join(QLatin1Char(',')).toStdString() << " instead of "
                                                 << e.keys().join(QLatin1Char(',')).toStdString();
        }
        for (const QString& key : e.keys()) {
            auto result = Matches(e.value(key), a.value(key), where + QLatin1Char('.') + key);
            if (!result)
                return result;
        }
        return ::testing::AssertionSuccess();
    }
    if (expected.isArray() && actual.isArray()) {
        const QJsonArray e = expected.toArray(), a = actual.toArray();
        if (e.size() != a.size())
            return ::testing::AssertionFailure() << where.toStdString() << ": " << a.size() << " elements instead of "
                                                 << e.size();
        for (qsizetype i = 0; i < e.size(); ++i) {
            auto result = Matches(e.at(i), a.at(i), where + QStringLiteral("[%1]").arg(i));
            if (!result)
                return result;
        }
        return ::testing::AssertionSuccess();
    }
    if (expected == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << where.toStdString() << ": "
           << QJsonDocument(QJsonArray{actual}).toJson(QJsonDocument::Compact).toStdString() << " instead of "
           << QJsonDocument(QJsonArray{expected}).toJson(QJsonDocument::Compact).toStdString();
}

// The expected dumps are files under golden/, read from the source folder.
QJsonValue Golden(const char* name)
{
    QFile file(QStringLiteral(TARVO_TESTS_DIR "/app/golden/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError)
        << name << ": " << error.errorString().toStdString() << " at " << error.offset;
    return doc.object();
}

}  // namespace

TEST_F(CliTest, DumpOfOlderFormatsMatchesTheDocumentedJson)
{
    struct Case {
        int version;
        const char* golden;
    };
    const Case cases[] = {
        // Filters and presets are stored, but not yet the "hide empty" flag of
        // set conditions (false) nor the expanded states of categories.
        {19, "dump-v19.json"},
        // No recurrence rules, reminder kinds, stored due date, rich note,
        // effort, nor filters. Tasks keep the six rules of a new task (all
        // starting at TARVO_NOW, the Once rule at the due date); the rich note
        // is the plain one; the filter model is the empty one of a new kernel,
        // whose ids are random.
        {11, "dump-v11.json"},
    };
    for (const Case& c : cases) {
        const QString path = FilePath(QStringLiteral("v%1.tvdb").arg(c.version));
        const QByteArray bytes = Write(Sample(), c.version);
        ASSERT_TRUE(WriteBytes(path, bytes));
        const TRun run = Run({QStringLiteral("dump"), path});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonDocument actual = QJsonDocument::fromJson(run.out.toUtf8());
        EXPECT_TRUE(Matches(Golden(c.golden), actual.object(), QStringLiteral("v%1").arg(c.version)));
        // Read only: not upgraded, not touched.
        EXPECT_EQ(Bytes(path), bytes);
    }
}

TEST_F(CliTest, DumpWritesTheKeysInTheDocumentedOrder)
{
    const QString path = NewDatabase();
    Add(path, {QStringLiteral("--name"), QStringLiteral("Say \"hi\"\tthen\\leave")});
    const TRun run = Run({QStringLiteral("dump"), path});
    const QStringList topLevel = {QStringLiteral("format_version"), QStringLiteral("edition"),
                                  QStringLiteral("password_protected"), QStringLiteral("categories"),
                                  QStringLiteral("tasks"), QStringLiteral("filter"), QStringLiteral("resources"),
                                  QStringLiteral("assignments"), QStringLiteral("layouts")};
    qsizetype at = 0;
    for (const QString& key : topLevel) {
        const qsizetype next = run.out.indexOf(QStringLiteral("\n  \"%1\": ").arg(key));
        EXPECT_GT(next, at) << key.toStdString();
        at = next;
    }
    EXPECT_TRUE(run.out.contains(QStringLiteral("\"name\": \"Say \\\"hi\\\"\\tthen\\\\leave\"")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("}\n")));
}

TEST_F(CliTest, DumpSplitsDayCountsAsTheProgramDecodesThem)
{
    const QString path = FilePath(QStringLiteral("dates.tvdb"));
    QString id;
    MakeDatabase(path, [&](TTMFacade& k) {
        ITMTask* task = k.Tasks()->NewTask();
        task->SetName(QStringLiteral("Dates"));
        id = task->GetIdText();
        task->SetReminderTime(0.9999999999);  // rounds to the next midnight
        task->SetReminderDate(-1.25);         // before the zero day: 06:00 of the day before
        task->SetEstimatedTime(0.1);
        task->SetDateCreated(2958465.5);      // 9999-12-31 12:00
        task->SetDateOpened(1e300);           // names no day: only a damaged file holds such a value
        task->SetDateCompleted(-693593.0);    // 0001-01-01
        task->SetDateModified(45351.0);       // 29 February 2024
    });
    const QJsonObject task = TaskOf(Dump(path), id);
    EXPECT_EQ(task.value(QStringLiteral("reminder_time")).toString(), QStringLiteral("1899-12-31T00:00:00.000"));
    EXPECT_EQ(task.value(QStringLiteral("reminder_date")).toString(), QStringLiteral("1899-12-29T06:00:00.000"));
    EXPECT_EQ(task.value(QStringLiteral("estimated_time")).toDouble(), 0.1);
    EXPECT_EQ(task.value(QStringLiteral("date_created")).toString(), QStringLiteral("9999-12-31T12:00:00.000"));
    EXPECT_TRUE(task.value(QStringLiteral("date_opened")).isNull());
    EXPECT_EQ(task.value(QStringLiteral("date_completed")).toString(), QStringLiteral("0001-01-01T00:00:00.000"));
    EXPECT_EQ(task.value(QStringLiteral("date_modified")).toString(), QStringLiteral("2024-02-29T00:00:00.000"));
}
