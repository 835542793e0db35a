/*
 * Maps priority and status codes to file tokens and translated captions, and tokens back to codes.
 * The tables share one index, the code itself, so their entries must stand in the order of the
 * enumerators' numbers. Going out, ToByte supplies the index and Entry guards the lookup for
 * TokenOf and CaptionOf; coming in, CodeOfToken returns the index found, which is then cast to the
 * enum. Captions have no way back.
 */
#include "kernel/TaskCodes.h"

#include <QCoreApplication>
#include <QStringList>

#include <array>

namespace {

using Texts = std::array<const char*, TaskCodes::Count>;

// Written to files exactly so; never translated.
constexpr Texts kPriorityTokens = {"Lowest", "Low", "Normal", "High", "Highest", "Urgent"};
// A table with fewer than Count entries would still compile, leaving null pointers at its end, so
// a new code needs a text in each table.
constexpr Texts kStatusTokens = {"Created", "Open", "Waiting", "Put On Hold", "Cancelled", "Ok"};

// Shown to people; the English captions happen to be the tokens.
constexpr Texts kPriorityCaptions = {
    QT_TRANSLATE_NOOP("TaskPriority", "Lowest"), QT_TRANSLATE_NOOP("TaskPriority", "Low"),
    QT_TRANSLATE_NOOP("TaskPriority", "Normal"), QT_TRANSLATE_NOOP("TaskPriority", "High"),
    QT_TRANSLATE_NOOP("TaskPriority", "Highest"), QT_TRANSLATE_NOOP("TaskPriority", "Urgent"),
};
constexpr Texts kStatusCaptions = {
    QT_TRANSLATE_NOOP("TaskStatus", "Created"), QT_TRANSLATE_NOOP("TaskStatus", "Open"),
    QT_TRANSLATE_NOOP("TaskStatus", "Waiting"), QT_TRANSLATE_NOOP("TaskStatus", "Put On Hold"),
    QT_TRANSLATE_NOOP("TaskStatus", "Cancelled"), QT_TRANSLATE_NOOP("TaskStatus", "Ok"),
};

// The entry of a stored byte, its top bit ignored; none out of range.
const char* Entry(const Texts& texts, quint8 code)
{
    // 0x82 becomes 2 and gives "Normal"; 0x86 becomes 6, which is past the end and gives null.
    // Text made from 0x82 therefore reads back as plain 2.
    code &= 0x7F;
    return code < texts.size() ? texts[code] : nullptr;
}

QString TokenOf(const Texts& tokens, quint8 code)
{
    const char* token = Entry(tokens, code);
    return token ? QString::fromLatin1(token) : QString();
}

// The context must equal the one in the table's QT_TRANSLATE_NOOP entries; with another one the
// lookup finds no translation and the English text is shown.
QString CaptionOf(const char* context, const Texts& captions, quint8 code)
{
    const char* caption = Entry(captions, code);
    return caption ? QCoreApplication::translate(context, caption) : QString();
}

// The position of the match is the code: " put on hold " gives 3. Blanks inside the text must
// match exactly, and empty text matches nothing.
std::optional<quint8> CodeOfToken(const Texts& tokens, const QString& text)
{
    const QString trimmed = text.trimmed();
    for (size_t code = 0; code < tokens.size(); ++code) {
        if (trimmed.compare(QLatin1String(tokens[code]), Qt::CaseInsensitive) == 0)
            return static_cast<quint8>(code);
    }
    return std::nullopt;
}

QString Joined(const Texts& tokens)
{
    QStringList list;
    for (const char* token : tokens)
        list.append(QString::fromLatin1(token));
    return list.join(QStringLiteral(", "));
}

}  // namespace

namespace TaskCodes {

QString Token(TaskPriority priority)
{
    return TokenOf(kPriorityTokens, ToByte(priority));
}

QString Token(TaskStatus status)
{
    return TokenOf(kStatusTokens, ToByte(status));
}

std::optional<TaskPriority> PriorityFromToken(const QString& text)
{
    const std::optional<quint8> code = CodeOfToken(kPriorityTokens, text);
    return code ? std::optional<TaskPriority>(PriorityFromByte(*code)) : std::nullopt;
}

std::optional<TaskStatus> StatusFromToken(const QString& text)
{
    const std::optional<quint8> code = CodeOfToken(kStatusTokens, text);
    return code ? std::optional<TaskStatus>(StatusFromByte(*code)) : std::nullopt;
}

QString PriorityTokens()
{
    return Joined(kPriorityTokens);
}

QString StatusTokens()
{
    return Joined(kStatusTokens);
}

QString Caption(TaskPriority priority)
{
    return CaptionOf("TaskPriority", kPriorityCaptions, ToByte(priority));
}

QString Caption(TaskStatus status)
{
    return CaptionOf("TaskStatus", kStatusCaptions, ToByte(status));
}

}  // namespace TaskCodes
