/*
 * Exercises TSettings against real files and CommaText against plain strings, pinning both the
 * text stored and the values read back. Many settings tests run in two steps: one TSettings writes
 * and calls UpdateFile, then a second one opens the same path, so the values come from the disk
 * and not from memory. Others seed the file with raw bytes first, to fix how hand-edited, old or
 * unreadable files are treated. Each fixture test works in its own temporary folder; the default
 * locale is process-wide state, changed only through LocaleScope.
 */
#include "base/CommaText.h"
#include "persistence/Settings.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using testing_support::Dt;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return m_dir.filePath(name); }
    QString Ini() const { return PathOf(QStringLiteral("test.dsk")); }

    // Replaces the whole file with exactly these bytes, so a test controls line ends and encoding.
    // A failed ASSERT_TRUE returns from this helper only; the calling test is marked failed but
    // runs on.
    void WriteFile(const QByteArray& bytes) const
    {
        QFile f(Ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A file that cannot be opened and an empty file both give an empty array.
    QByteArray FileBytes() const
    {
        QFile f(Ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A new fixture object is built for each test, so no file is carried over from one to the
    // next; the folder is removed with it.
    QTemporaryDir m_dir;
};

const QString S = QStringLiteral("Sec");

// Sets the default locale for one scope.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    // Goes back to a fixed English (United States) locale, not to the one set before, so an inner
    // scope would not restore an outer one.
    ~LocaleScope() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

}  // namespace

TEST_F(SettingsTest, WritesEachTypeInItsTextFormAndReadsItBack)
{
    struct Case {
        const char* key;
        QVariant value;
        const char* text;
    };
    // Dates are stored as a day count in which 1 January of year 1 is day 1. 30 December 1899 is
    // day 693594, and 15 May 2024 lies 45427 days later: 693594 + 45427 = 739021.
    const Case cases[] = {
        {"BoolTrue", true, "Y"},
        {"BoolFalse", false, "N"},
        {"Int", qint32(-42), "-42"},
        {"Int64", qint64(1) << 40, "1099511627776"},
        {"UInt", quint32(4000000000u), "4000000000"},
        {"Byte", QVariant::fromValue<uchar>(200), "200"},
        {"Float", 1.5, "1.5"},
        {"FloatTenth", 0.1, "0.1"},
        {"String", QStringLiteral("C:\\Data\\a b.tvdb"), "C:\\Data\\a b.tvdb"},
        {"Date", QDate(2024, 5, 15), "739021"},
        {"DayZero", QDate(1899, 12, 30), "693594"},
        {"YearOne", QDate(1, 1, 1), "1"},
    };
    {
        TSettings ini(Ini());
        for (const Case& c : cases)
            ini.WriteValue(S, QString::fromLatin1(c.key), c.value);
        ini.UpdateFile();
    }
    const QString text = QString::fromUtf8(FileBytes());
    TSettings ini(Ini());
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        // The line breaks on both sides force a whole-line match: without the first, "Int=" would
        // also be found inside "UInt=", and without the last, "1" would match "1.5". The section
        // header supplies the break before the first key.
        EXPECT_TRUE(text.contains(u'\n' + key + u'=' + QString::fromLatin1(c.text) + u'\n')) << c.key << "\n" << text.toStdString();
        // The default carries only a type here, and that type decides how the stored text is
        // parsed.
        const QVariant back = ini.ReadValue(S, key, QVariant(c.value.metaType()));
        EXPECT_EQ(back.metaType(), c.value.metaType()) << c.key;
        EXPECT_EQ(back, c.value) << c.key;
    }
}

TEST_F(SettingsTest, OnlyAnExactCapitalYIsTrue)
{
    WriteFile("[Sec]\nA=Y\nB=y\nC=Yes\nD=1\nE=true\nF=\nG= Y\n");
    TSettings ini(Ini());
    EXPECT_TRUE(ini.ReadBool(S, QStringLiteral("A"), false));
    // The default is the opposite of the expected result, so falling back to it would fail the
    // test. An empty value, as in F, counts as present and reads as false.
    for (const char* key : {"B", "C", "D", "E", "F"})
        EXPECT_FALSE(ini.ReadBool(S, QString::fromLatin1(key), true)) << key;
    // Blanks around a value are not part of it.
    EXPECT_TRUE(ini.ReadBool(S, QStringLiteral("G"), false));
}

// The default of 5 tells a failed conversion, which gives 0, from an absent key, which would give
// 5.
TEST_F(SettingsTest, TextThatIsNotANumberOfTheTypeReadsAsZero)
{
    WriteFile("[Sec]\nWord=abc\nPadded= 17 \nBig=99999999999\nNegative=-1\nHalf=2.5\nFloatWord=x1\n");
    TSettings ini(Ini());
    EXPECT_EQ(ini.ReadInteger(S, QStringLiteral("Word"), 5), 0);
    EXPECT_EQ(ini.ReadInteger(S, QStringLiteral("Padded"), 5), 17);
    EXPECT_EQ(ini.ReadInteger(S, QStringLiteral("Big"), 5), 0);
    // The limit depends on the type asked for: 99999999999 is too big for 32 bits and read as 0
    // above, but fits in 64 bits.
    EXPECT_EQ(ini.ReadValue(S, QStringLiteral("Big"), qint64(5)).toLongLong(), 99999999999LL);
    // A negative number is refused for an unsigned type; it does not wrap round to 4294967295.
    EXPECT_EQ(ini.ReadValue(S, QStringLiteral("Negative"), quint32(5)).toUInt(), 0u);
    // A fraction is not cut down to 2; the whole text must be an integer.
    EXPECT_EQ(ini.ReadInteger(S, QStringLiteral("Half"), 5), 0);
    EXPECT_EQ(ini.ReadFloat(S, QStringLiteral("FloatWord"), 5.0), 0.0);
}

TEST_F(SettingsTest, FloatsWrittenUnderACommaLocaleReadBackEqualUnderAnyLocale)
{
    // These are compared for exact equality later, so the text must hold enough digits for 1/3 and
    // an exponent range that covers 1e-300.
    const double values[] = {1.5, 0.1, -1234.5678, 1.0 / 3.0, 1e-300, 6.02214076e23};
    {
        LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        // If the comma locale were not in force, the check for commas in the file would prove
        // nothing.
        ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
        TSettings ini(Ini());
        for (int i = 0; i < int(std::size(values)); ++i)
            ini.WriteFloat(S, QStringLiteral("F%1").arg(i), values[i]);
        ini.UpdateFile();
    }
    EXPECT_FALSE(FileBytes().contains(',')) << FileBytes().constData();
    for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::French, QLocale::France)}) {
        LocaleScope scope(locale);
        TSettings ini(Ini());
        for (int i = 0; i < int(std::size(values)); ++i)
            EXPECT_EQ(ini.ReadFloat(S, QStringLiteral("F%1").arg(i), 0.0), values[i]) << locale.name().toStdString();
    }
}

TEST_F(SettingsTest, AHandWrittenDecimalOfTheUsersLocaleStillReads)
{
    WriteFile("[Sec]\nF=2,25\n");
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(TSettings(Ini()).ReadFloat(S, QStringLiteral("F"), 0.0), 2.25);
}

TEST_F(SettingsTest, DatesKeepTheDayAndDropTheTime)
{
    {
        TSettings ini(Ini());
        ini.WriteDate(S, QStringLiteral("D"), Dt(2024, 5, 15, 14, 7, 9));
        // This day lies before 30 December 1899, so dates on the far side of that day must survive
        // as well.
        ini.WriteDate(S, QStringLiteral("Old"), Dt(1850, 3, 1));
        ini.UpdateFile();
    }
    TSettings ini(Ini());
    EXPECT_EQ(ini.ReadString(S, QStringLiteral("D"), QString()), QStringLiteral("739021"));
    EXPECT_EQ(ini.ReadDate(S, QStringLiteral("D"), 0), Dt(2024, 5, 15));
    EXPECT_EQ(ini.ReadDate(S, QStringLiteral("Old"), 0), Dt(1850, 3, 1));
    EXPECT_EQ(ini.ReadValue(S, QStringLiteral("D"), QDateTime()).toDateTime(), QDateTime(QDate(2024, 5, 15), QTime(0, 0)));
}

TEST_F(SettingsTest, AnAbsentKeyYieldsTheDefaultUnchanged)
{
    WriteFile("[Sec]\nOther=1\n");
    TSettings ini(Ini());
    const QVariant defaults[] = {QVariant(), QVariant(7), QVariant(true), QVariant(2.5), QVariant(QStringLiteral("d")),
                                 QVariant(QDate(2020, 1, 2)), QVariant(QByteArray("raw"))};
    // With no stored text there is nothing to parse, so even an invalid variant or a byte array
    // comes back as given. The same byte array type is an error once the key exists.
    for (const QVariant& d : defaults) {
        EXPECT_EQ(ini.ReadValue(S, QStringLiteral("Missing"), d), d) << d.typeName();
        // "Other" exists, but in [Sec]; a key must not be found through another section.
        EXPECT_EQ(ini.ReadValue(QStringLiteral("NoSection"), QStringLiteral("Other"), d), d) << d.typeName();
    }
}

TEST_F(SettingsTest, AnUntypedDefaultGivesTextOrAnErrorNamingFileSectionAndKey)
{
    WriteFile("[Sec]\nFull=text\nEmpty=\n");
    TSettings ini(Ini());
    const QVariant full = ini.ReadValue(S, QStringLiteral("Full"), QVariant());
    EXPECT_EQ(full.metaType().id(), QMetaType::QString);
    EXPECT_EQ(full.toString(), QStringLiteral("text"));

    // Catches by hand because the message is checked too: it must name the file, the section and
    // the key. ADD_FAILURE is reached only if the read did not throw.
    const auto expectError = [&](const char* key, const QVariant& def) {
        try {
            ini.ReadValue(S, QString::fromLatin1(key), def);
            ADD_FAILURE() << key << ": no error";
        } catch (const ESettingsError& e) {
            const QString what = QString::fromUtf8(e.what());
            EXPECT_TRUE(what.contains(Ini())) << e.what();
            EXPECT_TRUE(what.contains(QStringLiteral("[Sec]"))) << e.what();
            EXPECT_TRUE(what.contains(QString::fromLatin1(key))) << e.what();
        }
    };
    // An invalid default gives no type to read as, so text comes back as a string, but an empty
    // value is an error.
    expectError("Empty", QVariant());
    expectError("Full", QVariant(QByteArray("raw")));
    expectError("Full", QVariant(QStringList{QStringLiteral("a")}));
    EXPECT_THROW(ini.WriteValue(S, QStringLiteral("X"), QVariant(QStringList())), EWriteError);
}

TEST_F(SettingsTest, KeepsWhatItDoesNotWriteAndFindsNamesInAnyCase)
{
    WriteFile("; kept comment\n[Options]\nautosavemin=5\nUnknown=stay\n\n[Other]\nA=1\n");
    {
        TSettings ini(Ini());
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("OPTIONS"), QStringLiteral("AutoSaveMin"), 2), 5);
        ini.WriteInteger(QStringLiteral("Options"), QStringLiteral("AutoSaveMin"), 7);
        ini.WriteBool(QStringLiteral("Options"), QStringLiteral("New"), true);
        ini.WriteString(QStringLiteral("Third"), QStringLiteral("K"), QStringLiteral("v"));
        ini.UpdateFile();
    }
    // The existing key keeps its own spelling, "autosavemin". The new key goes after the last key
    // of its section, before the blank line, and the new section goes at the end.
    EXPECT_EQ(FileBytes(), QByteArray("; kept comment\n[Options]\nautosavemin=7\nUnknown=stay\nNew=Y\n\n"
                                      "[Other]\nA=1\n[Third]\nK=v\n"));
}

TEST_F(SettingsTest, NoValueCanAddLinesOrKeysAndEveryTextComesBackAsTyped)
{
    // Written raw, the first text would turn into a key "Injected" and a section [Evil]. The
    // others try blanks at the ends, a leading equals sign, control characters, a percent sequence
    // and non-ASCII letters.
    const QString texts[] = {
        QStringLiteral("first\nInjected=1\n[Evil]"), QStringLiteral("  leading and trailing  "),
        QStringLiteral("=starts with equals"), QStringLiteral("tab\tinside"), QStringLiteral("cr\rlf\n"),
        QStringLiteral("%41 is not decoded"), QStringLiteral("caf\u00e9 \u65e5\u672c"), QStringLiteral("a=b;c"),
    };
    {
        TSettings ini(Ini());
        for (int i = 0; i < int(std::size(texts)); ++i)
            ini.WriteString(S, QStringLiteral("K%1").arg(i), texts[i]);
        ini.UpdateFile();
    }
    TSettings ini(Ini());
    EXPECT_EQ(ini.ReadSection(S).size(), qsizetype(std::size(texts)));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Evil")));
    EXPECT_FALSE(ini.ValueExists(S, QStringLiteral("Injected")));
    for (int i = 0; i < int(std::size(texts)); ++i)
        EXPECT_EQ(ini.ReadString(S, QStringLiteral("K%1").arg(i), QString()), texts[i]) << i;
    // Ordinary texts are stored exactly as typed.
    EXPECT_TRUE(FileBytes().contains("\nK5=%41 is not decoded\n"));
    EXPECT_TRUE(FileBytes().contains("\nK7=a=b;c\n"));
}

TEST_F(SettingsTest, NamesThatCannotBeStoredAreRefused)
{
    TSettings ini(Ini());
    // The first five pairs have a bad key, the last three a bad section. Written as they are, such
    // names would read back differently: "a=b" would split at the equals sign, and ";comment"
    // would become a comment line.
    const std::pair<const char*, const char*> bad[] = {
        {"Sec", "a=b"}, {"Sec", ""}, {"Sec", "line\nbreak"}, {"Sec", " padded"}, {"Sec", ";comment"},
        {"Se]c", "k"}, {"", "k"}, {"Sec\n", "k"},
    };
    for (const auto& [section, key] : bad)
        EXPECT_THROW(ini.WriteString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("v")),
                     EWriteError)
            << section << "/" << key;
    // Refusal comes before any change, so eight failed writes leave nothing to save.
    EXPECT_FALSE(ini.Modified());
}

TEST_F(SettingsTest, ReadsOldWindowsFiles)
{
    // Windows-1252 bytes, a byte-order mark, CR LF line ends, blanks around names.
    WriteFile("\xEF\xBB\xBF[Sec]\r\nName = caf\xE9\r\n  Path=C:\\Data\\x.tvdb\r\n");
    // The mark must be skipped for [Sec] to be recognised. It announces UTF-8, yet a lone E9 byte
    // is not valid UTF-8 and still has to read as é.
    TSettings ini(Ini());
    EXPECT_EQ(ini.ReadString(S, QStringLiteral("Name"), QString()), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(ini.ReadString(S, QStringLiteral("Path"), QString()), QStringLiteral("C:\\Data\\x.tvdb"));
}

TEST_F(SettingsTest, AMissingFileReadsEmptyAndIsCreatedWithItsFolderByTheFirstSave)
{
    // Neither "new" nor "Dsk" exists yet, so the save has to create both folders.
    const QString path = PathOf(QStringLiteral("new/Dsk/x.dsk"));
    {
        TSettings ini(path);
        EXPECT_FALSE(ini.SectionExists(S));
        EXPECT_EQ(ini.ReadInteger(S, QStringLiteral("K"), 9), 9);
        ini.WriteInteger(S, QStringLiteral("K"), 1);
        ini.UpdateFile();
    }
    EXPECT_EQ(TSettings(path).ReadInteger(S, QStringLiteral("K"), 9), 1);
}

TEST_F(SettingsTest, ChangesNotYetWrittenAreWrittenWhenTheSettingsGo)
{
    // The temporary is destroyed at the end of this statement, and its destructor does the saving
    // without a call to UpdateFile.
    TSettings(Ini()).WriteString(S, QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_EQ(TSettings(Ini()).ReadString(S, QStringLiteral("K"), QString()), QStringLiteral("v"));
}

TEST_F(SettingsTest, AReadOnlyFileIsNotReplacedAndTheSaveFails)
{
    WriteFile("[Sec]\nK=old\n");
    QFile::setPermissions(Ini(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    {
        TSettings ini(Ini());
        ini.WriteString(S, QStringLiteral("K"), QStringLiteral("new"));
        EXPECT_THROW(ini.UpdateFile(), EWriteError);
    }
    // Checked after the object is gone, so its destructor must not have replaced the file either.
    EXPECT_EQ(FileBytes(), QByteArray("[Sec]\nK=old\n"));
}

TEST_F(SettingsTest, AFileThatCouldNotBeReadIsNeverOverwritten)
{
    // Far larger than any settings file: not read, so not ours to replace.
    QByteArray big(17 * 1024 * 1024, 'x');
    big.prepend("[Sec]\nK=old\n");
    WriteFile(big);
    TSettings ini(Ini());
    // K=old stands at the very start of the file, but no part of an oversized file is used, so the
    // default is returned.
    EXPECT_EQ(ini.ReadString(S, QStringLiteral("K"), QStringLiteral("default")), QStringLiteral("default"));
    ini.WriteString(S, QStringLiteral("K"), QStringLiteral("new"));
    EXPECT_THROW(ini.UpdateFile(), EWriteError);
    EXPECT_EQ(QFile(Ini()).size(), big.size());
}

TEST_F(SettingsTest, WritingTheStoredValueAgainChangesNothing)
{
    WriteFile("[Sec]\nK=v\nB=Y\n");
    TSettings ini(Ini());
    // The lower-case "k" finds the stored "K", and an equal value does not mark the settings as
    // modified.
    ini.WriteString(S, QStringLiteral("k"), QStringLiteral("v"));
    ini.WriteBool(S, QStringLiteral("B"), true);
    EXPECT_FALSE(ini.Modified());
    ini.DeleteKey(S, QStringLiteral("Absent"));
    ini.EraseSection(QStringLiteral("Absent"));
    EXPECT_FALSE(ini.Modified());
    ini.EraseSection(S);
    EXPECT_TRUE(ini.Modified());
    ini.UpdateFile();
    // [Sec] was the only section, so erasing it leaves no bytes at all.
    EXPECT_EQ(FileBytes(), QByteArray());
}

TEST(CommaText, QuotesOnlyEntriesThatNeedIt)
{
    struct Case {
        QStringList entries;
        const char* text;
    };
    // Each pair must hold in both directions. An empty list gives empty text, so a list of one
    // empty entry needs a pair of quotes to stay distinct; between commas an empty entry needs
    // none. A quote inside an entry is doubled.
    const Case cases[] = {
        {{}, ""},
        {{QString()}, "\"\""},
        {{QStringLiteral("/a/x.tvdb"), QStringLiteral("/b/y.tvdb")}, "/a/x.tvdb,/b/y.tvdb"},
        {{QStringLiteral("/my files/x.tvdb")}, "\"/my files/x.tvdb\""},
        {{QStringLiteral("a,b"), QStringLiteral("say \"hi\""), QStringLiteral("tab\there")},
         "\"a,b\",\"say \"\"hi\"\"\",\"tab\there\""},
        {{QStringLiteral("a"), QString(), QStringLiteral("b")}, "a,,b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommaText::Join(c.entries), QString::fromLatin1(c.text));
        EXPECT_EQ(CommaText::Split(QString::fromLatin1(c.text)), c.entries) << c.text;
    }
}

TEST(CommaText, BlanksOutsideQuotesSeparateAndOddFormsStillRead)
{
    struct Case {
        const char* text;
        QStringList entries;
    };
    // Only Split is checked, since Join would not give these forms back: "a b" would become "a,b".
    // Blanks around a comma add no entries, a trailing comma adds an empty one, a missing closing
    // quote runs to the end, and a closing quote ends its entry even with no separator after it.
    const Case cases[] = {
        {"a b", {QStringLiteral("a"), QStringLiteral("b")}},
        {"  a , b  ", {QStringLiteral("a"), QStringLiteral("b")}},
        {"a,", {QStringLiteral("a"), QString()}},
        {"\"unclosed, rest", {QStringLiteral("unclosed, rest")}},
        {"\"q\"tail", {QStringLiteral("q"), QStringLiteral("tail")}},
        {",", {QString(), QString()}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommaText::Split(QString::fromLatin1(c.text)), c.entries) << c.text;
}
