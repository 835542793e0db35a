/*
 * Builds JSON text in a memory buffer and passes it to a TOutput in blocks. Keys and values first
 * go through BeforeValue, which looks at the stack of open containers to place commas and line
 * breaks. Begin pushes a level and End pops it, so the calls must pair up, and a Key must be
 * followed by one value. The buffer is handed on when a container closes or the writer is
 * destroyed, so the output has to outlive the writer.
 */
#include "cli/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr size_t kBlock = 1 << 16;
constexpr qint64 kMSecsPerDay = 86400000;
// 0001-01-01 and 9999-12-31 as day counts: the days a stored date can name.
constexpr double kFirstDay = -693593;
constexpr double kLastDay = 2958465;
// From the day count's zero (1899-12-30) to 1970-01-01.
constexpr qint64 kUnixEpochDay = 25569;

struct CivilDate {
    qint64 year;
    unsigned month, day;
};

// The proleptic Gregorian date of a count of days since 1970-01-01 (the
// well-known era-based conversion, exact for every day of the years 1 to 9999).
CivilDate CivilFromDays(qint64 z)
{
    // Moves the zero to 0000-03-01, so that a leap day is the last day of its year. 1970-01-01 is
    // z = 0 and becomes 719468: era 4, doe 135080, yoe 369, doy 306, mp 10, hence day 1, month 1,
    // year 1970.
    z += 719468;
    // Integer division rounds towards zero; the subtraction makes it round down for negative z,
    // which keeps doe within 0 to 146096.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    // January and February still count to the year that began the March before, hence the added
    // one.
    return {static_cast<qint64>(yoe) + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Fills the field from the right with leading zeros and moves at past it: 7 with width 3 gives
// 007.
void Digits(char*& at, unsigned value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    at += width;
}

// Writes the 23 characters of the text into out; false when there is none.
// The split is the one the program decodes day counts with: round to the
// millisecond, then whole days and the time of day; before the zero day the
// time of day still counts forward from midnight.
bool FormatDateTime(TDateTime value, char* out)
{
    // One day looser than the valid range at both ends; it keeps llround within its range, and the
    // year test below decides exactly. A value just short of the midnight after 9999-12-31 can
    // round up into year 10000 and is refused there.
    if (!std::isfinite(value) || value < kFirstDay - 1 || value > kLastDay + 1)
        return false;
    // Rounding comes before the split, so 23:59:59.9996 moves to the next day instead of giving
    // 1000 milliseconds. For -1.25 the total is 108000000, so days is -1 and msecs 21600000:
    // 1899-12-29 at 06:00.
    const qint64 total = std::llround(std::fabs(value) * static_cast<double>(kMSecsPerDay));
    qint64 days = total / kMSecsPerDay;
    const qint64 msecs = total % kMSecsPerDay;
    if (value < 0)
        days = -days;
    const CivilDate date = CivilFromDays(days - kUnixEpochDay);
    if (date.year < 1 || date.year > 9999)
        return false;
    char* at = out;
    Digits(at, static_cast<unsigned>(date.year), 4);
    *at++ = '-';
    Digits(at, date.month, 2);
    *at++ = '-';
    Digits(at, date.day, 2);
    *at++ = 'T';
    Digits(at, static_cast<unsigned>(msecs / 3600000), 2);
    *at++ = ':';
    Digits(at, static_cast<unsigned>(msecs / 60000 % 60), 2);
    *at++ = ':';
    Digits(at, static_cast<unsigned>(msecs / 1000 % 60), 2);
    *at++ = '.';
    Digits(at, static_cast<unsigned>(msecs % 1000), 3);
    return true;
}

void AppendEscapedUtf8(std::string& out, const QByteArray& utf8)
{
    static const char hex[] = "0123456789abcdef";
    for (const char c : utf8) {
        // Plain char may be signed; without the cast the bytes of non-ASCII characters could test
        // as below 0x20 and be escaped one by one.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                const char escape[] = {'\\', 'u', '0', '0', hex[u >> 4], hex[u & 0xF]};
                out.append(escape, 6);
            } else {
                out += c;
            }
        }
    }
}

void AppendHex(std::string& out, quint64 value, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    for (int i = digits - 1; i >= 0; --i)
        out += hex[(value >> (4 * i)) & 0xF];
}

}  // namespace

QString JsonDateTimeText(TDateTime value)
{
    char text[23];
    return FormatDateTime(value, text) ? QString::fromLatin1(text, 23) : QString();
}

TJsonWriter::TJsonWriter(TOutput& out, int lineDepth)
    : m_out(out)
    , m_lineDepth(lineDepth)
{
    // The room above kBlock lets the buffer pass the mark a little before Settle empties it,
    // without growing the allocation.
    m_buffer.reserve(kBlock + 4096);
}

TJsonWriter::~TJsonWriter()
{
    if (m_wroteSomething)
        m_buffer += '\n';
    m_out.Append(m_buffer.data(), static_cast<qsizetype>(m_buffer.size()));
}

void TJsonWriter::Settle()
{
    // Reached only from End, so a long run of plain values stays in the buffer until its container
    // closes, whatever its size.
    if (m_buffer.size() < kBlock)
        return;
    m_out.Append(m_buffer.data(), static_cast<qsizetype>(m_buffer.size()));
    m_buffer.clear();
}

void TJsonWriter::NewLine()
{
    m_buffer += '\n';
    m_buffer.append(m_levels.size() * 2, ' ');
}

void TJsonWriter::BeforeValue()
{
    m_wroteSomething = true;
    // The comma and the line break were already placed in front of the key; the value follows on
    // the same line.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty())
        return;
    Level& level = m_levels.back();
    // With one member per line the line break follows the comma, so a blank there would only trail
    // at the end of the line.
    if (!level.empty)
        m_buffer += level.lines ? "," : ", ";
    if (level.lines)
        NewLine();
    level.empty = false;
}

TJsonWriter& TJsonWriter::Key(const char* key)
{
    BeforeValue();
    m_buffer += '"';
    m_buffer += key;
    m_buffer += "\": ";
    m_afterKey = true;
    return *this;
}

void TJsonWriter::Begin(char bracket)
{
    BeforeValue();
    m_buffer += bracket;
    // The size is taken before the push and counts the containers already open: with a lineDepth
    // of 2 the first two levels break lines and the third does not.
    m_levels.push_back({true, static_cast<int>(m_levels.size()) < m_lineDepth});
}

void TJsonWriter::End(char bracket)
{
    // Popped before NewLine, which indents by the levels left, so that the closing bracket lines
    // up with the line that opened the container. An empty container closes on the same line.
    const Level level = m_levels.back();
    m_levels.pop_back();
    if (!level.empty && level.lines)
        NewLine();
    m_buffer += bracket;
    Settle();
}

void TJsonWriter::BeginObject()
{
    Begin('{');
}

void TJsonWriter::EndObject()
{
    End('}');
}

void TJsonWriter::BeginArray()
{
    Begin('[');
}

void TJsonWriter::EndArray()
{
    End(']');
}

void TJsonWriter::String(const QString& text)
{
    BeforeValue();
    m_buffer += '"';
    // Most texts are plain ASCII without anything to escape: copied as they are.
    bool plain = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Surrogates are above 0x80 too, so a character outside the basic plane goes through
        // toUtf8 as a whole pair.
        if (u >= 0x80 || u < 0x20 || u == u'"' || u == u'\\') {
            plain = false;
            break;
        }
    }
    if (plain) {
        for (const QChar c : text)
            m_buffer += static_cast<char>(c.unicode());
    } else {
        AppendEscapedUtf8(m_buffer, text.toUtf8());
    }
    m_buffer += '"';
}

void TJsonWriter::Id(const QUuid& id)
{
    BeforeValue();
    m_buffer += "\"{";
    AppendHex(m_buffer, id.data1, 8);
    m_buffer += '-';
    AppendHex(m_buffer, id.data2, 4);
    m_buffer += '-';
    AppendHex(m_buffer, id.data3, 4);
    m_buffer += '-';
    AppendHex(m_buffer, (quint64(id.data4[0]) << 8) | id.data4[1], 4);
    m_buffer += '-';
    // The last six bytes are folded with the first as the highest, so the hex digits come out in
    // byte order.
    quint64 node = 0;
    for (int i = 2; i < 8; ++i)
        node = (node << 8) | id.data4[i];
    AppendHex(m_buffer, node, 12);
    m_buffer += "}\"";
}

void TJsonWriter::Number(double value)
{
    // Tested before BeforeValue, because Null calls it itself; calling it twice would write a
    // second comma or lose the link to the key.
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    BeforeValue();
    // The shortest text that reads back as the same double.
    char text[32];
    // The shortest form of a double takes at most 24 characters, so the array cannot run out.
    const auto result = std::to_chars(text, text + sizeof text, value);
    Raw(text, static_cast<size_t>(result.ptr - text));
}

void TJsonWriter::Integer(qint64 value)
{
    BeforeValue();
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    Raw(text, static_cast<size_t>(result.ptr - text));
}

void TJsonWriter::Bool(bool value)
{
    BeforeValue();
    m_buffer += value ? "true" : "false";
}

void TJsonWriter::Null()
{
    BeforeValue();
    m_buffer += "null";
}

void TJsonWriter::DateTime(TDateTime value)
{
    char text[23];
    if (!FormatDateTime(value, text)) {
        Null();
        return;
    }
    BeforeValue();
    m_buffer += '"';
    Raw(text, 23);
    m_buffer += '"';
}
