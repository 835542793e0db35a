// The README's walkthrough of the tool, run as a new user would paste it, and
// the bash completion of docs/, asked as bash asks it.
#include "CliTestSupport.h"

#include <QFileInfo>

using cli_test::CliTest;
using cli_test::TRun;

namespace {

const QString kSourceDir = QStringLiteral(TARVO_TESTS_DIR "/..");

// The lines of the README's walkthrough block.
QString Walkthrough()
{
    QFile readme(kSourceDir + QStringLiteral("/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("<!-- walkthrough:"));
    const qsizetype end = text.indexOf(QStringLiteral("<!-- walkthrough end -->"));
    if (start < 0 || end < start)
        return QString();
    const QString block = text.mid(start, end - start);
    return block.section(QStringLiteral("```\n"), 1, 1);
}

}  // namespace

class CliWalkthroughTest : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        // `tarvo` as the user's shell finds it.
        Env.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(TARVO_CLI)).absolutePath() + QLatin1Char(':') +
                                               qEnvironmentVariable("PATH"));
    }

    TRun Bash(const QString& script) { return RunProgram(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), script}); }
};

TEST_F(CliWalkthroughTest, TheReadmeWalkthroughRunsLineByLine)
{
    const QString script = Walkthrough();
    ASSERT_FALSE(script.isEmpty());
    // Each line on its own, as pasted: the first that fails stops the run.
    const TRun run = Bash(QStringLiteral("set -e\n") + script);
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    // Nothing from the tool on standard error (the shell may warn of its locale).
    EXPECT_FALSE(run.err.contains(QStringLiteral("tarvo"))) << run.err.toStdString();
    for (const char* shown : {"Created database ", "Completed task 'Water the plants'.", "Write the report",
                              "2024-05-16 18:00", "2024-05-17 12:00", "2024-05-29 00:00", "\n2\n", "Home\n",
                              "Usage: tarvo list [FILE]"})
        EXPECT_TRUE(run.out.contains(QString::fromLatin1(shown))) << shown << "\n" << run.out.toStdString();
    // The export of the walkthrough: a header and three tasks.
    const QByteArray csv = Bytes(FilePath(QStringLiteral("tasks.csv")));
    EXPECT_EQ(csv.count('\r'), 4) << csv.toStdString();
}

TEST_F(CliWalkthroughTest, BashCompletesCommandsOptionsAndCategories)
{
    const QString path = NewDatabase();
    Add(path, {QStringLiteral("--name"), QStringLiteral("x"), QStringLiteral("--category"), QStringLiteral("Home Office")});
    Add(path, {QStringLiteral("--name"), QStringLiteral("y"), QStringLiteral("--category"), QStringLiteral("Hobby")});
    Env.insert(QStringLiteral("TARVO_DB"), path);
    struct Case {
        QString line;  // the words typed so far; the last one is completed
        QString offered;
    };
    const Case cases[] = {
        {QStringLiteral("tarvo li"), QStringLiteral("list")},
        {QStringLiteral("tarvo ex"), QStringLiteral("export-csv export-xml")},
        {QStringLiteral("tarvo help rem"), QStringLiteral("remind")},
        {QStringLiteral("tarvo list --so"), QStringLiteral("--sort")},
        {QStringLiteral("tarvo add --q"), QStringLiteral("--quiet")},
        {QStringLiteral("tarvo add --category H"), QStringLiteral("Home\\ Office Hobby")},
        {QStringLiteral("tarvo list --category ''"), QStringLiteral("My\\ Tasks Home\\ Office Hobby")},
        {QStringLiteral("tarvo list ") + path + QStringLiteral(" --category Ho"), QStringLiteral("Home\\ Office Hobby")},
    };
    for (const Case& c : cases) {
        QString words = c.line;
        if (words.endsWith(QStringLiteral("''")))
            words.chop(2);
        const QString script = QStringLiteral(
                                   "source '%1/docs/tarvo-completion.bash'\n"
                                   "read -r -a COMP_WORDS <<< \"$LINE\"\n"
                                   "[[ \"$LINE\" == *' ' ]] && COMP_WORDS+=('')\n"
                                   "COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))\n"
                                   "_tarvo\n"
                                   "echo \"${COMPREPLY[*]}\"\n")
                                   .arg(kSourceDir);
        Env.insert(QStringLiteral("LINE"), words);
        const TRun run = Bash(script);
        EXPECT_EQ(run.exitCode, 0) << c.line.toStdString() << run.err.toStdString();
        EXPECT_EQ(run.out.trimmed(), c.offered) << c.line.toStdString();
    }
}
