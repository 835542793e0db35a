/*
 * Builds two small texts, a MIME type package and a desktop entry, and installs them under the
 * user's XDG data folder. Register makes each text, hands it with its path to WriteIfChanged, and
 * uses the two results to decide which cache tool to start and what to report. Both texts carry
 * the same MIME type, which is what ties the file pattern to the program.
 */
#include "platform/FileAssociation.h"

#include "base/Edition.h"
#include "platform/AppPaths.h"
#include "platform/Autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The title is escaped because it lands in XML text, where a bare "&" or "<" would make the
// package malformed.
QString MimePackage()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>%2 database</comment>\n"
                          "    <glob pattern=\"*.tvdb\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(QString::fromLatin1(FileAssociation::kMimeType), EditionTitle().toHtmlEscaped());
}

// One arg call fills in all three values, so a "%1" inside the path is not taken for a
// placeholder; %f stays because placeholders are numbers. The path is absolute since the entry may
// be started from any folder.
QString DesktopEntry(const QString& executablePath)
{
    // %f: the desktop hands over one local file, which the program opens.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2 %f\n"
                          "MimeType=%3;\n"
                          "Terminal=false\n"
                          "Categories=Office;ProjectManagement;\n")
        .arg(Autostart::EntryString(EditionTitle()),
             Autostart::EntryString(Autostart::ExecArgument(QFileInfo(executablePath).absoluteFilePath())),
             QString::fromLatin1(FileAssociation::kMimeType));
}

FileAssociation::Result WriteIfChanged(const QString& path, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    QFile current(path);
    // A missing or unreadable file falls through to the write, just as different bytes do.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return FileAssociation::Result::Unchanged;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return FileAssociation::Result::Failed;
    // The new bytes take the name only at commit, so a failed write leaves an earlier file as it
    // was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return FileAssociation::Result::Failed;
    return FileAssociation::Result::Written;
}

// The desktop's caches follow the new files; a missing tool is no error.
void StartDetached(const QString& tool, const QString& folder)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (!program.isEmpty())
        QProcess::startDetached(program, {folder});
}

}  // namespace

namespace FileAssociation {

QString MimePackageFile()
{
    return AppPaths::XdgDataHome() + QStringLiteral("/mime/packages/x-tarvo-database.xml");
}

QString DesktopEntryFile(const QString& executablePath)
{
    // Only the last suffix is dropped: "/opt/app-1.2.bin" gives "app-1.2.desktop".
    return AppPaths::XdgDataHome() + QStringLiteral("/applications/") + QFileInfo(executablePath).completeBaseName() +
           QStringLiteral(".desktop");
}

Result Register(const QString& executablePath, CacheRefresh refresh)
{
    const Result mime = WriteIfChanged(MimePackageFile(), MimePackage());
    const Result entry = WriteIfChanged(DesktopEntryFile(executablePath), DesktopEntry(executablePath));
    if (refresh == CacheRefresh::Run) {
        if (mime == Result::Written)
            StartDetached(QStringLiteral("update-mime-database"), AppPaths::XdgDataHome() + QStringLiteral("/mime"));
        if (entry == Result::Written)
            StartDetached(QStringLiteral("update-desktop-database"),
                          AppPaths::XdgDataHome() + QStringLiteral("/applications"));
    }
    // One failure outweighs a success: with mime Failed and entry Written, the desktop tool has
    // been started, yet the result is Failed.
    if (mime == Result::Failed || entry == Result::Failed)
        return Result::Failed;
    return mime == Result::Written || entry == Result::Written ? Result::Written : Result::Unchanged;
}

}  // namespace FileAssociation
