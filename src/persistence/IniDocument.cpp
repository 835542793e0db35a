/*
 * Parses ini text into sections of raw lines, answers lookups from them and joins them back into
 * text. Each line keeps its full text beside the key found in it, so only lines that SetValue
 * rewrites change their wording. Lookups take the first section and the first key that match,
 * while removals take all matches. EncodeValue and DecodeValue are a pair: SetValue stores through
 * one and Value reads through the other.
 */
#include "persistence/IniDocument.h"

#include <QByteArray>

#include <utility>

namespace {

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Expects trimmed text; a blank line counts as a comment, so it never yields a key.
bool IsComment(const QString& trimmed)
{
    return trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

bool HasControl(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

QString EntryLine(const QString& key, const QString& value)
{
    return key + u'=' + TIniDocument::EncodeValue(value);
}

}  // namespace

void TIniDocument::Parse(const QString& text)
{
    m_sections.clear();
    // This section without a header takes the lines before the first one and guarantees that
    // back() below has something to return. FindSection skips it, so its keys cannot be looked up.
    m_sections.push_back(Section{QString(), false, {}});
    QStringList lines = text.split(u'\n');
    // A text that ends with a line break has no line after it.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString line : lines) {
        // The carriage return is not kept: ToText ends each line with a line feed alone.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            // For "[Mail]" the bracket is at 5, so 4 characters from position 1 give "Mail".
            // Without a closing bracket the rest of the line is the name; text after the bracket
            // is dropped.
            const QString name = close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1);
            m_sections.push_back(Section{name.trimmed(), true, {}});
            continue;
        }
        // A line that starts with "=" has no key and is kept as text only.
        const qsizetype eq = IsComment(trimmed) ? -1 : trimmed.indexOf(u'=');
        const QString key = eq > 0 ? trimmed.left(eq).trimmed() : QString();
        m_sections.back().lines.push_back(Line{key, line});
    }
}

QString TIniDocument::ToText() const
{
    QString out;
    for (const Section& s : m_sections) {
        if (s.hasHeader)
            out += u'[' + s.name + QStringLiteral("]\n");
        for (const Line& l : s.lines)
            out += l.text + u'\n';
    }
    return out;
}

const TIniDocument::Section* TIniDocument::FindSection(const QString& name) const
{
    for (const Section& s : m_sections) {
        if (s.hasHeader && SameName(s.name, name))
            return &s;
    }
    return nullptr;
}

TIniDocument::Section* TIniDocument::FindSection(const QString& name)
{
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

const TIniDocument::Line* TIniDocument::FindLine(const Section& section, const QString& key)
{
    for (const Line& l : section.lines) {
        // The check for an empty key keeps a search for an empty name from matching comment lines.
        if (!l.key.isEmpty() && SameName(l.key, key))
            return &l;
    }
    return nullptr;
}

bool TIniDocument::HasSection(const QString& section) const
{
    return FindSection(section) != nullptr;
}

QStringList TIniDocument::Keys(const QString& section) const
{
    QStringList keys;
    const Section* s = FindSection(section);
    if (!s)
        return keys;
    for (const Line& l : s->lines) {
        if (!l.key.isEmpty() && !keys.contains(l.key, Qt::CaseInsensitive))
            keys << l.key;
    }
    return keys;
}

std::optional<QString> TIniDocument::Value(const QString& section, const QString& key) const
{
    const Section* s = FindSection(section);
    const Line* l = s ? FindLine(*s, key) : nullptr;
    if (!l)
        return std::nullopt;
    // Only the first "=" separates, so "Path = a=b" gives "a=b". A key with nothing after it gives
    // an empty text, not nullopt.
    const qsizetype eq = l->text.indexOf(u'=');
    return DecodeValue(l->text.mid(eq + 1).trimmed());
}

void TIniDocument::SetValue(const QString& section, const QString& key, const QString& value)
{
    Section* s = FindSection(section);
    if (!s) {
        m_sections.push_back(Section{section, true, {}});
        // Taken after push_back, which may move the sections in memory.
        s = &m_sections.back();
    }
    // The key keeps its spelling from the file, but indentation and blanks around "=" are lost. Of
    // duplicate keys this rewrites the first, the one Value reads.
    if (Line* l = const_cast<Line*>(FindLine(*s, key))) {
        l->text = EntryLine(l->key, value);
        return;
    }
    // New keys go after the section's last entry, before any blank lines that
    // separate it from the next section.
    auto at = s->lines.end();
    while (at != s->lines.begin() && (at - 1)->key.isEmpty() && (at - 1)->text.trimmed().isEmpty())
        --at;
    s->lines.insert(at, Line{key, EntryLine(key, value)});
}

void TIniDocument::RemoveKey(const QString& section, const QString& key)
{
    Section* s = FindSection(section);
    if (!s)
        return;
    // Duplicates go too; otherwise the next one would become the key's value.
    std::erase_if(s->lines, [&](const Line& l) { return !l.key.isEmpty() && SameName(l.key, key); });
}

void TIniDocument::RemoveSection(const QString& section)
{
    std::erase_if(m_sections, [&](const Section& s) { return s.hasHeader && SameName(s.name, section); });
}

bool TIniDocument::IsStorableSection(const QString& section)
{
    return !section.isEmpty() && section == section.trimmed() && !section.contains(u']')
           && !HasControl(section);
}

// A name that fails here would parse back differently: "=" would cut it short, "[" would make the
// line a header, and ";" or "#" a comment.
bool TIniDocument::IsStorableKey(const QString& key)
{
    return !key.isEmpty() && key == key.trimmed() && !key.contains(u'=') && !key.startsWith(u'[')
           && !IsComment(key) && !HasControl(key);
}

QString TIniDocument::EncodeValue(const QString& value)
{
    // A leading "=" marks encoded text, so a value that starts with one must be encoded itself:
    // "=a" is stored as "=%3Da", and " a" as "=%20a".
    const bool plain = !HasControl(value) && value == value.trimmed() && !value.startsWith(u'=');
    if (plain)
        return value;
    return u'=' + QString::fromLatin1(value.toUtf8().toPercentEncoding());
}

QString TIniDocument::DecodeValue(const QString& stored)
{
    if (!stored.startsWith(u'='))
        return stored;
    return QString::fromUtf8(QByteArray::fromPercentEncoding(stored.mid(1).toLatin1()));
}
