/*
 * Checks how the publisher turns tasks and resources into mails, pages and uploads, using fake
 * SMTP and FTP clients that record what they were asked to send. The fixture fills a small world
 * of settings, tasks and resources, hands the fakes to the publisher and keeps pointers to them
 * for reading their logs. Publishing goes on after the call that started it returns, so a test
 * waits with AwaitIdle before it looks at mails, files or messages. Names, links, placeholders and
 * client settings are computed directly by the publisher and are checked without waiting.
 */
#include "exchange/Publisher.h"

#include "kernel/ITMCategory.h"
#include "servers/PublishFakes.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace publish_test;
using testing_support::Dt;

namespace {

// A publisher over fake clients, in the Crew edition unless a test says otherwise.
struct Publishing : ::testing::Test {
    TEditionScope crew{Edition::Crew};
    TPublishWorld world;
    TRecordingUi ui;
    // The publisher takes ownership of both fakes through the unique_ptrs below. These plain
    // pointers are for looking only: they must not be deleted here and are valid just as long as
    // the publisher lives. They stand above it because its initializer uses them.
    TFakeSmtp* smtp = new TFakeSmtp;
    TFakeFtp* ftp = new TFakeFtp;
    TGate gate;  // holds a transfer while the test acts; opened before the publisher waits for it
    TPublisher publisher{world.kernel, world.settings, ui, std::unique_ptr<ISmtpClient>(smtp),
                         std::unique_ptr<IFtpClient>(ftp)};
    QTemporaryDir temp;
    std::vector<std::vector<QString>> csvCalls;  // task names per attachment written
    QStringList csvPaths;

    Publishing()
    {
        world.settings.SetSmtpHost(QStringLiteral("mail.example.org"));
        world.settings.SetSmtpSenderEMail(QStringLiteral("desk@example.org"));
        world.settings.SetFtpHost(QStringLiteral("ftp.example.org"));
        // Attachments and link mails start switched off, so a mail has a single part and an upload
        // sends no mail unless a test turns them on.
        world.settings.SetAttachCSV(false);
        world.settings.SetFtpSendNotify(false);
        TPublishOptions options;
        options.TempFolder = temp.path();
        publisher.SetOptions(options);
        // Stands in for the real CSV export. It records the task names in the order given and
        // creates a real file, so that a test can tell whether the publisher removes it
        // afterwards.
        publisher.SetCsvWriter([this](const std::vector<ITMTask*>& tasks, const QString& path) {
            std::vector<QString> names;
            for (const ITMTask* task : tasks)
                names.push_back(task->GetName());
            csvCalls.push_back(names);
            csvPaths.append(path);
            QFile file(path);
            // The text is five bytes long, four for the quoted id and one for the carriage return,
            // so a short write counts as failure just as a failed open does.
            return file.open(QIODevice::WriteOnly) && file.write("\"id\"\r") == 5;
        });
    }

    // TearDown also runs when an ASSERT has ended the test body early, and it runs before the
    // members are destroyed. A transfer still held at the gate can therefore finish before the
    // publisher is torn down.
    void TearDown() override { gate.Open(); }

    // Each of the two gets an open task, since a resource without one would be skipped. They have
    // no file name of their own, so their pages are Ann.html and Bob.html.
    std::pair<ITMResource*, ITMResource*> AnnAndBobWithATaskEach()
    {
        ITMResource* ann = world.AddResource(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        ITMResource* bob = world.AddResource(QStringLiteral("Bob"), QStringLiteral("bob@example.org"));
        world.Assign(world.AddTask(QStringLiteral("a")), ann);
        world.Assign(world.AddTask(QStringLiteral("b")), bob);
        return {ann, bob};
    }

    // Gives the whole message, headers included, which is why tests can look for Content-Type
    // lines in it.
    static QString Body(const TFakeSmtp::Sent& sent) { return QString::fromUtf8(sent.mail.Data); }
    QStringList Subjects() const
    {
        QStringList subjects;
        for (const auto& sent : smtp->Mails)
            subjects.append(sent.subject);
        return subjects;
    }
};

}  // namespace

// Tasks are shared on purpose: soon belongs to Ann and Cid, and the finished one to Ann and Bob.
// Ann's mail has to leave the finished task out, while Bob, who has nothing else, gets no mail and
// is named to the user.
TEST_F(Publishing, AToDoListGoesToEachResourceWithOpenTasksAndTheOthersAreNamed)
{
    ITMResource* ann = world.AddResource(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
    ITMResource* bob = world.AddResource(QStringLiteral("Bob"), QStringLiteral("bob@example.org"));
    ITMResource* cid = world.AddResource(QStringLiteral("Cid"), QStringLiteral("cid@example.org"));
    ITMTask* later = world.AddTask(QStringLiteral("later"), Dt(2024, 6, 1));
    ITMTask* soon = world.AddTask(QStringLiteral("soon"), Dt(2024, 5, 20));
    ITMTask* done = world.AddTask(QStringLiteral("done already"), Dt(2024, 5, 1));
    done->SetDone(true);
    world.Assign(later, ann);
    world.Assign(soon, ann);
    world.Assign(done, ann);
    world.Assign(done, bob);
    world.Assign(soon, cid);

    publisher.SendToDoListByMail({ann, bob, cid});
    ASSERT_TRUE(AwaitIdle(publisher));
    EXPECT_EQ(ui.Infos, QStringList({"No data to send for resource 'Bob',all task have been completed."}));
    // Both mails share one connection and go out last resource first, so Ann's is Mails[1].
    EXPECT_EQ(smtp->Log, QStringList({"connect", "send To Do List for 'Cid'", "send To Do List for 'Ann'", "disconnect"}));
    ASSERT_EQ(smtp->Mails.size(), 2u);
    const QString annMail = Body(smtp->Mails[1]);
    EXPECT_EQ(smtp->Mails[1].mail.Recipients, QStringList({"ann@example.org"}));
    EXPECT_TRUE(annMail.contains(QLatin1String("Content-Type: text/html; charset=utf-8")));
    EXPECT_TRUE(annMail.contains(QLatin1String("<h3>To Do List for 'Ann'</h3>")));
    // indexOf gives -1 for missing text, which would satisfy the comparison on the next line. This
    // check rules that out first.
    ASSERT_GT(annMail.indexOf(QLatin1String("\r\nsoon\r\n")), 0);
    EXPECT_LT(annMail.indexOf(QLatin1String("\r\nsoon\r\n")), annMail.indexOf(QLatin1String("\r\nlater\r\n")));
    EXPECT_FALSE(annMail.contains(QLatin1String("done already")));
    EXPECT_FALSE(annMail.contains(QLatin1String("multipart")));
    EXPECT_TRUE(csvCalls.empty());
}

TEST_F(Publishing, WithAttachCsvEachMailCarriesItsTasksAsATemporaryCsvFileRemovedAfterSending)
{
    world.settings.SetAttachCSV(true);
    ITMResource* ann = world.AddResource(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
    // With equal due dates the order depends on priority and then name. The tasks are added as b,
    // A, urgent, low and must come out as low, A, b, urgent: lowest priority first, and the two
    // High ones by name.
    world.Assign(world.AddTask(QStringLiteral("b task"), Dt(2024, 6, 1), TaskPriority::High), ann);
    world.Assign(world.AddTask(QStringLiteral("A task"), Dt(2024, 6, 1), TaskPriority::High), ann);
    world.Assign(world.AddTask(QStringLiteral("urgent"), Dt(2024, 6, 1), TaskPriority::Urgent), ann);
    world.Assign(world.AddTask(QStringLiteral("low"), Dt(2024, 6, 1), TaskPriority::Low), ann);

    publisher.SendToDoListByMail({ann});
    ASSERT_TRUE(AwaitIdle(publisher));
    ASSERT_EQ(csvCalls.size(), 1u);
    EXPECT_EQ(csvCalls[0], std::vector<QString>({"low", "A task", "b task", "urgent"}));
    EXPECT_TRUE(csvPaths[0].startsWith(temp.path() + QLatin1Char('/')));
    EXPECT_TRUE(csvPaths[0].endsWith(QLatin1String(".csv")));
    // The stub did create this file, so its absence now means that the publisher deleted it.
    EXPECT_FALSE(QFile::exists(csvPaths[0]));
    ASSERT_EQ(smtp->Mails.size(), 1u);
    EXPECT_TRUE(Body(smtp->Mails[0]).contains(QLatin1String("multipart/mixed")));
    EXPECT_TRUE(Body(smtp->Mails[0]).contains(QLatin1String("Content-Disposition: attachment")));
}

TEST_F(Publishing, AnAttachmentThatCannotBeWrittenIsReportedAndTheMailGoesWithoutIt)
{
    world.settings.SetAttachCSV(true);
    // A writer that always fails. The outcome must be a warning and a mail with a single part,
    // since losing the attachment is no reason to withhold the list.
    publisher.SetCsvWriter([](const std::vector<ITMTask*>&, const QString&) { return false; });
    ITMResource* ann = world.AddResource(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
    world.Assign(world.AddTask(QStringLiteral("task")), ann);
    publisher.SendToDoListByMail({ann});
    ASSERT_TRUE(AwaitIdle(publisher));
    EXPECT_EQ(ui.Warnings.size(), 1);
    ASSERT_EQ(smtp->Mails.size(), 1u);
    EXPECT_FALSE(Body(smtp->Mails[0]).contains(QLatin1String("multipart")));
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
}

// The subject is a plain header, where entities would be shown literally, while the page is HTML,
// where unescaped names would be read as tags. The check for the th cell shows that the page's own
// markup is left alone.
TEST_F(Publishing, AResourceNameIsMarkupSafeInThePageButPlainInTheSubject)
{
    ITMResource* team = world.AddResource(QStringLiteral("R&D <Team>"), QStringLiteral("rd@example.org"));
    world.Assign(world.AddTask(QStringLiteral("<b>bold</b>")), team);
    world.Assign(world.AddTask(QStringLiteral("second")), team);
    publisher.SendToDoListByMail({team});
    ASSERT_TRUE(AwaitIdle(publisher));
    ASSERT_EQ(smtp->Mails.size(), 1u);
    EXPECT_EQ(smtp->Mails[0].subject, QStringLiteral("To Do List for 'R&D <Team>'"));
    const QString mail = Body(smtp->Mails[0]);
    EXPECT_TRUE(mail.contains(QLatin1String("<h3>To Do List for 'R&amp;D &lt;Team&gt;'</h3>")));
    EXPECT_TRUE(mail.contains(QLatin1String("&lt;b&gt;bold&lt;/b&gt;")));
    EXPECT_TRUE(mail.contains(QLatin1String("<th>\r\nName\r\n</th>")));
}

TEST_F(Publishing, SelectedTasksGoToEachAssignedResourceWithATemplateSubject)
{
    // The first template serves a selection of one task, the second a selection of several. They
    // differ in the count at the end, so the subject shows which one was used.
    world.settings.SetEMailSubjectTask(QStringLiteral("%TaskName% Due:%TaskDueDate%"));
    world.settings.SetEMailSubjectTaskList(QStringLiteral("%TaskName% Due:%TaskDueDate% (%TaskCount%)"));
    ITMResource* ann = world.AddResource(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
    ITMResource* bob = world.AddResource(QStringLiteral("Bob"), QStringLiteral("bob@example.org"));
    ITMResource* cid = world.AddResource(QStringLiteral("Cid"), QStringLiteral("cid@example.org"));
    ITMTask* roof = world.AddTask(QStringLiteral("Fix roof"), Dt(2024, 3, 5, 14, 7, 9));
    ITMTask* fence = world.AddTask(QStringLiteral("Paint fence"), Dt(2024, 4, 1));
    ITMTask* shed = world.AddTask(QStringLiteral("Clean shed"), Dt(2024, 4, 2));
    // Assigned to Cid and Ann but never selected. Cid must therefore get no mail, and Ann's mail
    // must not mention it.
    ITMTask* other = world.AddTask(QStringLiteral("Not selected"), Dt(2024, 4, 3));
    // Unlike a to-do list, a selection is sent with its finished tasks, so fence has to reach Ann.
    fence->SetDone(true);
    world.Assign(roof, ann);
    world.Assign(roof, bob);
    world.Assign(fence, ann);
    world.Assign(shed, bob);
    world.Assign(other, cid);
    world.Assign(other, ann);

    publisher.SendTasksToAssignedResources({roof});
    ASSERT_TRUE(AwaitIdle(publisher));
    ASSERT_EQ(smtp->Mails.size(), 2u);
    EXPECT_EQ(Subjects(), QStringList({"Fix roof Due:3/5/24", "Fix roof Due:3/5/24"}));
    EXPECT_TRUE(Body(smtp->Mails[0]).contains(QLatin1String("<h3>Tasks Info</h3>")));
    EXPECT_TRUE(Body(smtp->Mails[0]).contains(QLatin1String("<table border=\"0\"")));

    // Cleared so that the checks below see the second sending alone.
    smtp->Mails.clear();
    publisher.SendTasksToAssignedResources({roof, fence, shed});
    ASSERT_TRUE(AwaitIdle(publisher));
    // With three tasks selected, the name and date placeholders have no single task to stand for
    // and stay as typed. The count is that of the whole selection: both subjects say 3, although
    // Ann is sent two tasks (roof and fence) and Bob two (roof and shed).
    EXPECT_EQ(Subjects(), QStringList({"%TaskName% Due:%TaskDueDate% (3)", "%TaskName% Due:%TaskDueDate% (3)"}));
    ASSERT_EQ(smtp->Mails.size(), 2u);
    QStringList recipients;
    for (const auto& sent : smtp->Mails) {
        recipients += sent.mail.Recipients;
        EXPECT_FALSE(Body(sent).contains(QLatin1String("Not selected")));
    }
    // Sorted, so that the check does not depend on who was mailed first. For the same reason Ann's
    // mail is picked by its recipient below.
    recipients.sort();
    EXPECT_EQ(recipients, QStringList({"ann@example.org", "bob@example.org"}));
    const QString annMail = Body(smtp->Mails[0].mail.Recipients[0] == QLatin1String("ann@example.org") ? smtp->Mails[0]
                                                                                                           : smtp->Mails[1]);
    EXPECT_TRUE(annMail.contains(QLatin1String("Paint fence"))) << "done tasks are sent too";
    EXPECT_TRUE(annMail.contains(QLatin1String("Fix roof")));
    EXPECT_FALSE(annMail.contains(QLatin1String("Clean shed")));
}

TEST_F(Publishing, PlaceholdersAreFilledLeftToRightOnceAndOnlyForASingleTask)
{
    ITMCategory* category = world.kernel.CategoryManager()->Root()->Child(0);
    category->SetName(QStringLiteral("Work"));
    // The task's name looks like a placeholder itself. If inserted text were scanned again, the
    // name would turn into Report 1 in the first case below.
    ITMTask* task = world.AddTask(QStringLiteral("Report %TaskCount%"), Dt(2024, 3, 5, 14, 7, 9), TaskPriority::High);
    task->SetCategory(category);
    task->SetStatus(TaskStatus::Waiting);
    task->SetComplete(30);
    world.Assign(task, world.AddResource(QStringLiteral("Ann"), QString()));
    world.Assign(task, world.AddResource(QStringLiteral("Bob"), QString()));
    ITMTask* second = world.AddTask(QStringLiteral("second"));
    const std::vector<ITMTask*> one = {task};
    const std::vector<ITMTask*> two = {task, second};

    // A null task or list means that the caller passes none. A task fills the task placeholders, a
    // list fills the count, and a list of exactly one task also serves as the task.
    struct Case {
        const char* text;
        const ITMTask* task;
        const std::vector<ITMTask*>* list;
        QString expected;
    };
    // In the first case the name is inserted with its own %TaskCount% untouched, while the one
    // typed in the template becomes 1. Near the end, a name in the wrong case, one with no closing
    // percent sign, an unknown one and a lone percent sign all stay as they are. In the last case
    // the outer percent signs are kept around the filled name.
    const Case cases[] = {
        {"%TaskName%|%TaskCount%", nullptr, &one, QStringLiteral("Report %TaskCount%|1")},
        {"%TaskName%|%TaskCount%", nullptr, &two, QStringLiteral("%TaskName%|2")},
        {"%TaskName%|%TaskCount%", task, nullptr, QStringLiteral("Report %TaskCount%|%TaskCount%")},
        {"%TaskName%|%TaskCount%", nullptr, nullptr, QStringLiteral("%TaskName%|%TaskCount%")},
        {"%TaskPriority% %TaskStatus% %TaskComplete% %CategoryName% %TaskDone%", task, nullptr,
         QStringLiteral("High Waiting 30 % Work Uncomplete")},
        {"%TaskDueDate%/%TaskDueDateTime%/%TaskDaysLeft%", task, nullptr,
         QStringLiteral("3/5/24/3/5/24 2:07:09 PM/") + task->DaysLeftText()},
        {"%TaskAssignments%", task, nullptr, QStringLiteral("Ann, Bob")},
        {"%TaskEstimatedTime%|%TaskActualTime%|%TaskTimeLeft%|%TaskReminderTime%", task, nullptr,
         task->EstimatedTimeText() + '|' + task->ActualTimeText() + '|' + task->TimeLeftText() + '|' +
             task->ReminderTimeText()},
        {"%TaskDateCreated%|%TaskDateOpened%|%TaskDateCompleted%|%TaskDateModified%", task, nullptr,
         task->DateCreatedText() + '|' + task->DateOpenedText() + '|' + task->DateCompletedText() + '|' +
             task->DateModifiedText()},
        {"%taskname% %TaskName %Other% 100%", task, &one, QStringLiteral("%taskname% %TaskName %Other% 100%")},
        {"%%TaskName%%", task, nullptr, QStringLiteral("%Report %TaskCount%%")},
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.text);
        publisher.FillPlaceholders(text, c.task, c.list);
        EXPECT_EQ(text, c.expected) << c.text;
    }
    // Estimated and Actual Time follow the settings' form, as the to-do page does.
    task->SetEstimatedTime(1.5);
    // Both times are in days: 1.5 is 36 hours and 0.125 is 3 hours.
    task->SetActualTime(0.125);
    // Form 0 leaves out a zero day count, and the text then starts with a space. Form 1 puts
    // everything in hours, so 1.5 days reads 36h 0m. Form 2 drops the minutes and keeps the zero
    // days.
    const struct {
        int roundEA;
        QString expected;
    } forms[] = {
        {0, QStringLiteral("1d 12h 0m| 3h 0m")},
        {1, QStringLiteral("36h 0m|3h 0m")},
        {2, QStringLiteral("1d 12h|0d 3h")},
    };
    for (const auto& form : forms) {
        // Changed while the publisher exists, so this also shows that the form is looked up at
        // each call.
        world.settings.SetRoundEA(form.roundEA);
        QString effort = QStringLiteral("%TaskEstimatedTime%|%TaskActualTime%");
        publisher.FillPlaceholders(effort, task, nullptr);
        EXPECT_EQ(effort, form.expected) << "RoundEA=" << form.roundEA;
    }
    task->SetDone(true);
    QString done = QStringLiteral("%TaskDone%");
    publisher.FillPlaceholders(done, task, nullptr);
    EXPECT_EQ(done, QStringLiteral("Complete"));
}

TEST_F(Publishing, PagesGoToTheServerUnderTheirRemoteNamesAndEachResourceIsSentItsLink)
{
    world.settings.SetFtpSendNotify(true);
    // No slash at the end here, so the publisher has to add one when it builds the link.
    world.settings.SetFtpHttpAddress(QStringLiteral("http://intra.example.org/todo"));
    ITMResource* ann = world.AddResource(QStringLiteral("Ann"), QStringLiteral("ann@example.org"), QStringLiteral("ann-page"));
    ITMResource* smith = world.AddResource(QStringLiteral("Smith, J. (QA)"), QStringLiteral("smith@example.org"));
    // Idle has no task at all and is treated like someone whose tasks are all done: a notice, no
    // page and no mail.
    ITMResource* idle = world.AddResource(QStringLiteral("Idle"), QStringLiteral("idle@example.org"));
    world.Assign(world.AddTask(QStringLiteral("Grüße <schreiben>")), ann);
    world.Assign(world.AddTask(QStringLiteral("Review")), smith);

    publisher.PutToDoListOnFtp({ann, idle, smith});
    ASSERT_TRUE(AwaitIdle(publisher));
    EXPECT_EQ(ui.Infos, QStringList({"No data to send for resource 'Idle',all task have been completed."}));
    // Pages go up in list order, whereas the mails that follow are sent in reverse. Both uploads
    // share one connection.
    EXPECT_EQ(ftp->Log, QStringList({"connect", "upload ann-page.html", "upload Smith__J___QA_.html", "disconnect"}));
    ASSERT_EQ(ftp->Files.size(), 2u);
    const QByteArray page = ftp->Files[0].content;
    // The page starts with the UTF-8 byte order mark, so a browser reads the umlauts correctly
    // even if the web server names no character set. The text after it is encoded to match.
    EXPECT_TRUE(page.startsWith("\xEF\xBB\xBF<html>\r\n<head>\r\n<title>\r\nTo Do List for 'Ann'\r\n")) << page.constData();
    EXPECT_TRUE(page.contains(QStringLiteral("Grüße &lt;schreiben&gt;").toUtf8()));
    EXPECT_TRUE(page.endsWith("</body></html>\r\n"));
    EXPECT_TRUE(QDir(temp.path()).isEmpty()) << "uploaded pages are removed";

    ASSERT_EQ(smtp->Mails.size(), 2u);
    EXPECT_EQ(Subjects(), QStringList({"To Do List for 'Smith, J. (QA)' has been updated",
                                       "To Do List for 'Ann' has been updated"}));
    const QString annMail = Body(smtp->Mails[1]);
    EXPECT_TRUE(annMail.contains(QLatin1String("Content-Type: text/plain; charset=utf-8")));
    // The blank line in front is the end of the headers, so this checks the complete body and not
    // just its last lines.
    EXPECT_TRUE(annMail.endsWith(QLatin1String(
        "\r\n\r\nClick to link below for view your new to do list:\r\nhttp://intra.example.org/todo/ann-page.html\r\n")));
}

TEST_F(Publishing, NobodyIsToldOfAnUpdateWhosePageIsStillWaitingForUpload)
{
    world.settings.SetFtpSendNotify(true);
    const auto [ann, bob] = AnnAndBobWithATaskEach();
    // The fake refuses this one page. Ann's goes through and her mail is sent, while Bob's stays
    // queued and he hears nothing, as his link would lead to an old page or none.
    ftp->FailOnName = QStringLiteral("Bob.html");

    publisher.PutToDoListOnFtp({ann, bob});
    ASSERT_TRUE(AwaitIdle(publisher));
    EXPECT_EQ(ui.Errors, QStringList({"Error|550 Refused."}));
    EXPECT_EQ(Subjects(), QStringList({"To Do List for 'Ann' has been updated"}));
    // Asserted because reading item 0 below needs an entry in the queue.
    ASSERT_EQ(publisher.Uploads().Queue().Count(), 1);
    EXPECT_EQ(publisher.Uploads().Queue().Item(0).RemoteName, QStringLiteral("Bob.html"));

    // Without notification nothing is mailed at all.
    world.settings.SetFtpSendNotify(false);
    ftp->FailOnName.clear();
    smtp->Mails.clear();
    // Only Ann is asked for, yet Bob's page left over from the failed run goes up too, ahead of
    // hers.
    publisher.PutToDoListOnFtp({ann});
    ASSERT_TRUE(AwaitIdle(publisher));
    EXPECT_TRUE(smtp->Mails.empty());
    // The log runs on from the first attempt, so only its last four entries belong to this one.
    EXPECT_EQ(ftp->Log.mid(ftp->Log.size() - 4),
              QStringList({"connect", "upload Bob.html", "upload Ann.html", "disconnect"}));
}

TEST_F(Publishing, CancelStopsTheUploadUnderWayKeepsItsPagesAndMailsNoLink)
{
    world.settings.SetFtpSendNotify(true);
    const auto [ann, bob] = AnnAndBobWithATaskEach();
    // Runs inside the upload and holds it there. The test thread goes on meanwhile, so the cancel
    // is certain to meet a transfer under way.
    ftp->DuringUpload = [this] { gate.Pass(); };

    publisher.PutToDoListOnFtp({ann, bob});
    // Waiting for the arrival matters: a cancel given earlier might find no upload started, and
    // the test would check something else.
    ASSERT_TRUE(gate.AwaitArrival());
    EXPECT_TRUE(publisher.Busy()) << "the operation returned while its upload goes on";
    // Cancel comes before the gate is opened. The other way round, the upload could finish first
    // and there would be nothing left to stop.
    publisher.Cancel();
    gate.Open();
    ASSERT_TRUE(AwaitIdle(publisher));
    EXPECT_TRUE(smtp->Log.isEmpty()) << smtp->Log.join(QLatin1Char(',')).toStdString();
    // Both the page being sent and the one not yet begun stay queued, so a later run can send
    // them.
    EXPECT_EQ(publisher.Uploads().Queue().Count(), 2);
    EXPECT_TRUE(ui.Errors.isEmpty());
    // The upload ran on another thread, but whatever it reports has to reach the user interface on
    // that interface's own thread.
    EXPECT_EQ(ui.ForeignThreadCalls, 0);
}

TEST(PublishNames, TheRemoteNameIsTheFileNameOrTheCleanedResourceNameWithHtmlAppended)
{
    TPublishWorld world;
    const struct {
        const char* name;
        const char* fileName;
        // A resource name is cleaned strictly: full stops, spaces and brackets all become
        // underscores. A file name chosen for the resource keeps its full stops and spaces and
        // loses only what could do harm: slashes, which would lead to another folder, and line
        // breaks, since an FTP command ends at one.
        const char* remote;
    } cases[] = {
        {"Smith, J. (QA)", "", "Smith__J___QA_.html"},
        {"a<b>\\c/d", "", "a_b__c_d.html"},
        {"Ann", "ann-list", "ann-list.html"},
        {"Ann", "page.v2", "page.v2.html"},
        {"Ann", "../up/down\\x", ".._up_down_x.html"},
        {"Ann", "a\r\nDELE b", "a__DELE b.html"},
    };
    for (const auto& c : cases) {
        ITMResource* resource = world.AddResource(QString::fromUtf8(c.name), QString(), QString::fromUtf8(c.fileName));
        EXPECT_EQ(TPublisher::RemoteName(*resource), QString::fromUtf8(c.remote)) << c.name << " " << c.fileName;
    }
}

TEST(PublishNames, TheLinkHasExactlyOneSlashBeforeTheRemoteName)
{
    const struct {
        const char* address;
        const char* remote;
        const char* link;
    } cases[] = {
        {"http://intra/todo", "Ann.html", "http://intra/todo/Ann.html"},
        {"http://intra/todo/", "Ann.html", "http://intra/todo/Ann.html"},
        {"", "Ann.html", "Ann.html"},
        {"http://intra", "Ann Lee#2.html", "http://intra/Ann%20Lee%232.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TPublisher::PageLink(QString::fromUtf8(c.address), QString::fromUtf8(c.remote)),
                  QString::fromUtf8(c.link));
}

TEST_F(Publishing, OutsideTheCrewEditionOnlyReminderMailIsSent)
{
    TEditionScope desk(Edition::Desk);
    ITMResource* ann = world.AddResource(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
    ITMTask* task = world.AddTask(QStringLiteral("Dentist"));
    world.Assign(task, ann);
    publisher.SendToDoListByMail({ann});
    // Each call is waited for on its own, so that any work it did start would be in the logs by
    // the time they are checked.
    ASSERT_TRUE(AwaitIdle(publisher));
    publisher.PutToDoListOnFtp({ann});
    ASSERT_TRUE(AwaitIdle(publisher));
    publisher.SendTasksToAssignedResources({task});
    ASSERT_TRUE(AwaitIdle(publisher));
    EXPECT_TRUE(smtp->Log.isEmpty());
    EXPECT_TRUE(ftp->Log.isEmpty());
    EXPECT_TRUE(ui.Infos.isEmpty());

    // Addresses may be separated by a semicolon as well as by a comma. Each becomes a recipient of
    // its own.
    task->SetReminderEMail(QStringLiteral("ann@example.org; bob@example.org"));
    task->SetNotePlainText({QStringLiteral("Bring the card"), QStringLiteral("Room 4")});
    publisher.QueueReminderMail(*task);
    // A task without a reminder address is passed over silently, so the count stays at 1.
    publisher.QueueReminderMail(*world.AddTask(QStringLiteral("no address")));
    EXPECT_EQ(publisher.Mails().Count(), 1);
    publisher.RemindersChecked();
    ASSERT_TRUE(AwaitIdle(publisher));
    ASSERT_EQ(smtp->Mails.size(), 1u);
    EXPECT_EQ(smtp->Mails[0].subject, QStringLiteral("Task 'Dentist' coming soon"));
    EXPECT_EQ(smtp->Mails[0].mail.Recipients, QStringList({"ann@example.org", "bob@example.org"}));
    EXPECT_TRUE(Body(smtp->Mails[0]).endsWith(QLatin1String("\r\n\r\nBring the card\r\nRoom 4\r\n")));
    EXPECT_TRUE(Body(smtp->Mails[0]).contains(QLatin1String("Content-Type: text/plain")));
}

// The settings are changed after the publisher was built and still show up, because they are read
// whenever they are asked for. Type 1 switches the login on and type 0 switches it off, even
// though user and password are still filled in.
TEST_F(Publishing, TheClientsGetTheSettingsOfTheOptionsDialog)
{
    world.settings.SetSmtpPort(2525);
    world.settings.SetSmtpType(1);
    world.settings.SetSmtpUser(QStringLiteral("ann"));
    world.settings.SetSmtpPassword(QStringLiteral("s3cret"));
    EXPECT_TRUE(publisher.SmtpSettings().Authenticate);
    EXPECT_EQ(publisher.SmtpSettings().Port, 2525);
    world.settings.SetSmtpType(0);
    EXPECT_FALSE(publisher.SmtpSettings().Authenticate);

    world.settings.SetFtpProxyHost(QStringLiteral("proxy.example.org"));
    world.settings.SetFtpProxyPort(3128);
    world.settings.SetFtpProxyType(3);
    // The proxy's host, port and type are already set here, but the host is handed on empty until
    // the switch is turned on.
    EXPECT_TRUE(publisher.FtpSettings().Proxy.Host.isEmpty()) << "a proxy is used only when switched on";
    world.settings.SetFtpProxyUsing(true);
    EXPECT_EQ(publisher.FtpSettings().Proxy.Host, QStringLiteral("proxy.example.org"));
    EXPECT_EQ(publisher.FtpSettings().Proxy.Type, 3);
}
