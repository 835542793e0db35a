/*
 * Makes the autostart entry on disk match a yes-or-no setting. Apply finds the file through
 * EntryFile, builds the whole text in memory and replaces the file only when its bytes differ. The
 * program path passes through two layers of escaping, ExecArgument and then EntryString. No state
 * is kept between calls except the file itself.
 */
#include "platform/Autostart.h"

#include "base/Edition.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Autostart {

QString EntryString(const QString& text)
{
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString EntryFile()
{
    return AppPaths::XdgConfigHome() + QStringLiteral("/autostart/") + EditionTitle() + QStringLiteral(".desktop");
}

QString ExecArgument(const QString& path)
{
    QString quoted;
    // For example, /opt/a$b becomes "/opt/a\$b" with the quotes included, and a percent sign is
    // doubled so that it is not read as a field code.
    for (QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

bool Apply(bool enabled, const QString& executablePath)
{
    const QString file = EntryFile();
    // An entry that is already missing counts as removed.
    if (!enabled)
        return !QFileInfo::exists(file) || QFile::remove(file);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    // Exec quoting comes first and string escaping second, because a reader undoes them in
    // reverse; the \$ above is stored as \\$. The two-argument arg() fills both places in one
    // pass, so a "%2" in the title is not replaced.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(EntryString(EditionTitle()), EntryString(ExecArgument(executablePath)));
    const QByteArray bytes = entry.toUtf8();
    // Every start applies the setting: an entry that already says the same is
    // left untouched, so a session manager watching the folder sees no change.
    QFile current(file);
    if (current.open(QIODevice::ReadOnly) && current.size() == bytes.size() && current.readAll() == bytes)
        return true;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // The new text replaces the old entry only at commit(); a failure before that leaves the old
    // one in place.
    return out.write(bytes) == bytes.size() && out.commit();
}

}  // namespace Autostart
