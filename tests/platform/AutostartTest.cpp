/*
 * These tests check the desktop entry that starts the program at login: where it lies, when it is
 * written or removed, and how the program path is escaped in it. Apply() writes or deletes the
 * file that EntryFile() names, and ExecArgument() gives the quoted program path for its Exec line.
 * Each test that touches the file points XDG_CONFIG_HOME at a temporary folder first, which keeps
 * the developer's real autostart folder out of it.
 */
#include "platform/Autostart.h"

#include "EnvScope.h"
#include "base/Edition.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Autostart, TheEntryIsWrittenUnderTheEditionsTitleAndRemovedAgain)
{
    QTemporaryDir dir;
    EnvScope env;
    env.Set("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    const QString entry = dir.filePath(QStringLiteral("autostart/Tarvo Desk.desktop"));
    ASSERT_EQ(Autostart::EntryFile(), entry);

    ASSERT_TRUE(Autostart::Apply(true, QStringLiteral("/opt/tarvo/bin/tarvo-desk")));
    QFile f(entry);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nName=Tarvo Desk\n"));
    EXPECT_TRUE(text.contains("\nExec=\"/opt/tarvo/bin/tarvo-desk\"\n"));
    f.close();

    // The same entry again leaves the file alone; another program path rewrites it.
    const QDateTime old(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC);
    // Dating the file back to 2020 makes any rewrite visible. Two writes in quick succession could
    // otherwise carry the same time on a file system with coarse stamps.
    const auto stamp = [&] {
        QFile file(entry);
        return file.open(QIODevice::ReadWrite) && file.setFileTime(old, QFileDevice::FileModificationTime);
    };
    ASSERT_TRUE(stamp());
    ASSERT_TRUE(Autostart::Apply(true, QStringLiteral("/opt/tarvo/bin/tarvo-desk")));
    EXPECT_EQ(QFileInfo(entry).lastModified(), old)
        << "unchanged entry rewritten";
    ASSERT_TRUE(Autostart::Apply(true, QStringLiteral("/usr/bin/tarvo-desk")));
    EXPECT_GT(QFileInfo(entry).lastModified(), old);

    // Removal goes by the entry's name alone, so no program path is needed.
    ASSERT_TRUE(Autostart::Apply(false, QString()));
    EXPECT_FALSE(QFileInfo::exists(entry));
    // Removing what is not there is no failure.
    EXPECT_TRUE(Autostart::Apply(false, QString()));

    // The file name follows the edition's title. The code is global, hence the reset to Desk
    // afterwards.
    SetEditionCode(Edition::Solo);
    EXPECT_EQ(QFileInfo(Autostart::EntryFile()).fileName(), QStringLiteral("Tarvo Solo.desktop"));
    SetEditionCode(Edition::Desk);
}

TEST(Autostart, NoCharacterOfTheProgramPathCanSplitTheCommandOrBeReadAsAFieldCode)
{
    struct Case {
        const char* path;
        const char* argument;
    };
    // Inside the double quotes a backslash goes before a dollar sign, backquote, quote or
    // backslash, while blanks, ; and & stay as they are. Percent signs are doubled, because a
    // launcher would replace a bare %f with a file name.
    const Case cases[] = {
        {"/opt/My Apps/tarvo", "\"/opt/My Apps/tarvo\""},
        {"/opt/$HOME/`id`/tarvo", "\"/opt/\\$HOME/\\`id\\`/tarvo\""},
        {"/opt/a\"b;c&d/tarvo", "\"/opt/a\\\"b;c&d/tarvo\""},
        {"/opt/100%/%f", "\"/opt/100%%/%%f\""},
        {"/opt/back\\slash", "\"/opt/back\\\\slash\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Autostart::ExecArgument(QString::fromLatin1(c.path)), QString::fromLatin1(c.argument)) << c.path;
}

TEST(Autostart, TheExecLineEscapesBackslashesAndLineBreaksOnceMoreForTheFile)
{
    QTemporaryDir dir;
    EnvScope env;
    env.Set("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    // The path holds one backslash and one real line break, followed by text that looks like
    // another key.
    ASSERT_TRUE(Autostart::Apply(true, QStringLiteral("/opt/a\\b\nName=x/tarvo")));
    QFile f(Autostart::EntryFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Quoting turns the one backslash into two, and escaping for the file turns those into four,
    // written as eight in this literal. The line break becomes a backslash and the letter n.
    EXPECT_TRUE(text.contains("\nExec=\"/opt/a\\\\\\\\b\\nName=x/tarvo\"\n")) << text.constData();
    // A raw line break would have begun a second Name line.
    EXPECT_EQ(text.count("\nName="), 1);
}
