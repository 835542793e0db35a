/*
 * Feeds raw bytes to the CSV parser and compares the callbacks it makes with an expected trace.
 * The bytes go into an open buffer and the callback appends to one string, so the order of records
 * and fields is checked along with their text. Truncation is a result of its own: on input that
 * ends inside quotes the parser still returns true, and Truncated tells that a value was lost.
 */
#include "exchange/CSVEngine.h"

#include <QBuffer>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Writes what the parser reports as one line: "R" for a record start, the
// field texts in brackets.
class TraceCallback : public ICSVCallback {
public:
    QString Trace;
    void OnField(const QString& text) override { Trace += QLatin1Char('[') + text + QLatin1Char(']'); }
    void OnNewRecord() override { Trace += QLatin1Char('R'); }
};

struct ParseResult {
    QString trace;
    bool truncated;
};

ParseResult Parse(const QByteArray& input)
{
    // QBuffer works on a changeable array that it does not own, hence the copy, which has to
    // outlive the buffer and the parser.
    QByteArray bytes = input;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TraceCallback callback;
    TCSVParser parser(&buffer, &callback);
    EXPECT_TRUE(parser.Parse());
    return {callback.Trace, parser.Truncated()};
}

struct TraceCase {
    const char* what;
    QByteArray input;
    const char* trace;
};

// Each input parses to its trace and to its end.
void ExpectTraces(std::initializer_list<TraceCase> cases)
{
    for (const TraceCase& c : cases) {
        const ParseResult result = Parse(c.input);
        EXPECT_EQ(result.trace, QString::fromUtf8(c.trace)) << c.what;
        EXPECT_FALSE(result.truncated) << c.what;
    }
}

}  // namespace

TEST(CSVParser, FindsQuotedValuesAndRecordsTheWayTheStatesSay)
{
    // An LF right after a CR belongs to the same line break, and empty lines report no record.
    // Inside quotes, commas and line breaks are plain text and a doubled quote gives one quote. Of
    // four quotes in a row, the outer two delimit the value and the inner two make it a single
    // quote.
    ExpectTraces({
        {"records ended by CR", "\"a\",\"b\"\r\"c\",\"d\"\r", "R[a][b]R[c][d]"},
        {"records ended by CR LF", "\"a\",\"b\"\r\n\"c\",\"d\"\r\n", "R[a][b]R[c][d]"},
        {"records ended by LF", "\"a\",\"b\"\n\"c\",\"d\"\n", "R[a][b]R[c][d]"},
        {"a doubled quote is one quote", "\"say \"\"hi\"\"\"\r", "R[say \"hi\"]"},
        {"a value that is one quote", "\"\"\"\"\r", "R[\"]"},
        {"commas and line breaks inside quotes", "\"a,b\r\nc\nd\"\r", "R[a,b\r\nc\nd]"},
        {"empty values", "\"\",\"\"\r", "R[][]"},
        {"empty lines between records", "\r\n\r\n\n\"a\"\r\n\r\n\"b\"\r", "R[a]R[b]"},
        {"a byte-order mark before the first record", "\xEF\xBB\xBF\"a\"\r", "R[a]"},
        {"the last field without a line break", "\"h\"\r\"a\",\"b\"", "R[h]R[a][b]"},
        {"no input", "", ""},
    });
}

TEST(CSVParser, ReadsUnquotedValuesAsSpreadsheetsWriteThem)
{
    // Blanks are judged by what comes next. Before an opening quote they are dropped, but before
    // other text or a comma they belong to the value, and a later quote is then an ordinary
    // character. After a closing quote blanks are dropped and other text is appended, so "a"
    // followed by two blanks and x reads as ax.
    ExpectTraces({
        {"a file without quotes", "id,name,priority\r\n,Task,High\r\n", "R[id][name][priority]R[][Task][High]"},
        {"records ended by CR", "a,b\rc,d\r", "R[a][b]R[c][d]"},
        {"quoted and unquoted values mixed", "\"a\", junk ,\"b\"\r", "R[a][ junk ][b]"},
        {"empty values in the middle and at both ends", ",a,,b,\n", "R[][a][][b][]"},
        {"blanks before an opening quote are padding", "\"a\",  \"b\"\r", "R[a][b]"},
        {"blanks alone are a value", "a,  ,b\r", "R[a][  ][b]"},
        {"a quote inside an unquoted value is kept", "5\" pipe,x\r", "R[5\" pipe][x]"},
        {"text after a closing quote is kept, blanks there are padding", "\"a\"  x,\"b\" \r", "R[ax][b]"},
        {"bytes before a record's first quote", "  x\"a\"\r", "R[  x\"a\"]"},
        {"a byte-order mark before unquoted text", "\xEF\xBB\xBFname,due\r", "R[name][due]"},
        {"the last value without a line break", "h\ra,b", "R[h]R[a][b]"},
        {"a comma that ends the input", "a,", "R[a][]"},
    });
}

TEST(CSVParser, ReadsUtf16InEitherByteOrderAfterItsByteOrderMark)
{
    // A character outside the first plane is a surrogate pair; the extra "x"
    // puts one of the pairs across the edge of the first read block.
    const QString smile = QStringLiteral("\U0001F600");
    // One x and 20000 surrogate pairs make 40001 UTF-16 units, or 80002 bytes, so this value alone
    // is longer than 64 KiB.
    const QString value = QStringLiteral("x") + smile.repeated(20000);
    const QString text = QStringLiteral("name,note\r\n\"caf\u00E9, \u65E5\u672C\",") + value + QStringLiteral("\r\n");
    const QString expected = QStringLiteral("R[name][note]R[caf\u00E9, \u65E5\u672C][") + value + QLatin1Char(']');
    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        // The encoder writes no byte-order mark unless asked, and the mark is what tells the two
        // byte orders apart.
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        const QByteArray bytes = encoder.encode(text);
        ASSERT_GT(bytes.size(), 64 * 1024);
        const ParseResult result = Parse(bytes);
        EXPECT_EQ(result.trace, expected) << (encoding == QStringConverter::Utf16LE ? "LE" : "BE");
        EXPECT_FALSE(result.truncated);
    }
}

TEST(CSVParser, AValueWhoseClosingQuoteNeverComesIsNotDeliveredAndMarksTheInputTruncated)
{
    // The comma after "a" completes that field, so it is delivered. The CR LF at the end lies
    // inside the open quotes and therefore closes neither the value nor the record.
    const ParseResult open = Parse("\"h\"\r\"a\",\"unfinished\r\n");
    EXPECT_EQ(open.trace, QStringLiteral("R[h]R[a]"));
    EXPECT_TRUE(open.truncated);
}

// A lone E9 or 80 byte is not valid UTF-8 and is read as Windows-1252, while C3 A9 is valid UTF-8
// and gives one character instead of the two that Windows-1252 would show.
TEST(CSVParser, DecodesEachValueWithTheProgramsCodec)
{
    // Windows-1252 bytes and UTF-8 bytes each read back as the same text.
    EXPECT_EQ(Parse("\"caf\xE9\"\r").trace, QStringLiteral("R[caf\u00E9]"));
    EXPECT_EQ(Parse("\"caf\xC3\xA9\"\r").trace, QStringLiteral("R[caf\u00E9]"));
    EXPECT_EQ(Parse("\"\x80\"\r").trace, QStringLiteral("R[\u20AC]"));
    EXPECT_EQ(Parse("\"\xE6\x97\xA5\"\r").trace, QStringLiteral("R[\u65E5]"));
}

TEST(CSVParser, ValuesLongerThanOneReadBlockKeepEveryByte)
{
    // Doubled quotes and line breaks fall on both sides of the block edges.
    QByteArray value;
    // This makes 10000 doubled quotes, 5454 line breaks and 54546 letters, 85454 bytes in all.
    // Since i = 0 gives a doubled quote, the input starts with three quotes: the opening one and a
    // pair.
    for (int i = 0; i < 70000; ++i)
        value += (i % 7 == 0) ? QByteArray("\"\"") : (i % 11 == 0 ? QByteArray("\r\n") : QByteArray("x"));
    const ParseResult result = Parse("\"" + value + "\",\"end\"\r");
    QByteArray expected = value;
    // Doubled quotes are never neighbours in the value, so a plain left-to-right replacement
    // collapses them just as the parser should.
    expected.replace("\"\"", "\"");
    EXPECT_EQ(result.trace, QStringLiteral("R[") + QString::fromLatin1(expected) + QStringLiteral("][end]"));
}

TEST(CSVParser, RefusesToRunWithoutStreamOrCallbackAndStopsOnADeviceThatIsNotOpen)
{
    QBuffer buffer;
    TraceCallback callback;
    EXPECT_FALSE(TCSVParser(nullptr, &callback).Parse());
    EXPECT_FALSE(TCSVParser(&buffer, nullptr).Parse());

    TCSVParser closed(&buffer, &callback);
    // A null stream or callback makes Parse return false. A device that cannot be read counts as
    // input that broke off: Parse returns true, Truncated is set and no callback is made.
    EXPECT_TRUE(closed.Parse());
    EXPECT_TRUE(closed.Truncated());
    EXPECT_TRUE(callback.Trace.isEmpty());
}

TEST(CSVParser, ParsingAgainStartsFromAClearState)
{
    // The first input stops inside quotes, which leaves the parser in the middle of a value. If
    // that state or the truncated flag survived, the second run would give a wrong trace or report
    // a cut that is not there.
    QByteArray first = "\"a\",\"open";
    QBuffer buffer(&first);
    buffer.open(QIODevice::ReadOnly);
    TraceCallback callback;
    TCSVParser parser(&buffer, &callback);
    parser.Parse();
    ASSERT_TRUE(parser.Truncated());

    QByteArray second = "\"b\"\r";
    // QBuffer ignores setBuffer while it is open, so it must be closed first.
    buffer.close();
    buffer.setBuffer(&second);
    buffer.open(QIODevice::ReadOnly);
    callback.Trace.clear();
    parser.Parse();
    EXPECT_EQ(callback.Trace, QStringLiteral("R[b]"));
    EXPECT_FALSE(parser.Truncated());
}
