// The reader of CSV files: a byte-driven state machine that finds the values of
// each record, quoted or not, and reports record starts and field texts to a
// callback. Our own files quote every value and end records with CR; files
// written by spreadsheets leave values unquoted and end records with LF or
// CR LF. Both read the same.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>

class QIODevice;
class TCSVParser;

// What the parser reports, in file order. A record's first field is announced
// by OnNewRecord before its OnField. An exception thrown here ends the parse
// and leaves Parse to the caller's handler.
class ICSVCallback {
public:
    virtual ~ICSVCallback() = default;
    virtual void OnField(const QString& text) = 0;
    virtual void OnNewRecord() = 0;
};

// One state of the parser; Feed takes the next byte and says what happened.
class TCSVState {
public:
    enum TResult { Nothing = 0, FieldEnded = 1, FieldAndLineEnded = 2, RecordBegun = 3 };

    explicit TCSVState(TCSVParser& parser)
        : m_parser(parser)
    {
    }
    virtual ~TCSVState() = default;
    TCSVState(const TCSVState&) = delete;
    TCSVState& operator=(const TCSVState&) = delete;

    virtual TResult Feed(char c) = 0;

protected:
    // Whether the byte ends the field: after a comma the next field begins,
    // after a line break the next record.
    bool EndsField(char c, TResult* result);

    TCSVParser& m_parser;
};

// At the start of a field: blanks before an opening quote are skipped, any
// other byte begins an unquoted value.
class TCSVStateWaitBeginField : public TCSVState {
public:
    using TCSVState::TCSVState;
    TResult Feed(char c) override;
};

// Inside quotes: every byte but a quote, line breaks included, is the value's.
class TCSVStateWaitEndField : public TCSVState {
public:
    using TCSVState::TCSVState;
    TResult Feed(char c) override;
};

// After a closing quote: a comma or a line break ends the field, a second quote
// was a doubled one inside the value, blanks are padding.
class TCSVStateWaitDelimetr : public TCSVState {
public:
    using TCSVState::TCSVState;
    TResult Feed(char c) override;
};

// Between records: empty lines and the LF of a CR LF are skipped; any other
// byte begins a record and is then read as the start of its first field.
class TCSVStateWaitBeginRecord : public TCSVState {
public:
    using TCSVState::TCSVState;
    TResult Feed(char c) override;
};

// An unquoted value: everything up to the next comma or line break, quotes
// included.
class TCSVStateInPlainField : public TCSVState {
public:
    using TCSVState::TCSVState;
    TResult Feed(char c) override;
};

class TCSVParser {
public:
    enum TStateId { WaitBeginField = 0, WaitEndField, WaitDelimetr, WaitBeginRecord, InPlainField, StateCount };

    // Neither the stream nor the callback is owned.
    TCSVParser(QIODevice* stream, ICSVCallback* callback);
    ~TCSVParser();
    TCSVParser(const TCSVParser&) = delete;
    TCSVParser& operator=(const TCSVParser&) = delete;

    // Reads the stream from where it stands to its end. False only when the
    // stream or the callback is missing. A last field not followed by a line
    // break is still delivered. A UTF-8 byte-order mark is dropped; a UTF-16
    // one (either byte order) makes the whole stream read as UTF-16. Other
    // input is 8-bit text, each value decoded by the program's text codec.
    bool Parse();
    // Whether the last parse stopped early: inside a quoted value whose closing
    // quote never came, or on a stream that failed to deliver.
    bool Truncated() const { return m_truncated; }

    // For the states.
    void SwitchTo(TStateId id) { m_current = m_states[id].get(); }
    QByteArray& FieldText() { return m_fieldText; }

private:
    void Feed(QByteArrayView bytes);
    void Report(TCSVState::TResult result);

    QIODevice* m_stream;
    ICSVCallback* m_callback;
    QByteArray m_fieldText;
    std::array<std::unique_ptr<TCSVState>, StateCount> m_states;
    TCSVState* m_current = nullptr;
    bool m_truncated = false;
};
