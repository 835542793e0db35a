#include "exchange/CSVEngine.h"

#include "base/TextCodec.h"

#include <QIODevice>
#include <QStringDecoder>

#include <optional>
#include <utility>

namespace {

constexpr char kQuote = '"';
constexpr qint64 kChunk = 64 * 1024;

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QByteArray kUtf16LeBom("\xFF\xFE");
const QByteArray kUtf16BeBom("\xFE\xFF");

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Turns the bytes of a file into the 8-bit text the states read. A UTF-8
// byte-order mark is dropped; after a UTF-16 one the text is re-encoded as
// UTF-8, which the value decoding then reads as such. Anything else passes
// unchanged.
class TInputDecoder {
public:
    // The bytes ready for the states; the first few wait until the byte-order
    // mark can be told.
    QByteArray Push(QByteArrayView bytes)
    {
        if (m_decided)
            return Convert(bytes);
        m_head.append(bytes);
        if (m_head.size() < kUtf8Bom.size())
            return QByteArray();
        return Decide();
    }

    // What is still held back at the end of the input.
    QByteArray Finish()
    {
        QByteArray rest = m_decided ? QByteArray() : Decide();
        if (m_utf16)
            rest += QString(m_utf16->decode(QByteArrayView())).toUtf8();  // a cut-off unit becomes U+FFFD
        return rest;
    }

private:
    QByteArray Decide()
    {
        m_decided = true;
        QByteArray head = std::exchange(m_head, QByteArray());
        if (head.startsWith(kUtf8Bom))
            return head.mid(kUtf8Bom.size());
        if (head.startsWith(kUtf16LeBom))
            m_utf16.emplace(QStringDecoder::Utf16LE);
        else if (head.startsWith(kUtf16BeBom))
            m_utf16.emplace(QStringDecoder::Utf16BE);
        else
            return head;
        return Convert(QByteArrayView(head).sliced(kUtf16LeBom.size()));
    }

    QByteArray Convert(QByteArrayView bytes)
    {
        // The decoder keeps a unit or a surrogate pair split between two reads.
        return m_utf16 ? QString(m_utf16->decode(bytes)).toUtf8() : bytes.toByteArray();
    }

    QByteArray m_head;
    bool m_decided = false;
    std::optional<QStringDecoder> m_utf16;
};

}  // namespace

bool TCSVState::EndsField(char c, TResult* result)
{
    if (c == ',') {
        m_parser.SwitchTo(TCSVParser::WaitBeginField);
        *result = FieldEnded;
        return true;
    }
    if (IsLineBreak(c)) {
        m_parser.SwitchTo(TCSVParser::WaitBeginRecord);
        *result = FieldAndLineEnded;
        return true;
    }
    return false;
}

TCSVState::TResult TCSVStateWaitBeginField::Feed(char c)
{
    if (c == kQuote) {
        m_parser.FieldText().clear();  // blanks before the quote are padding
        m_parser.SwitchTo(TCSVParser::WaitEndField);
        return Nothing;
    }
    TResult ended = Nothing;
    if (EndsField(c, &ended))
        return ended;
    m_parser.FieldText().append(c);
    if (!IsBlank(c))
        m_parser.SwitchTo(TCSVParser::InPlainField);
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
    TResult ended = Nothing;
    if (EndsField(c, &ended))
        return ended;
    if (c == kQuote) {
        m_parser.FieldText().append(kQuote);
        m_parser.SwitchTo(TCSVParser::WaitEndField);
        return Nothing;
    }
    if (IsBlank(c))
        return Nothing;
    // Text after the closing quote ("a"b) is kept rather than lost.
    m_parser.FieldText().append(c);
    m_parser.SwitchTo(TCSVParser::InPlainField);
    return Nothing;
}

TCSVState::TResult TCSVStateWaitBeginRecord::Feed(char c)
{
    if (IsLineBreak(c))
        return Nothing;
    // The parser hands the same byte to the new state as the field's first.
    m_parser.SwitchTo(TCSVParser::WaitBeginField);
    return RecordBegun;
}

TCSVState::TResult TCSVStateInPlainField::Feed(char c)
{
    TResult ended = Nothing;
    if (EndsField(c, &ended))
        return ended;
    m_parser.FieldText().append(c);
    return Nothing;
}

TCSVParser::TCSVParser(QIODevice* stream, ICSVCallback* callback)
    : m_stream(stream)
    , m_callback(callback)
{
    m_states[WaitBeginField] = std::make_unique<TCSVStateWaitBeginField>(*this);
    m_states[WaitEndField] = std::make_unique<TCSVStateWaitEndField>(*this);
    m_states[WaitDelimetr] = std::make_unique<TCSVStateWaitDelimetr>(*this);
    m_states[WaitBeginRecord] = std::make_unique<TCSVStateWaitBeginRecord>(*this);
    m_states[InPlainField] = std::make_unique<TCSVStateInPlainField>(*this);
    SwitchTo(WaitBeginRecord);
}

TCSVParser::~TCSVParser() = default;

void TCSVParser::Report(TCSVState::TResult result)
{
    switch (result) {
    case TCSVState::FieldEnded:
    case TCSVState::FieldAndLineEnded:
        m_callback->OnField(TextCodec::Decode(m_fieldText));
        m_fieldText.clear();
        break;
    case TCSVState::RecordBegun:
        m_callback->OnNewRecord();
        break;
    case TCSVState::Nothing:
        break;
    }
}

void TCSVParser::Feed(QByteArrayView bytes)
{
    for (const char c : bytes) {
        const TCSVState::TResult result = m_current->Feed(c);
        Report(result);
        if (result == TCSVState::RecordBegun)
            Report(m_current->Feed(c));
    }
}

bool TCSVParser::Parse()
{
    if (!m_stream || !m_callback)
        return false;
    SwitchTo(WaitBeginRecord);
    m_fieldText.clear();
    m_truncated = false;

    // Read in blocks; the states still see one byte at a time.
    TInputDecoder decoder;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = m_stream->read(chunk.data(), kChunk);
        if (n < 0)
            m_truncated = true;  // a device that is not open or failed midway
        if (n <= 0)
            break;
        Feed(decoder.Push(QByteArrayView(chunk).first(n)));
    }
    Feed(decoder.Finish());

    if (m_current == m_states[WaitEndField].get()) {
        m_truncated = true;
    } else if (m_current != m_states[WaitBeginRecord].get()) {
        // The input ends inside a record's last field: that field is complete.
        SwitchTo(WaitBeginRecord);
        Report(TCSVState::FieldAndLineEnded);
    }
    return true;
}
