/*
 * Checks the choice between Windows-1252 and UTF-8 for stored text. No marker tells the two apart,
 * so the decoder judges by the bytes alone, and the encoder has to avoid Windows-1252 output that
 * the decoder would take for UTF-8. The round trip test holds the two sides to that agreement.
 */
#include "base/TextCodec.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using testing_support::Hex;

TEST(TextCodec, ChoosesWindows1252WhenEveryCharacterFitsElseUtf8)
{
    struct Case {
        QString text;
        const char* hex;
    };
    // The choice is made for the whole text: one Cyrillic letter turns the é beside it from E9
    // into C3 A9.
    const Case cases[] = {
        {QStringLiteral("plain"), "70 6C 61 69 6E"},
        {QStringLiteral("caf\u00e9"), "63 61 66 E9"},
        {QStringLiteral("\u20ac\u2122\u0178"), "80 99 9F"},
        {QStringLiteral("\u0416"), "D0 96"},
        {QStringLiteral("\u00e9\u0416"), "C3 A9 D0 96"},
        // Fits Windows-1252, but those bytes would read back as UTF-8 "é".
        {QStringLiteral("\u00c3\u00a9"), "C3 83 C2 A9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextCodec::Encode(c.text), Hex(c.hex)) << c.text.toStdString();
}

TEST(TextCodec, DecodesValidUtf8WithHighBytesAsUtf8AndAllElseAsWindows1252)
{
    struct Case {
        const char* hex;
        QString text;
    };
    // Windows-1252 assigns no character to 81, 8D, 8F, 90 and 9D. They become the control
    // characters of the same number, so no byte is lost.
    const Case cases[] = {
        {"63 61 66 E9", QStringLiteral("caf\u00e9")},
        {"C3 A9", QStringLiteral("\u00e9")},
        {"80 81 8D 8F 90 9D", QStringLiteral("\u20ac\u0081\u008d\u008f\u0090\u009d")},
        {"C0 80", QStringLiteral("\u00c0\u20ac")},          // overlong, not UTF-8
        {"ED A0 80", QStringLiteral("\u00ed\u00a0\u20ac")},  // surrogate, not UTF-8
        {"E2 82", QStringLiteral("\u00e2\u201a")},           // cut short
        {"F0 9F 98 80", QString::fromUtf8("\xF0\x9F\x98\x80")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextCodec::Decode(Hex(c.hex)), c.text) << c.hex;
}

TEST(TextCodec, EveryTextRoundTrips)
{
    // The last text depends on that mapping: its two control characters are written as 81 8D,
    // which is not valid UTF-8 and so reads back unchanged.
    const QString texts[] = {
        QString(), QStringLiteral("abc"), QStringLiteral("\u00c3\u00a9"), QStringLiteral("na\u00efve \u20ac"),
        QStringLiteral("\u65e5\u672c"), QString::fromUtf8("\xF0\x9F\x98\x80 mixed \xC3\xA9"),
        QStringLiteral("\u0081\u008d"),
    };
    for (const QString& t : texts)
        EXPECT_EQ(TextCodec::Decode(TextCodec::Encode(t)), t) << t.toStdString();
}
