// The reader of CSV files: a byte-driven state machine that finds the quoted
// values of each record and reports record starts and field texts to a callback.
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
    TCSVParser& m_parser;
};

// Between fields: everything up to the opening quote is skipped.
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
// was a doubled one inside the value.
class TCSVStateWaitDelimetr : public TCSVState {
public:
    using TCSVState::TCSVState;
    TResult Feed(char c) override;
};

// Between records: empty lines, the LF of a CR LF and anything before the first
// quote are skipped.
class TCSVStateWaitBeginRecord : public TCSVState {
public:
    using TCSVState::TCSVState;
    TResult Feed(char c) override;
};

class TCSVParser {
public:
    enum TStateId { WaitBeginField = 0, WaitEndField, WaitDelimetr, WaitBeginRecord, StateCount };

    // Neither the stream nor the callback is owned.
    TCSVParser(QIODevice* stream, ICSVCallback* callback);
    ~TCSVParser();
    TCSVParser(const TCSVParser&) = delete;
    TCSVParser& operator=(const TCSVParser&) = delete;

    // Reads the stream from where it stands to its end. False only when the
    // stream or the callback is missing. A last field closed by its quote but not
    // followed by a line break is still delivered.
    bool Parse();
    // Whether the last parse stopped early: inside a quoted value whose closing
    // quote never came, or on a stream that failed to deliver.
    bool Truncated() const { return m_truncated; }

    // For the states.
    void SwitchTo(TStateId id) { m_current = m_states[id].get(); }
    TCSVState& Current() { return *m_current; }
    QByteArray& FieldText() { return m_fieldText; }

private:
    void Feed(char c);
    void Report(TCSVState::TResult result);

    QIODevice* m_stream;
    ICSVCallback* m_callback;
    QByteArray m_fieldText;
    std::array<std::unique_ptr<TCSVState>, StateCount> m_states;
    TCSVState* m_current = nullptr;
    bool m_truncated = false;
};
