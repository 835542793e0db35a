#include "exchange/CSVEngine.h"

#include "persistence/TextCodec.h"

#include <QIODevice>

namespace {

constexpr char kQuote = '"';
constexpr qint64 kChunk = 64 * 1024;

}  // namespace

TCSVState::TResult TCSVStateWaitBeginField::Feed(char c)
{
    if (c != kQuote)
        return Nothing;
    m_parser.FieldText().clear();
    m_parser.SwitchTo(TCSVParser::WaitEndField);
    return Nothing;
}

TCSVState::TResult TCSVStateWaitEndField::Feed(char c)
{
    if (c == kQuote)
        m_parser.SwitchTo(TCSVParser::WaitDelimetr);
    else
        m_parser.FieldText().append(c);
    return Nothing;
}

TCSVState::TResult TCSVStateWaitDelimetr::Feed(char c)
{
    switch (c) {
    case ',':
        m_parser.SwitchTo(TCSVParser::WaitBeginField);
        return FieldEnded;
    case '\r':
    case '\n':
        m_parser.SwitchTo(TCSVParser::WaitBeginRecord);
        return FieldAndLineEnded;
    case kQuote:
        m_parser.FieldText().append(kQuote);
        m_parser.SwitchTo(TCSVParser::WaitEndField);
        return Nothing;
    default:
        return Nothing;
    }
}

TCSVState::TResult TCSVStateWaitBeginRecord::Feed(char c)
{
    if (c != kQuote)
        return Nothing;
    m_parser.SwitchTo(TCSVParser::WaitBeginField);
    m_parser.Current().Feed(c);
    return RecordBegun;
}

TCSVParser::TCSVParser(QIODevice* stream, ICSVCallback* callback)
    : m_stream(stream)
    , m_callback(callback)
{
    m_states[WaitBeginField] = std::make_unique<TCSVStateWaitBeginField>(*this);
    m_states[WaitEndField] = std::make_unique<TCSVStateWaitEndField>(*this);
    m_states[WaitDelimetr] = std::make_unique<TCSVStateWaitDelimetr>(*this);
    m_states[WaitBeginRecord] = std::make_unique<TCSVStateWaitBeginRecord>(*this);
    SwitchTo(WaitBeginRecord);
}

TCSVParser::~TCSVParser() = default;

void TCSVParser::Report(TCSVState::TResult result)
{
    switch (result) {
    case TCSVState::FieldEnded:
    case TCSVState::FieldAndLineEnded:
        m_callback->OnField(TextCodec::Decode(m_fieldText));
        break;
    case TCSVState::RecordBegun:
        m_callback->OnNewRecord();
        break;
    case TCSVState::Nothing:
        break;
    }
}

void TCSVParser::Feed(char c)
{
    Report(m_current->Feed(c));
}

bool TCSVParser::Parse()
{
    if (!m_stream || !m_callback)
        return false;
    SwitchTo(WaitBeginRecord);
    m_fieldText.clear();
    m_truncated = false;

    // Read in blocks; the states still see one byte at a time.
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = m_stream->read(chunk.data(), kChunk);
        if (n < 0)
            m_truncated = true;  // a device that is not open or failed midway
        if (n <= 0)
            break;
        for (qint64 i = 0; i < n; ++i)
            Feed(chunk.at(i));
    }

    if (m_current == m_states[WaitDelimetr].get()) {
        // The file ends right after a closing quote: that field is complete.
        SwitchTo(WaitBeginRecord);
        Report(TCSVState::FieldAndLineEnded);
    } else if (m_current == m_states[WaitEndField].get()) {
        m_truncated = true;
    }
    return true;
}
