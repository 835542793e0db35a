/*
 * Converts notes between a list of lines and one CR LF text. Normalized scans first and goes
 * through Split and Join only when the scan finds another line ending.
 */
#include "base/TextLines.h"

namespace TextLines {

QString Join(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

QStringList Split(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one break, so "a\r\nb" gives two lines, not three.
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString Normalized(const QString& text)
{
    const qsizetype n = text.size();
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    // A last line without its CR LF fails here at once: "a" becomes "a\r\n".
    bool canonical = n == 0 || (n >= 2 && p[n - 2] == u'\r' && p[n - 1] == u'\n');
    for (qsizetype i = 0; canonical && i < n; ++i) {
        // The ++i steps over the paired LF, which the next branch would reject.
        if (p[i] == u'\r')
            canonical = i + 1 < n && p[++i] == u'\n';
        else if (p[i] == u'\n')
            canonical = false;
    }
    return canonical ? text : Join(Split(text));
}

}  // namespace TextLines
