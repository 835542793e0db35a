/*
 * Checks how many terminal cells a text takes and how texts are cut to a given number of cells.
 * Both tests run through tables of UTF-16 texts with their expected results. The second also
 * measures each cut text with the function the first one tests, so a wrong width can make both
 * fail.
 */
#include "exchange/DisplayWidth.h"

#include <gtest/gtest.h>

TEST(DisplayWidth, CountsTheCellsATerminalGivesEachKindOfCharacter)
{
    struct Case {
        const char16_t* text;
        int cells;
        const char* what;
    };
    // Cells are neither code units nor characters: four hiragana, a blank and four katakana give 8
    // + 1 + 8 = 17. In the case with controls, only the escape character itself is dropped, and
    // the "[2J" after it still counts three. fromUtf16() reads up to the terminating zero, so no
    // text here can contain U+0000.
    const Case cases[] = {
        {u"", 0, "empty"},
        {u"Plan budget", 11, "ASCII"},
        {u"caf\u00E9 na\u00EFve \u00AD", 12, "Latin-1, the soft hyphen shown"},
        {u"\u65E5\u672C\u8A9E", 6, "CJK ideographs"},
        {u"\u3072\u3089\u304C\u306A \u30AB\u30BF\u30AB\u30CA", 17, "hiragana, a blank, katakana"},
        {u"\uD55C\uAD6D\uC5B4", 6, "Hangul syllables"},
        {u"\u1112\u1161\u11AB", 2, "conjoining Hangul jamo make one syllable"},
        {u"\uFF21\uFF22\uFF23", 6, "fullwidth Latin letters"},
        {u"\uFF71\uFF72", 2, "halfwidth katakana"},
        {u"\u3000", 2, "ideographic space"},
        {u"\U0001F600\U0001F680", 4, "emoji beyond the first plane"},
        {u"\U00020000", 2, "CJK extension B"},
        {u"e\u0301e\u0308", 2, "combining marks"},
        {u"\u0915\u094D\u0937", 2, "Devanagari with a virama"},
        {u"a\u20DD", 1, "enclosing mark"},
        {u"a\u200Bb\u200Dc\uFEFF", 3, "zero-width space, joiner, byte-order mark"},
        {u"\u2764\uFE0F", 1, "variation selector"},
        {u"\u3099\u302A", 0, "combining marks inside the wide blocks"},
        {u"a\x1B[2Jb\x7F\u0085", 5, "controls draw nothing"},
        {u"\u0410\u0411\u03A9", 3, "Cyrillic and Greek"},
        {u"\xD800x", 2, "a lone surrogate"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayWidth::Of(QString::fromUtf16(c.text)), c.cells) << c.what;
}

TEST(DisplayWidth, CutsTextsToTheirCellsWithAnEllipsis)
{
    struct Case {
        const char16_t* text;
        int cells;
        const char16_t* elided;
        const char* what;
    };
    // The ellipsis takes one cell of the limit. With 6 cells, two ideographs and the ellipsis make
    // 5, and a third ideograph would make 7, so one cell stays empty; with 7 it fits.
    const Case cases[] = {
        {u"Plan budget", 11, u"Plan budget", "fits exactly"},
        {u"Plan budget", 40, u"Plan budget", "fits with room"},
        {u"Plan budget", 6, u"Plan \u2026", "cut"},
        {u"Plan budget", 1, u"\u2026", "only the ellipsis fits"},
        {u"Plan budget", 0, u"", "no room at all"},
        {u"\u65E5\u672C\u8A9E\u306E\u540D\u524D", 6, u"\u65E5\u672C\u2026", "wide characters: one cell stays empty"},
        {u"\u65E5\u672C\u8A9E\u306E\u540D\u524D", 7, u"\u65E5\u672C\u8A9E\u2026", "wide characters fill the cut"},
        {u"cafe\u0301s ouverts", 5, u"cafe\u0301\u2026", "a mark stays with its letter"},
        {u"abcde\u0301", 5, u"abcde\u0301", "a final mark costs nothing"},
        {u"ab\U0001F600cd", 4, u"ab\u2026", "a character of two code units is not split"},
    };
    for (const Case& c : cases) {
        const QString elided = DisplayWidth::Elided(QString::fromUtf16(c.text), c.cells);
        EXPECT_EQ(elided, QString::fromUtf16(c.elided)) << c.what;
        // At most, not exactly, because of that empty cell and of texts shorter than the limit.
        EXPECT_LE(DisplayWidth::Of(elided), c.cells) << c.what;
    }
}
