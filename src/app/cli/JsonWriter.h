// A streaming JSON writer: keys come out in the order they are written (the
// documented order of the dump), nothing is held in memory but a block of
// output, and the text is indented two blanks per level. A dump of a hundred
// thousand tasks writes millions of values, so values go straight into the
// block as bytes, without a string object for each.
#pragma once

#include "cli/Output.h"
#include "kernel/DateTime.h"

#include <QByteArray>
#include <QString>

#include <vector>

class TJsonWriter {
public:
    explicit TJsonWriter(TOutput& out);
    // Ends the document with a line break and hands the rest to the output.
    ~TJsonWriter();
    TJsonWriter(const TJsonWriter&) = delete;
    TJsonWriter& operator=(const TJsonWriter&) = delete;

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The key of the next value inside an object; plain ASCII without quotes
    // or backslashes (the dump's own names).
    TJsonWriter& Key(const char* key);

    void String(const QString& text);
    void Number(double value);  // null for a value that is not finite
    void Integer(qint64 value);
    void Bool(bool value);
    void Null();
    // "yyyy-MM-ddTHH:mm:ss.zzz" of a stored day count, or null when it names no
    // day of the years 1 to 9999.
    void DateTime(TDateTime value);

private:
    struct Level {
        bool isObject;
        bool empty;
    };

    void BeforeValue();
    void NewLine();
    void Raw(const char* bytes, qsizetype size) { m_buffer.append(bytes, size); }
    void Settle();

    TOutput& m_out;
    QByteArray m_buffer;
    std::vector<Level> m_levels;
    bool m_afterKey = false;
    bool m_wroteSomething = false;
};

// The dump's text of a date-time, or an empty text when it has none.
QString JsonDateTimeText(TDateTime value);
