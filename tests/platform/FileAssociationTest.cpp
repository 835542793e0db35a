// The association of database files with the program lives in the user's XDG
// data folder, is rewritten only when it changes, and a folder that refuses it
// is no error the program stops for.
#include "platform/FileAssociation.h"

#include "EnvScope.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

}  // namespace

TEST(FileAssociation, TheMimeTypeAndTheDesktopEntryAreWrittenInTheDataHomeOnly)
{
    QTemporaryDir dir;
    EnvScope env;
    const QString dataHome = dir.filePath(QStringLiteral("data"));
    env.Set("XDG_DATA_HOME", dataHome.toLocal8Bit());
    const QString program = QStringLiteral("/opt/My Apps/tarvo-crew");

    ASSERT_EQ(FileAssociation::Register(program, FileAssociation::CacheRefresh::Skip),
              FileAssociation::Result::Written);
    EXPECT_EQ(FilesUnder(dir.path()), (QStringList{QStringLiteral("data/applications/tarvo-crew.desktop"),
                                                   QStringLiteral("data/mime/packages/x-tarvo-database.xml")}));

    const QByteArray mime = Read(FileAssociation::MimePackageFile());
    EXPECT_TRUE(mime.contains("<mime-type type=\"application/x-tarvo-database\">"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.tvdb\"/>"));
    const QByteArray entry = Read(FileAssociation::DesktopEntryFile(program));
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/My Apps/tarvo-crew\" %f\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-tarvo-database;\n"));

    // A second start finds everything in place and touches nothing.
    EXPECT_EQ(FileAssociation::Register(program, FileAssociation::CacheRefresh::Skip),
              FileAssociation::Result::Unchanged);
    // Another program path is a change.
    EXPECT_EQ(FileAssociation::Register(QStringLiteral("/usr/bin/tarvo-crew"), FileAssociation::CacheRefresh::Skip),
              FileAssociation::Result::Written);
    EXPECT_TRUE(Read(FileAssociation::DesktopEntryFile(program)).contains("\nExec=\"/usr/bin/tarvo-crew\" %f\n"));
}

TEST(FileAssociation, AFolderThatCannotBeMadeIsSkipped)
{
    QTemporaryDir dir;
    EnvScope env;
    // A file where the data folder should be: no user, root included, can make folders in it.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    env.Set("XDG_DATA_HOME", (blocker + QStringLiteral("/data")).toLocal8Bit());

    EXPECT_EQ(FileAssociation::Register(QStringLiteral("/opt/tarvo-desk"), FileAssociation::CacheRefresh::Run),
              FileAssociation::Result::Failed);
    EXPECT_EQ(FilesUnder(dir.path()), QStringList{QStringLiteral("file")});
}
