// Texts for people go through the installed translator; tokens written to
// files (CSV, XML, settings) do not, so a translated program still writes
// files every other copy reads.
#include "CSVTestDatabase.h"

#include "exchange/XmlDataFile.h"
#include "kernel/TTMTaskManager.h"
#include "persistence/TMApplicationPropManager.h"
#include "recurrence/TMRecurrenceRules.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

using testing_support::Dt;

namespace {

// Translates every text it is asked for by putting a mark in front of it.
class MarkingTranslator : public QTranslator {
public:
    static constexpr const char* kMark = "[xx]";

    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        return QLatin1String(kMark) + QString::fromUtf8(sourceText);
    }
    bool isEmpty() const override { return false; }
};

// The marking translator, installed for one scope.
class TranslatorScope {
public:
    TranslatorScope() { QCoreApplication::installTranslator(&m_translator); }
    ~TranslatorScope() { QCoreApplication::removeTranslator(&m_translator); }
    TranslatorScope(const TranslatorScope&) = delete;
    TranslatorScope& operator=(const TranslatorScope&) = delete;

private:
    MarkingTranslator m_translator;
};

QString Marked(const char* text)
{
    return QLatin1String(MarkingTranslator::kMark) + QLatin1String(text);
}

QString WeeklyDescription()
{
    TTMRecurrenceRuleWeekly rule;
    rule.SetStartDate(Dt(2024, 3, 5, 14, 7, 9));
    rule.SetWeeklyKind(TTMRecurrenceRuleWeekly::WeeksOfMonth);
    rule.SetWeeksOfMonth(0);
    rule.SetWeekMonths(0);
    rule.SetWeekDays(1u << 1);  // Monday
    return rule.GetDescription();
}

// A database whose tasks use the fields with words in them: done flags,
// priorities, statuses, dates.
void Fill(csv_test::Database& db)
{
    ITMTask* report = db.Add(QStringLiteral("Write report"), db.Category(QStringLiteral("Work")));
    report->SetPriority(TaskPriority::High);
    report->SetStatus(TaskStatus::Waiting);
    report->SetDueDate(Dt(2024, 5, 20, 15, 0));
    ITMTask* done = db.Add(QStringLiteral("Water plants"));
    done->SetDone(true);
}

QByteArray XmlOf(csv_test::Database& db)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    XmlDataFile::Export(db.kernel, &buffer);
    return buffer.data();
}

QByteArray SettingsBytes(const QString& path)
{
    TTMApplicationPropManager settings;
    settings.SetSettingsFile(path);
    settings.SetSmtpHost(QStringLiteral("mail.example.org"));
    settings.SetAttachCSV(false);
    settings.SaveSettings();
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

}  // namespace

TEST(Translation, KernelQuestionsAndRuleDescriptionsAreTranslated)
{
    const QString untranslated = WeeklyDescription();
    TranslatorScope translated;

    csv_test::Database db;
    db.Add(QStringLiteral("Old task"));
    db.prompt.Answers = {false};
    EXPECT_FALSE(db.Tasks().DeleteAt(0, true));
    ASSERT_EQ(db.prompt.Questions.size(), 1);
    EXPECT_EQ(db.prompt.Questions.first(),
              Marked("Are you sure you want to delete this task?\n'%1'").arg(QStringLiteral("Old task")));

    // Every fixed word of the description is translated, day names included;
    // the date keeps its locale form.
    const QString description = WeeklyDescription();
    EXPECT_NE(description, untranslated);
    for (const char* part : {"  Weekly, ", "Every week.", "\r  Day(s) of week are ", "Monday", "\r  Start at ",
                             " and doesn't end."})
        EXPECT_TRUE(description.contains(Marked(part))) << part << " in " << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("3/5/24 2:07:09 PM"))) << description.toStdString();
}

TEST(Translation, FilesAreWrittenTheSameWhateverTheLanguage)
{
    QTemporaryDir dir;
    csv_test::Database db;
    Fill(db);
    const QByteArray csv = db.Export();
    const QByteArray xml = XmlOf(db);
    const QByteArray ini = SettingsBytes(dir.filePath(QStringLiteral("plain.ini")));

    TranslatorScope translated;
    EXPECT_EQ(db.Export(), csv);
    EXPECT_EQ(XmlOf(db), xml);
    EXPECT_EQ(SettingsBytes(dir.filePath(QStringLiteral("translated.ini"))), ini);

    // A file written under one language reads back under another.
    csv_test::Database other;
    QStringList report;
    ASSERT_TRUE(other.Import(csv, &report)) << report.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(other.Export(), csv);
}
