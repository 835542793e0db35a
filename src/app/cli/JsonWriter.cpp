#include "cli/JsonWriter.h"

#include <QLocale>

#include <cmath>

namespace {

// 0001-01-01 and 9999-12-31 as day counts: the days a stored date can name.
constexpr double kFirstDay = -693593;
constexpr double kLastDay = 2958465;

void AppendEscaped(QByteArray& out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    out.reserve(out.size() + utf8.size() + 2);
    out.append('"');
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (u < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out.append("\\u00");
                out.append(hex[u >> 4]);
                out.append(hex[u & 0xF]);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
}

}  // namespace

QString JsonDateTimeText(TDateTime value)
{
    // Anything outside the calendar's years (a damaged file can hold any
    // double) has no text; past the last day the split would not even be sound.
    if (!std::isfinite(value) || value < kFirstDay - 1 || value > kLastDay + 1)
        return QString();
    const QDate date = DateUtil::ToQDate(value);
    const QTime time = DateUtil::ToQTime(value);
    if (!date.isValid() || !time.isValid() || date.year() < 1 || date.year() > 9999)
        return QString();
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03d", date.year(), date.month(), date.day(),
                             time.hour(), time.minute(), time.second(), time.msec());
}

TJsonWriter::~TJsonWriter()
{
    if (m_wroteSomething)
        m_out << '\n';
}

void TJsonWriter::NewLine()
{
    m_out << '\n';
    for (size_t i = 0; i < m_levels.size(); ++i)
        m_out.Append("  ", 2);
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
        m_out << ',';
    level.empty = false;
    NewLine();
}

TJsonWriter& TJsonWriter::Key(const char* key)
{
    BeforeValue();
    QByteArray text;
    AppendEscaped(text, QString::fromLatin1(key));
    text.append(": ");
    m_out.Append(text);
    m_afterKey = true;
    return *this;
}

void TJsonWriter::BeginObject()
{
    BeforeValue();
    m_out << '{';
    m_levels.push_back({true, true});
}

void TJsonWriter::EndObject()
{
    const bool empty = m_levels.back().empty;
    m_levels.pop_back();
    if (!empty)
        NewLine();
    m_out << '}';
}

void TJsonWriter::BeginArray()
{
    BeforeValue();
    m_out << '[';
    m_levels.push_back({false, true});
}

void TJsonWriter::EndArray()
{
    const bool empty = m_levels.back().empty;
    m_levels.pop_back();
    if (!empty)
        NewLine();
    m_out << ']';
}

void TJsonWriter::String(const QString& text)
{
    BeforeValue();
    QByteArray escaped;
    AppendEscaped(escaped, text);
    m_out.Append(escaped);
}

void TJsonWriter::Number(double value)
{
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    BeforeValue();
    // The shortest text that reads back as the same double.
    m_out.Append(QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
}

void TJsonWriter::Integer(qint64 value)
{
    BeforeValue();
    m_out.Append(QByteArray::number(value));
}

void TJsonWriter::Bool(bool value)
{
    BeforeValue();
    m_out << (value ? "true" : "false");
}

void TJsonWriter::Null()
{
    BeforeValue();
    m_out << "null";
}

void TJsonWriter::DateTime(TDateTime value)
{
    const QString text = JsonDateTimeText(value);
    if (text.isEmpty())
        Null();
    else
        String(text);
}
