#include "cli/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr qsizetype kBlock = 1 << 16;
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
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<qint64>(yoe) + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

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
    if (!std::isfinite(value) || value < kFirstDay - 1 || value > kLastDay + 1)
        return false;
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

void AppendEscapedUtf8(QByteArray& out, const QByteArray& utf8)
{
    static const char hex[] = "0123456789abcdef";
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out.append("\\\"", 2);
            break;
        case '\\':
            out.append("\\\\", 2);
            break;
        case '\n':
            out.append("\\n", 2);
            break;
        case '\r':
            out.append("\\r", 2);
            break;
        case '\t':
            out.append("\\t", 2);
            break;
        default:
            if (u < 0x20) {
                const char escape[] = {'\\', 'u', '0', '0', hex[u >> 4], hex[u & 0xF]};
                out.append(escape, 6);
            } else {
                out.append(c);
            }
        }
    }
}

}  // namespace

QString JsonDateTimeText(TDateTime value)
{
    char text[23];
    return FormatDateTime(value, text) ? QString::fromLatin1(text, 23) : QString();
}

TJsonWriter::TJsonWriter(TOutput& out)
    : m_out(out)
{
    m_buffer.reserve(kBlock + 4096);
}

TJsonWriter::~TJsonWriter()
{
    if (m_wroteSomething)
        m_buffer.append('\n');
    m_out.Append(m_buffer);
}

void TJsonWriter::Settle()
{
    if (m_buffer.size() < kBlock)
        return;
    m_out.Append(m_buffer);
    m_buffer.clear();
}

void TJsonWriter::NewLine()
{
    static const char spaces[] = "                                                                ";
    m_buffer.append('\n');
    qsizetype indent = static_cast<qsizetype>(m_levels.size()) * 2;
    while (indent > 0) {
        const qsizetype piece = std::min<qsizetype>(indent, sizeof spaces - 1);
        m_buffer.append(spaces, piece);
        indent -= piece;
    }
}

void TJsonWriter::BeforeValue()
{
    m_wroteSomething = true;
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty())
        return;
    Level& level = m_levels.back();
    if (!level.empty)
        m_buffer.append(',');
    level.empty = false;
    NewLine();
}

TJsonWriter& TJsonWriter::Key(const char* key)
{
    BeforeValue();
    m_buffer.append('"');
    Raw(key, static_cast<qsizetype>(std::strlen(key)));
    m_buffer.append("\": ", 3);
    m_afterKey = true;
    return *this;
}

void TJsonWriter::BeginObject()
{
    BeforeValue();
    m_buffer.append('{');
    m_levels.push_back({true, true});
}

void TJsonWriter::EndObject()
{
    const bool empty = m_levels.back().empty;
    m_levels.pop_back();
    if (!empty)
        NewLine();
    m_buffer.append('}');
    Settle();
}

void TJsonWriter::BeginArray()
{
    BeforeValue();
    m_buffer.append('[');
    m_levels.push_back({false, true});
}

void TJsonWriter::EndArray()
{
    const bool empty = m_levels.back().empty;
    m_levels.pop_back();
    if (!empty)
        NewLine();
    m_buffer.append(']');
    Settle();
}

void TJsonWriter::String(const QString& text)
{
    BeforeValue();
    m_buffer.append('"');
    // Most texts are plain ASCII without anything to escape: copied as they are.
    bool plain = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || u < 0x20 || u == u'"' || u == u'\\') {
            plain = false;
            break;
        }
    }
    if (plain) {
        const qsizetype at = m_buffer.size();
        m_buffer.resize(at + text.size());
        char* out = m_buffer.data() + at;
        for (const QChar c : text)
            *out++ = static_cast<char>(c.unicode());
    } else {
        AppendEscapedUtf8(m_buffer, text.toUtf8());
    }
    m_buffer.append('"');
}

void TJsonWriter::Number(double value)
{
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    BeforeValue();
    // The shortest text that reads back as the same double.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    Raw(text, result.ptr - text);
}

void TJsonWriter::Integer(qint64 value)
{
    BeforeValue();
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    Raw(text, result.ptr - text);
}

void TJsonWriter::Bool(bool value)
{
    BeforeValue();
    if (value)
        Raw("true", 4);
    else
        Raw("false", 5);
}

void TJsonWriter::Null()
{
    BeforeValue();
    Raw("null", 4);
}

void TJsonWriter::DateTime(TDateTime value)
{
    char text[23];
    if (!FormatDateTime(value, text)) {
        Null();
        return;
    }
    BeforeValue();
    m_buffer.append('"');
    Raw(text, 23);
    m_buffer.append('"');
}
