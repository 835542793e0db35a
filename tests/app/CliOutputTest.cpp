// What the tool writes to standard output when it cannot be written (a full
// device, a reader that went away), and how its table looks when one value is
// very long, when the text is East Asian and when it goes to a terminal.
#include "CliTestSupport.h"

#include "exchange/DisplayWidth.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "support/FullDisk.h"

#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

using cli_test::CliTest;
using cli_test::TRun;

namespace {

// The table as it was before the short id column, whose ids differ each run.
const QString kNoIdColumns = QStringLiteral("done,name,priority,due,status,complete,category");

const QString kShell = QStringLiteral("sh");

void AddTasks(TTMFacade& kernel, const QStringList& names, const QString& categoryName)
{
    ITMCategory* category = kernel.CategoryManager()->Root()->Child(0);
    category->SetName(categoryName);
    for (const QString& name : names) {
        ITMTask* task = kernel.Tasks()->NewTask();
        task->SetName(name);
        task->SetCategory(category);
    }
}

QStringList Lines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A pseudo-terminal of a given width (0: a terminal that does not know it), in
// raw mode so that lines arrive as written.
class Terminal {
public:
    explicit Terminal(unsigned short columns)
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        m_path = QString::fromLocal8Bit(ptsname(m_master));
        // Held open until the tool has finished, so that the terminal keeps
        // its settings between our set-up and the tool's opening it.
        m_slave = open(ptsname(m_master), O_RDWR | O_NOCTTY);
        termios mode{};
        if (m_slave < 0 || tcgetattr(m_slave, &mode) != 0)
            return;
        cfmakeraw(&mode);
        winsize size{};
        size.ws_col = columns;
        m_ready = tcsetattr(m_slave, TCSANOW, &mode) == 0 && ioctl(m_master, TIOCSWINSZ, &size) == 0;
    }
    ~Terminal()
    {
        if (m_slave >= 0)
            close(m_slave);
        if (m_master >= 0)
            close(m_master);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool Ready() const { return m_ready; }
    const QString& Path() const { return m_path; }

    // Everything written to the terminal; call once the writer has ended.
    QString Screen()
    {
        close(m_slave);
        m_slave = -1;
        QByteArray bytes;
        char block[4096];
        ssize_t got = 0;
        // Once no one holds the terminal, reading drains it and then fails.
        while ((got = read(m_master, block, sizeof block)) > 0 || (got < 0 && errno == EINTR)) {
            if (got > 0)
                bytes.append(block, got);
        }
        return QString::fromUtf8(bytes);
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    bool m_ready = false;
};

class CliOutputTest : public CliTest {
protected:
    // The tool with its standard output sent to a file, a device or a
    // terminal, or closed ("-"); COLUMNS set when `columns` is given, else unset.
    TRun RunWritingTo(const QString& target, const QStringList& args, const QString& columns = QString())
    {
        const QString script = QStringLiteral(
            "out=$1 columns=$2; shift 2\n"
            "if [ -n \"$columns\" ]; then export COLUMNS=\"$columns\"; else unset COLUMNS; fi\n"
            "if [ \"$out\" = - ]; then exec \"$@\" >&-; fi\n"
            "exec \"$@\" >\"$out\"\n");
        return RunProgram(kShell, QStringList{QStringLiteral("-c"), script, kShell, target, columns,
                                             QStringLiteral(TARVO_CLI)} +
                                     args);
    }

    // The tool's output read by `head -n 1`, which leaves after the first line.
    // The first line lands in `firstLine`; the exit code is the tool's.
    TRun RunIntoHead(const QStringList& args, bool pipeSignalIgnored, const QString& firstLine)
    {
        const QString status = FilePath(QStringLiteral("status.txt"));
        QFile::remove(status);
        const QString script = (pipeSignalIgnored ? QStringLiteral("trap '' PIPE\n") : QString()) +
                               QStringLiteral("out=$1 status=$2; shift 2\n"
                                              "{ \"$@\"; echo $? >\"$status\"; } | head -n 1 >\"$out\"\n");
        TRun run = RunProgram(kShell, QStringList{QStringLiteral("-c"), script, kShell, firstLine, status,
                                                  QStringLiteral(TARVO_CLI)} +
                                          args);
        bool ok = false;
        run.exitCode = Bytes(status).trimmed().toInt(&ok);
        EXPECT_TRUE(ok) << "no exit code in " << status.toStdString();
        return run;
    }

    // Two thousand short tasks and one with a name of 100,000 characters.
    QString LargeDatabase()
    {
        const QString path = FilePath(QStringLiteral("large.tvdb"));
        QStringList names;
        for (int i = 0; i < 2000; ++i)
            names.append(QStringLiteral("Task %1").arg(i));
        names.insert(1000, QString(100000, QLatin1Char('x')));
        MakeDatabase(path, [&](TTMFacade& k) { AddTasks(k, names, QStringLiteral("Home")); });
        return path;
    }
};

TEST_F(CliOutputTest, OutputThatCannotBeWrittenFailsWithTheSystemsReason)
{
    const QString path = NewDatabase();
    Add(path, {QStringLiteral("--name"), QStringLiteral("Water plants")});
    const QString full = QString::fromLatin1(kFullDevice);
    const QString noSpace = QStringLiteral("No space left on device");
    struct Case {
        QString target;
        QStringList args;
        QString who;
        QString reason;
    };
    const Case cases[] = {
        {full, {QStringLiteral("dump"), path}, QStringLiteral("tarvo dump"), noSpace},
        {full, {QStringLiteral("list"), path}, QStringLiteral("tarvo list"), noSpace},
        {full, {QStringLiteral("list"), path, QStringLiteral("--json")}, QStringLiteral("tarvo list"), noSpace},
        {full, {QStringLiteral("info"), path}, QStringLiteral("tarvo info"), noSpace},
        {full, {QStringLiteral("--help")}, QStringLiteral("tarvo"), noSpace},
        {full, {QStringLiteral("add"), path, QStringLiteral("--name"), QStringLiteral("Saved anyway")},
         QStringLiteral("tarvo add"), noSpace},
        // Closed by the caller: no file opened later takes its place.
        {QStringLiteral("-"), {QStringLiteral("list"), path}, QStringLiteral("tarvo list"),
         QStringLiteral("Bad file descriptor")},
    };
    for (const Case& c : cases) {
        const std::string what = c.args.join(QLatin1Char(' ')).toStdString() + " > " + c.target.toStdString();
        const TRun run = RunWritingTo(c.target, c.args);
        EXPECT_EQ(run.exitCode, 2) << what;
        EXPECT_TRUE(Lines(run.err).contains(c.who + QStringLiteral(": cannot write to standard output: ") + c.reason))
            << what << ": " << run.err.toStdString();
    }

    // The task is in the database, and its id on standard error.
    const TRun add = RunWritingTo(QString::fromLatin1(kFullDevice),
                                  {QStringLiteral("add"), path, QStringLiteral("--name"), QStringLiteral("Find me")});
    EXPECT_EQ(add.exitCode, 2);
    const QRegularExpressionMatch saved =
        QRegularExpression(QStringLiteral("^tarvo add: the task was saved with the id (\\{[0-9A-F-]+\\})$"),
                           QRegularExpression::MultilineOption)
            .match(add.err);
    ASSERT_TRUE(saved.hasMatch()) << add.err.toStdString();
    EXPECT_EQ(TaskOf(Dump(path), saved.captured(1)).value(QStringLiteral("name")).toString(),
              QStringLiteral("Find me"));
}

TEST_F(CliOutputTest, AReaderThatLeavesEndsTheCommandQuietly)
{
    const QString path = LargeDatabase();
    const QString firstLine = FilePath(QStringLiteral("first.txt"));
    struct Case {
        QStringList args;
        QByteArray firstLine;
    };
    const Case cases[] = {
        {{QStringLiteral("list"), path}, QByteArray("Id ")},  // the short ids are as long as the database needs
        {{QStringLiteral("list"), path, QStringLiteral("--json")}, QByteArray("[")},
        {{QStringLiteral("dump"), path}, QByteArray("{")},
    };
    // Whether the caller left SIGPIPE alone or ignored it, which the tool inherits.
    for (const bool ignored : {false, true}) {
        for (const Case& c : cases) {
            const std::string what =
                c.args.join(QLatin1Char(' ')).toStdString() + (ignored ? " (SIGPIPE ignored)" : "");
            const TRun run = RunIntoHead(c.args, ignored, firstLine);
            EXPECT_EQ(run.exitCode, 141) << what;
            EXPECT_EQ(run.err.toStdString(), "") << what;
            EXPECT_TRUE(Bytes(firstLine).startsWith(c.firstLine)) << what << ": " << Bytes(firstLine).left(80).data();
        }
    }
}

TEST_F(CliOutputTest, OneLongNameDoesNotWidenTheOtherRows)
{
    const QString path = LargeDatabase();
    const TRun run = Run({QStringLiteral("list"), path, QStringLiteral("--columns"), kNoIdColumns});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2002);
    // The name column stops at 60 cells: every row has its priority at the
    // same place, the long name is cut, and the listing stays small.
    const QString nameColumn = QStringLiteral("      %1  ");
    EXPECT_EQ(lines.at(0), QStringLiteral("Done  %1  Priority  Due Date&Time  Status   Complete  Category")
                               .arg(QStringLiteral("Name"), -60));
    EXPECT_EQ(lines.at(1), nameColumn.arg(QStringLiteral("Task 0"), -60) +
                               QStringLiteral("Normal                   Created  0 %       Home"));
    EXPECT_EQ(lines.at(1001), nameColumn.arg(QString(59, QLatin1Char('x')) + QChar(DisplayWidth::kEllipsis)) +
                                  QStringLiteral("Normal                   Created  0 %       Home"));
    QSet<int> rowWidths;
    for (const QString& line : lines.mid(1))
        rowWidths.insert(DisplayWidth::Of(line));
    EXPECT_EQ(rowWidths, QSet<int>{DisplayWidth::Of(lines.at(1))});
    EXPECT_LT(run.out.toUtf8().size(), 2002 * 120);
}

TEST_F(CliOutputTest, ColumnsLineUpByDisplayWidth)
{
    const QString path = FilePath(QStringLiteral("tasks.tvdb"));
    MakeDatabase(path, [](TTMFacade& k) {
        AddTasks(k,
                 {QStringLiteral("日本語の予定"), QStringLiteral("cafe\u0301"), QStringLiteral("a\x1B[2Jb"),
                  QStringLiteral("\uD55C\uAD6D")},
                 QStringLiteral("ホーム"));
    });
    const TRun run = Run({QStringLiteral("list"), path, QStringLiteral("--columns"), kNoIdColumns});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The escape sequence of the third name is shown, not obeyed.
    EXPECT_EQ(run.out, QStringLiteral("Done  Name          Priority  Due Date&Time  Status   Complete  Category\n"
                                      "      日本語の予定  Normal                   Created  0 %       ホーム\n"
                                      "      cafe\u0301          Normal                   Created  0 %       ホーム\n"
                                      "      a\uFFFD[2Jb        Normal                   Created  0 %       ホーム\n"
                                      "      \uD55C\uAD6D          Normal                   Created  0 %       ホーム\n"));
}

TEST_F(CliOutputTest, TheTableFitsTheTerminal)
{
    const QString path = FilePath(QStringLiteral("tasks.tvdb"));
    MakeDatabase(path, [](TTMFacade& k) {
        AddTasks(k, {QStringLiteral("Short"), QStringLiteral("A name far longer than any terminal line would hold ") +
                                                  QString(200, QLatin1Char('-'))},
                 QStringLiteral("Personal"));
    });
    struct Case {
        unsigned short terminalColumns;
        QString columnsVariable;
        int lineCells;  // of the row with the long name
    };
    const Case cases[] = {
        {80, QString(), 80},
        {100, QStringLiteral("70"), 100},  // the terminal's own width comes first
        {0, QStringLiteral("90"), 90},     // a terminal that does not know its width
        {40, QString(), 72},               // narrower than the narrowest table: the terminal wraps
        {200, QString(), 120},             // room enough: the name at its cap
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.terminalColumns) + " columns, COLUMNS=" +
                                 c.columnsVariable.toStdString();
        Terminal terminal(c.terminalColumns);
        ASSERT_TRUE(terminal.Ready()) << what;
        const TRun run = RunWritingTo(terminal.Path(), {QStringLiteral("list"), path, QStringLiteral("--columns"), kNoIdColumns},
                                      c.columnsVariable);
        ASSERT_EQ(run.exitCode, 0) << what << run.err.toStdString();
        const QStringList lines = Lines(terminal.Screen());
        ASSERT_EQ(lines.size(), 3) << what;
        EXPECT_EQ(DisplayWidth::Of(lines.at(2)), c.lineCells) << what;
        EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("      A name far"))) << what;
        EXPECT_TRUE(lines.at(2).contains(QStringLiteral("\u2026  Normal"))) << what;
        EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("      Short  "))) << what;
    }
    // Not a terminal: COLUMNS does not apply.
    const TRun file = RunWritingTo(FilePath(QStringLiteral("list.txt")),
                                   {QStringLiteral("list"), path, QStringLiteral("--columns"), kNoIdColumns}, QStringLiteral("50"));
    ASSERT_EQ(file.exitCode, 0) << file.err.toStdString();
    EXPECT_EQ(DisplayWidth::Of(Lines(QString::fromUtf8(Bytes(FilePath(QStringLiteral("list.txt"))))).at(2)), 120);
}

}  // namespace
