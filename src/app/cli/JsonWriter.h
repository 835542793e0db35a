// A streaming JSON writer: keys come out in the order they are written (the
// documented order of the dump) and nothing is held in memory but a block of
// output. Containers down to a given depth put each member on a line of its
// own, indented two blanks per level; deeper ones are written on one line, so
// that a dump has one task per line. A dump of a hundred thousand tasks writes
// millions of values: they go straight into the block as bytes, without a
// string object for each.
#pragma once

#include "base/DateTime.h"
#include "cli/Output.h"

#include <QString>
#include <QUuid>

#include <string>
#include <vector>

class TJsonWriter {
public:
    // lineDepth: the containers at depth 1 (the document) to lineDepth break
    // their members onto lines of their own.
    TJsonWriter(TOutput& out, int lineDepth);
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
    // An item id as the program writes it: braced upper-case GUID text.
    void Id(const QUuid& id);
    void Number(double value);  // null for a value that is not finite
    void Integer(qint64 value);
    void Bool(bool value);
    void Null();
    // "yyyy-MM-ddTHH:mm:ss.zzz" of a stored day count, or null when it names no
    // day of the years 1 to 9999.
    void DateTime(TDateTime value);

private:
    struct Level {
        bool empty;
        bool lines;  // members on lines of their own
    };

    void BeforeValue();
    void NewLine();
    void Begin(char bracket);
    void End(char bracket);
    void Raw(const char* bytes, size_t size) { m_buffer.append(bytes, size); }
    void Settle();

    TOutput& m_out;
    std::string m_buffer;
    std::vector<Level> m_levels;
    int m_lineDepth;
    bool m_afterKey = false;
    bool m_wroteSomething = false;
};

// The dump's text of a date-time, or an empty text when it has none.
QString JsonDateTimeText(TDateTime value);
