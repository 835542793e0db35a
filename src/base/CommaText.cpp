#include "base/CommaText.h"

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kComma = u',';

// Blanks and control characters: they separate entries outside quotes.
bool IsBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 0x20;
}

bool NeedsQuotes(const QString& entry)
{
    for (QChar c : entry) {
        if (c.unicode() <= 0x20 || c == kQuote || c == kComma)
            return true;
    }
    return false;
}

QString Quoted(const QString& entry)
{
    QString doubled = entry;
    doubled.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + doubled + kQuote;
}

// From an opening quote at text[pos]: the entry up to the closing quote (a doubled
// quote stands for one); an unclosed quote takes the rest of the text.
QString TakeQuoted(const QString& text, qsizetype& pos)
{
    QString entry;
    ++pos;
    while (pos < text.size()) {
        const QChar c = text.at(pos++);
        if (c != kQuote) {
            entry += c;
            continue;
        }
        if (pos < text.size() && text.at(pos) == kQuote) {
            entry += kQuote;
            ++pos;
            continue;
        }
        break;
    }
    return entry;
}

QString TakePlain(const QString& text, qsizetype& pos)
{
    const qsizetype start = pos;
    while (pos < text.size() && text.at(pos).unicode() > 0x20 && text.at(pos) != kComma)
        ++pos;
    return text.mid(start, pos - start);
}

void SkipBlanks(const QString& text, qsizetype& pos)
{
    while (pos < text.size() && IsBlank(text.at(pos)))
        ++pos;
}

}  // namespace

namespace CommaText {

QString Join(const QStringList& entries)
{
    // A lone empty entry must not vanish: "" keeps it.
    if (entries.size() == 1 && entries.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList parts;
    parts.reserve(entries.size());
    for (const QString& e : entries)
        parts << (NeedsQuotes(e) ? Quoted(e) : e);
    return parts.join(kComma);
}

QStringList Split(const QString& text)
{
    QStringList entries;
    qsizetype pos = 0;
    SkipBlanks(text, pos);
    while (pos < text.size()) {
        if (text.at(pos) == kQuote)
            entries << TakeQuoted(text, pos);
        else
            entries << TakePlain(text, pos);
        SkipBlanks(text, pos);
        if (pos < text.size() && text.at(pos) == kComma) {
            ++pos;
            if (pos == text.size())
                entries << QString();
            SkipBlanks(text, pos);
        }
    }
    return entries;
}

}  // namespace CommaText
