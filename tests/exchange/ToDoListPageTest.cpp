#include "exchange/Publisher.h"

#include "servers/PublishFakes.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace publish_test;
using testing_support::Dt;

namespace {

struct ToDoPage : ::testing::Test {
    // Declared first, so it is set up before the world and the publisher and goes away after them.
    TEditionScope crew{Edition::Crew};
    TPublishWorld world;
    TRecordingUi ui;
    // The publisher takes ownership through the unique_ptr below, and this pointer only looks at
    // the fake. It must be declared before the publisher, whose initialiser reads it, and must not
    // be deleted here.
    TFakeFtp* ftp = new TFakeFtp;
    TPublisher publisher{world.kernel, world.settings, ui, std::make_unique<TFakeSmtp>(),
                         std::unique_ptr<IFtpClient>(ftp)};
    QTemporaryDir temp;

    ToDoPage()
    {
        world.settings.SetFtpHost(QStringLiteral("ftp.example.org"));
        world.settings.SetFtpSendNotify(false);
        TPublishOptions options;
        options.TempFolder = temp.path();
        publisher.SetOptions(options);
    }
};

}  // namespace

TEST_F(ToDoPage, HoldsTheOpenTasksInOrderUnderTheEscapedNameAndIsWhatGoesOnTheServer)
{
    ITMResource* pair = world.AddResource(QStringLiteral("Ann & <Bob>"), QStringLiteral("ab@example.org"));
    const auto assign = [&](const char* name, TDateTime due, TaskPriority priority = TaskPriority::Normal) {
        ITMTask* task = world.AddTask(QString::fromLatin1(name), due, priority);
        world.Assign(task, pair);
        return task;
    };
    // Added in an order that differs from the expected one, so the page cannot simply follow
    // insertion. The due date decides first, then the priority with Low ahead of Normal, then the
    // name.
    assign("later", Dt(2024, 6, 1));
    assign("b soon", Dt(2024, 5, 20));
    assign("A soon", Dt(2024, 5, 20));
    assign("soon but low", Dt(2024, 5, 20), TaskPriority::Low);
    assign("done already", Dt(2024, 5, 1))->SetDone(true);

    const QStringList page = publisher.ToDoListPage(*pair);
    EXPECT_TRUE(ui.Infos.isEmpty());
    // The name arrives escaped in the title. The HTML renderer writes titles as given, so the
    // escaping has to happen before the page is rendered.
    EXPECT_EQ(page.mid(0, 4), QStringList({"<html>", "<head>", "<title>", "To Do List for 'Ann &amp; &lt;Bob&gt;'"}));
    QStringList taskLines;
    for (const QString& line : page) {
        // The finished task is matched as well, so it would turn up in the list below if the page
        // held it.
        if (line.contains(QLatin1String("soon")) || line.contains(QLatin1String("later")) ||
            line.contains(QLatin1String("done already")))
            taskLines.append(line);
    }
    EXPECT_EQ(taskLines, QStringList({"soon but low", "A soon", "b soon", "later"}));

    publisher.PutToDoListOnFtp({pair});
    // The fake's files may be read only after the transfer has ended.
    ASSERT_TRUE(AwaitIdle(publisher));
    ASSERT_EQ(ftp->Files.size(), 1u);
    EXPECT_EQ(ftp->Files[0].content, TPublisher::PageBytes(page));
}

TEST_F(ToDoPage, ResourceWithoutOpenTasksGetsNoPageAndTheUserIsTold)
{
    ITMResource* idle = world.AddResource(QStringLiteral("Idle"), QStringLiteral("idle@example.org"));
    world.AddResource(QStringLiteral("Unassigned"), QStringLiteral("u@example.org"));
    ITMTask* done = world.AddTask(QStringLiteral("done"), Dt(2024, 5, 1));
    done->SetDone(true);
    world.Assign(done, idle);

    EXPECT_TRUE(publisher.ToDoListPage(*idle).isEmpty());
    EXPECT_EQ(ui.Infos, QStringList({"No data to send for resource 'Idle',all task have been completed."}));
}

TEST(ToDoPageBytes, AreUtf8WithAByteOrderMarkAndEveryLineEndedByCrLf)
{
    struct Case {
        QStringList lines;
        QByteArray bytes;
    };
    // The byte order mark is there even without lines, and an empty line still gets its CR LF. The
    // last literal is split before the "e" because a hex escape would otherwise take that letter
    // as another digit.
    const Case cases[] = {
        {{}, "\xEF\xBB\xBF"},
        {{QString()}, "\xEF\xBB\xBF\r\n"},
        {{QStringLiteral("<p>"), QStringLiteral("Grüße")}, "\xEF\xBB\xBF<p>\r\nGr\xC3\xBC\xC3\x9F" "e\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TPublisher::PageBytes(c.lines), c.bytes) << c.lines.join(QLatin1Char('|')).toStdString();
}
