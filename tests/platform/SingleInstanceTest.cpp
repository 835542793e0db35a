// One running copy: real processes meet through the lock and the socket, a later
// copy hands its file over and ends, a lock left by a dead copy is taken over,
// and a live holder is never robbed.
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// This is an upper bound for a slow machine. The waits end as soon as the awaited thing happens.
constexpr int kWaitMs = 15000;

// Each test has its own folder for the lock, so it cannot meet a copy of the program that is
// really running or another test's children.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString Folder() const { return m_dir.path(); }
    // Only the path is made, not a file. It serves as the identity of the installation that the
    // child claims.
    QString Program(const QString& name = QStringLiteral("bin/tarvo-desk")) const { return m_dir.filePath(name); }

    // A copy of the program: the helper claims the instance of `program`.
    std::unique_ptr<QProcess> Start(const QString& program, const QString& file = QString(),
                                    const QString& workingDir = QString())
    {
        auto child = std::make_unique<QProcess>();
        if (!workingDir.isEmpty())
            child->setWorkingDirectory(workingDir);
        // An empty file name is left out of the arguments, so the child sees a start without a
        // file and not an empty argument.
        QStringList args{Folder(), program};
        if (!file.isEmpty())
            args << file;
        child->start(QStringLiteral(SINGLE_INSTANCE_CHILD), args);
        EXPECT_TRUE(child->waitForStarted(kWaitMs));
        return child;
    }

    static QString Line(QProcess& child)
    {
        // Output can arrive in pieces, so this waits for a whole line in steps of 100 ms. If none
        // comes in time, the caller gets whatever is there and its comparison fails.
        const QDeadlineTimer deadline(kWaitMs);
        while (!child.canReadLine() && !deadline.hasExpired())
            child.waitForReadyRead(100);
        return QString::fromUtf8(child.readLine()).trimmed();
    }

    // Runs a later copy to its end while this process serves it.
    static QString RunServed(QProcess& child)
    {
        // The later copy needs an answer from this process, which is given only while events are
        // processed. Waiting for the child alone would leave it unanswered, so the loop alternates
        // 20 ms of events with 20 ms of waiting.
        const QDeadlineTimer deadline(kWaitMs);
        while (child.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            child.waitForFinished(20);
        }
        return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    }

    QTemporaryDir m_dir;
};

TEST_F(SingleInstanceTest, ALaterCopyHandsItsFileToTheRunningOneAndEnds)
{
    QDir(Folder()).mkpath(QStringLiteral("work"));
    struct Case {
        QString given;     // as typed on the later copy's command line
        QString received;  // what the running copy hears
    };
    const QString work = m_dir.filePath(QStringLiteral("work"));
    const Case cases[] = {
        {QStringLiteral("my tasks.tvdb"), work + QStringLiteral("/my tasks.tvdb")},
        {m_dir.filePath(QStringLiteral("abs.tvdb")), m_dir.filePath(QStringLiteral("abs.tvdb"))},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        // The running copy ends after it has received one request, so every case starts a new one.
        auto first = Start(Program());
        // Waiting for this line settles which copy is first. Starting both at once would leave
        // that to chance.
        ASSERT_EQ(Line(*first), QStringLiteral("first"));
        // Only the later copy runs in the work folder. A relative name must be made absolute
        // before it is handed over, because the running copy would resolve it elsewhere: "my
        // tasks.tvdb" has to arrive as work/my tasks.tvdb.
        auto second = Start(Program(), c.given, work);
        ASSERT_TRUE(second->waitForFinished(kWaitMs));
        EXPECT_EQ(second->exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(second->readAllStandardOutput()).trimmed(), QStringLiteral("gave-way"));
        // A start without a file is still passed on and arrives as a bare "file:".
        EXPECT_EQ(Line(*first), QStringLiteral("file:") + c.received);
        ASSERT_TRUE(first->waitForFinished(kWaitMs));
    }
}

TEST_F(SingleInstanceTest, TwoInstallationsRunSideBySide)
{
    auto one = Start(Program(QStringLiteral("a/tarvo-desk")));
    ASSERT_EQ(Line(*one), QStringLiteral("first"));
    // Both use the same lock folder and differ only in the program path, which must be enough to
    // keep them apart.
    auto other = Start(Program(QStringLiteral("b/tarvo-desk")));
    EXPECT_EQ(Line(*other), QStringLiteral("first"));
    // No request is sent to either copy, so they are ended by force.
    one->kill();
    other->kill();
    one->waitForFinished(kWaitMs);
    other->waitForFinished(kWaitMs);
}

TEST_F(SingleInstanceTest, TheLockOfACopyThatDiedIsTakenOver)
{
    auto dead = Start(Program());
    ASSERT_EQ(Line(*dead), QStringLiteral("first"));
    // A killed process gets no chance to remove its lock, which leaves the stale file this test
    // needs.
    dead->kill();
    ASSERT_TRUE(dead->waitForFinished(kWaitMs));

    SingleInstance instance(Program(), Folder());
    // Without this check the claim could succeed merely because no lock was left.
    ASSERT_TRUE(QFileInfo::exists(instance.LockFilePath()));
    ASSERT_EQ(instance.Claim(QString()), SingleInstance::Role::First);

    // And it serves the next copy as the dead one would have.
    QStringList heard;
    // The signal arrives while RunServed() processes events, so heard is complete once that call
    // returns.
    QObject::connect(&instance, &SingleInstance::FileRequested, [&](const QString& f) { heard << f; });
    const QString file = m_dir.filePath(QStringLiteral("next.tvdb"));
    auto next = Start(Program(), file);
    EXPECT_EQ(RunServed(*next), QStringLiteral("gave-way"));
    EXPECT_EQ(heard, QStringList{file});
}

TEST_F(SingleInstanceTest, ALiveHolderThatDoesNotAnswerIsNotRobbed)
{
    // This object is never claimed; it only tells where the lock file lies.
    SingleInstance probe(Program(), Folder());
    // The lock is held by this live process, but nothing answers requests. The later copy must
    // report "blocked" instead of taking over.
    QLockFile holder(probe.LockFilePath());
    ASSERT_TRUE(holder.tryLock(0));

    auto later = Start(Program(), m_dir.filePath(QStringLiteral("x.tvdb")));
    ASSERT_TRUE(later->waitForFinished(kWaitMs));
    EXPECT_EQ(QString::fromUtf8(later->readAllStandardOutput()).trimmed(), QStringLiteral("blocked"));
    EXPECT_TRUE(holder.isLocked());
}

}  // namespace
