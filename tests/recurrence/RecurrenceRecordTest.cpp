// Recurrence rules as stored (database archive and the recurrence defaults
// file), copied and compared, and created by the factory.
#include "base/Arch.h"
#include "base/KernelErrors.h"
#include "recurrence/TMRecurrenceRuleList.h"
#include "recurrence/TMRecurrenceRules.h"
#include "support/ArchiveBytes.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using testing_support::DefaultNow;
using testing_support::Dt;
using testing_support::Hex;
using testing_support::ToHex;
using testing_support::Written;
using Reader = testing_support::ArchiveReader;

namespace {

// The kind reaches the factory unchanged, so a test can pass values that are no kind at all and
// see how the factory answers. Each call gives a new rule owned by the caller.
std::unique_ptr<ITMRecurrenceRule> NewRule(quint8 kind)
{
    return TTMRecurrenceRuleFactory::Instance().CreateRule(kind);
}

// A cast to a reference throws std::bad_cast when the rule is of another class, so a wrong kind
// fails the test at once. The pointer is dereferenced first and must not be null, so a FindByKind
// result belongs here only when the list holds that kind.
template <class Rule>
Rule& As(ITMRecurrenceRule* rule)
{
    return dynamic_cast<Rule&>(*rule);
}

// Start 2024-03-05, ends on 2024-12-31 after 7 (a mix no editor makes, so
// that every base field shows in the bytes).
constexpr const char* kBaseBytes = "00 00 00 00 80 25 E6 40  02 00 00 00  07 00 00 00  00 00 00 00 20 4B E6 40";

// Sets the four fields behind kBaseBytes: the start is day 45356 as an eight-byte double, the end
// kind is 2, the count is 7 and the end date is day 45657, 24 bytes in all. A value changed here
// needs the same change in kBaseBytes.
void SetBase(ITMRecurrenceRule& rule)
{
    rule.SetStartDate(Dt(2024, 3, 5));
    rule.SetEndKind(RuleEndKind::OnDate);
    rule.SetEndAfterCount(7);
    rule.SetEndOnDate(Dt(2024, 12, 31));
}

// One rule of each kind with fields unlike the defaults, and its record.
struct KindRecord {
    // Also the index of the entry in KindRecords().
    quint8 kind;
    // Runs after SetBase and sets only fields that the kind adds, so the base bytes are the same
    // for each record.
    std::function<void(ITMRecurrenceRule&)> setUp;
    // Hex of what follows the base fields; it has to agree with the values setUp sets.
    const char* kindBytes;
};

// The position of an entry must equal its kind, because ListBytes and the tests index this table
// by kind. It is built on the first call and kept, so references into it stay valid.
const std::vector<KindRecord>& KindRecords()
{
    static const std::vector<KindRecord> records = {
        {RuleKind::Hourly,
         [](ITMRecurrenceRule& r) {
             // Integers are stored in four bytes, low byte first: 1 hour is 01 00 00 00 and 30
             // minutes is 1E 00 00 00.
             As<TTMRecurrenceRuleHourly>(&r).SetHours(1);
             As<TTMRecurrenceRuleHourly>(&r).SetMinutes(30);
         },
         "01 00 00 00  1E 00 00 00"},
        {RuleKind::Daily, [](ITMRecurrenceRule& r) { As<TTMRecurrenceRuleDaily>(&r).SetDays(3); }, "03 00 00 00"},
        {RuleKind::Weekly,
         [](ITMRecurrenceRule& r) {
             auto& w = As<TTMRecurrenceRuleWeekly>(&r);
             // The weekly kind is stored ahead of the week count. Their values, 3 and 2, differ so
             // that a swap would show in the bytes.
             w.SetWeeklyKind(TTMRecurrenceRuleWeekly::WeeksOfMonth);
             w.SetWeeks(2);
             // Bit n of a set is stored as flag byte n - 1, and bit 0 has no byte. Bits 1 and 12
             // fill the first and last of twelve month bytes; bits 1 and 5 fill the first and
             // fifth of the seven day bytes and of the five week bytes.
             w.SetWeekMonths((1 << 1) | (1 << 12));
             w.SetWeekDays((1 << 1) | (1 << 5));
             w.SetWeeksOfMonth((1 << 1) | (1 << 5));
         },
         "03 00 00 00  02 00 00 00  01 00 00 00 00 00 00 00 00 00 00 01  01 00 00 00 01 00 00  01 00 00 00 01"},
        {RuleKind::Monthly,
         [](ITMRecurrenceRule& r) {
             As<TTMRecurrenceRuleMonthly>(&r).SetDayOfMonth(31);
             As<TTMRecurrenceRuleMonthly>(&r).SetMonthlyMonths(1 << 2);
         },
         "1F 00 00 00  00 01 00 00 00 00 00 00 00 00 00 00"},
        {RuleKind::Annually, [](ITMRecurrenceRule& r) { As<TTMRecurrenceRuleAnnually>(&r).SetYears(2); },
         "02 00 00 00"},
        {RuleKind::Once, [](ITMRecurrenceRule&) {}, ""},
    };
    return records;
}

// Builds the rule whose saved form is RuleBytes of the same record.
std::unique_ptr<ITMRecurrenceRule> RecordRule(const KindRecord& record)
{
    auto rule = NewRule(record.kind);
    SetBase(*rule);
    record.setUp(*rule);
    return rule;
}

QByteArray RuleBytes(const KindRecord& record)
{
    return Hex(kBaseBytes) + Hex(record.kindBytes);
}

// A list record of the given kinds, each rule with the record's fields.
QByteArray ListBytes(qint32 count, std::initializer_list<quint8> kinds)
{
    // The count is not checked against the kinds, so a test can announce more entries than follow,
    // or a negative number, and append entries made by hand.
    QByteArray bytes = Written([count](TTMArch& a) { a.WriteInt32(count); });
    for (quint8 kind : kinds) {
        // The kind is a quint8 in memory but takes four bytes in the list. The rule's own record
        // does not contain it.
        bytes += Written([kind](TTMArch& a) { a.WriteInt32(kind); });
        bytes += RuleBytes(KindRecords()[kind]);
    }
    return bytes;
}

QByteArray ListBytes(std::initializer_list<quint8> kinds)
{
    return ListBytes(static_cast<qint32>(kinds.size()), kinds);
}

std::vector<int> Kinds(const ITMRecurrenceRuleList& list)
{
    std::vector<int> kinds;
    for (int i = 0; i < list.Count(); ++i)
        kinds.push_back(list.Item(i)->GetKind());
    return kinds;
}

TEST(RecurrenceFactory, CreatesEachKindWithItsDefaults)
{
    for (quint8 kind = 0; kind < RuleKind::Count; ++kind) {
        auto rule = NewRule(kind);
        EXPECT_EQ(rule->GetKind(), kind);
        EXPECT_EQ(rule->GetStartDate(), DefaultNow());
        EXPECT_EQ(rule->GetEndOnDate(), DefaultNow());
        EXPECT_EQ(rule->GetEndKind(), RuleEndKind::Never);
        EXPECT_EQ(rule->GetEndAfterCount(), 10);
        // An end kind of Never means no end, even though the count and the end date hold values.
        EXPECT_FALSE(rule->HasEnd());
    }
    auto hourly = NewRule(RuleKind::Hourly);
    EXPECT_EQ(As<TTMRecurrenceRuleHourly>(hourly.get()).GetHours(), 1);
    EXPECT_EQ(As<TTMRecurrenceRuleHourly>(hourly.get()).GetMinutes(), 0);
    // The unnamed rule lives until the end of the full expression, long enough for GetDays. The
    // weekly and monthly rules are read several times and need a named owner.
    EXPECT_EQ(As<TTMRecurrenceRuleDaily>(NewRule(RuleKind::Daily).get()).GetDays(), 1);
    auto weekly = NewRule(RuleKind::Weekly);
    const auto& w = As<TTMRecurrenceRuleWeekly>(weekly.get());
    EXPECT_EQ(w.GetWeeks(), 1);
    // Bits 1 to 12 make 0x1FFE, bits 1 to 7 make 0xFE and bits 1 to 5 make 0x3E, so a new weekly
    // rule has every month, weekday and week of the month selected.
    EXPECT_EQ(w.GetWeekMonths(), 0x1FFE);
    EXPECT_EQ(w.GetWeekDays(), 0xFE);
    EXPECT_EQ(w.GetWeeklyKind(), 0);
    EXPECT_EQ(w.GetWeeksOfMonth(), 0x3E);
    auto monthly = NewRule(RuleKind::Monthly);
    EXPECT_EQ(As<TTMRecurrenceRuleMonthly>(monthly.get()).GetDayOfMonth(), 1);
    EXPECT_EQ(As<TTMRecurrenceRuleMonthly>(monthly.get()).GetMonthlyMonths(), 0x1FFE);
    EXPECT_EQ(As<TTMRecurrenceRuleAnnually>(NewRule(RuleKind::Annually).get()).GetYears(), 1);
}

TEST(RecurrenceFactory, TakesTheLowSevenBitsAndRefusesOtherKinds)
{
    EXPECT_EQ(NewRule(0x80 | RuleKind::Monthly)->GetKind(), RuleKind::Monthly);
    // 0x83 without its top bit is 3, Monthly. The values 6 and 0x7F are unchanged by dropping that
    // bit and match no kind, which raises an error instead of giving a null rule.
    EXPECT_NE(dynamic_cast<TTMRecurrenceRuleMonthly*>(NewRule(0x83).get()), nullptr);
    EXPECT_THROW(NewRule(6), EReadError);
    EXPECT_THROW(NewRule(0x7F), EReadError);
}

TEST(RecurrenceArchive, EachKindWritesItsRecordAndReadsItBack)
{
    for (const KindRecord& record : KindRecords()) {
        SCOPED_TRACE(int(record.kind));
        auto rule = RecordRule(record);
        const QByteArray bytes = Written([&](TTMArch& a) { rule->SaveToArchive(a); });
        // Comparing with the bytes written by hand comes before reading back, because a mistake
        // made alike in saving and loading would cancel out in a round trip.
        EXPECT_EQ(ToHex(bytes), ToHex(RuleBytes(record)));

        // The new rule holds defaults that differ from the record, so equality depends on the
        // loaded values. AtEnd shows that loading used up exactly one record.
        auto back = NewRule(record.kind);
        Reader reader(bytes);
        back->LoadFromArchive(reader.arch);
        EXPECT_TRUE(reader.AtEnd());
        EXPECT_TRUE(back->IsEqual(*rule));
    }
}

TEST(RecurrenceArchive, AnyNonZeroFlagIsSetAndSetsStartEmpty)
{
    // Weekly with flag bytes 0x7F and 0xFF standing for "set", and only
    // Tuesday among the days: the defaults (all days) must not leak through.
    const QByteArray bytes = Hex(kBaseBytes)
        + Hex("00 00 00 00  01 00 00 00  7F 00 00 00 00 00 00 00 00 00 00 FF  00 02 00 00 00 00 00  00 00 00 00 00");
    TTMRecurrenceRuleWeekly rule;
    Reader reader(bytes);
    rule.LoadFromArchive(reader.arch);
    // 0x7F is the first month byte and 0xFF the twelfth, giving bits 1 and 12. Each set must be
    // cleared before its flags are read: adding bit 2 to the default days would leave 0xFE, and
    // the zero week flags would leave 0x3E.
    EXPECT_EQ(rule.GetWeekMonths(), (1 << 1) | (1 << 12));
    EXPECT_EQ(rule.GetWeekDays(), 1 << 2);
    EXPECT_EQ(rule.GetWeeksOfMonth(), 0);
}

TEST(RecurrenceListArchive, WritesCountThenKindAndRecordOfEachRule)
{
    TTMRecurrenceRuleList list;
    for (const KindRecord& record : KindRecords())
        list.Add(RecordRule(record));
    const QByteArray bytes = Written([&](TTMArch& a) { list.SaveToArchive(a); });
    EXPECT_EQ(ToHex(bytes), ToHex(ListBytes({0, 1, 2, 3, 4, 5})));

    TTMRecurrenceRuleList back;
    Reader reader(bytes);
    back.LoadFromArchive(reader.arch);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_TRUE(back.IsEqual(list));
    EXPECT_EQ(Kinds(back), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// A stored list is always read back as one rule per kind; entries that break
// that are repaired where their record can be read, and refused where not.
TEST(RecurrenceListArchive, ReadingRepairsTheOneRulePerKindInvariant)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        // Expected order after loading: the kept entries as stored, then the missing kinds by
        // rising value. From {2, 2, 5} the list keeps 2 and 5 and gains 0, 1, 3 and 4.
        std::vector<int> kinds;
    } cases[] = {
        {"eight entries keep six", ListBytes({0, 1, 2, 3, 4, 5, 0, 1}), {0, 1, 2, 3, 4, 5}},
        {"stored order is kept", ListBytes({5, 4, 3, 2, 1, 0}), {5, 4, 3, 2, 1, 0}},
        {"a kind twice keeps the first, missing kinds are added", ListBytes({2, 2, 5}), {2, 5, 0, 1, 3, 4}},
        {"no entry", ListBytes({}), {0, 1, 2, 3, 4, 5}},
        {"a negative count", ListBytes(-3, {}), {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        TTMRecurrenceRuleList list;
        Reader reader(c.bytes);
        list.LoadFromArchive(reader.arch);
        // A dropped entry still has to be read through, or whatever follows the list in the
        // archive would be read from the wrong position.
        EXPECT_TRUE(reader.AtEnd()) << c.name;
        EXPECT_EQ(Kinds(list), c.kinds) << c.name;
    }
    // A list of one rule per kind, in any order, is written back as it was read.
    const QByteArray reversed = ListBytes({5, 4, 3, 2, 1, 0});
    TTMRecurrenceRuleList list;
    Reader reader(reversed);
    list.LoadFromArchive(reader.arch);
    EXPECT_EQ(ToHex(Written([&](TTMArch& a) { list.SaveToArchive(a); })), ToHex(reversed));
}

// Lists built with Add may hold a kind twice; such a list keeps every entry in
// order, its rules where they were, and is written, copied and compared whole.
TEST(RecurrenceList, AListOfAnotherShapeKeepsEveryEntry)
{
    TTMRecurrenceRuleList list;
    list.Add(RecordRule(KindRecords()[RuleKind::Daily]));
    list.Add(RecordRule(KindRecords()[RuleKind::Hourly]));
    // Taken before the later Add calls, so the check below shows that a growing list leaves its
    // rule objects in place and pointers to them valid.
    ITMRecurrenceRule* firstDaily = list.Item(0);
    auto second = NewRule(RuleKind::Daily);
    SetBase(*second);
    As<TTMRecurrenceRuleDaily>(second.get()).SetDays(9);
    list.Add(std::move(second));
    list.Add(RecordRule(KindRecords()[RuleKind::Once]));

    EXPECT_EQ(Kinds(list), (std::vector<int>{1, 0, 1, 5}));
    EXPECT_EQ(list.Item(0), firstDaily);
    EXPECT_EQ(list.FindByKind(RuleKind::Daily), firstDaily);
    EXPECT_EQ(As<TTMRecurrenceRuleDaily>(list.Item(2)).GetDays(), 9);
    EXPECT_EQ(list.FindByKind(RuleKind::Weekly), nullptr);

    const QByteArray bytes = Written([&](TTMArch& a) { list.SaveToArchive(a); });
    // The count says 4 although the table supplies only two entries here. The second daily rule
    // has 9 days, unlike the table's 3, and is appended by hand.
    QByteArray expected = ListBytes(4, {RuleKind::Daily, RuleKind::Hourly});
    expected += Written([](TTMArch& a) {
        a.WriteInt32(RuleKind::Daily);
        TTMRecurrenceRuleDaily nine;
        SetBase(nine);
        nine.SetDays(9);
        nine.SaveToArchive(a);
    });
    // Only the entry is wanted, so mid(4) drops the four count bytes in front of it.
    expected += ListBytes(0, {RuleKind::Once}).mid(4);
    EXPECT_EQ(ToHex(bytes), ToHex(expected));

    // (IsEqual compares by kind, so a kind held twice is not compared entry by entry.)
    TTMRecurrenceRuleList copy(list);
    EXPECT_EQ(ToHex(Written([&](TTMArch& a) { copy.SaveToArchive(a); })), ToHex(bytes));
    EXPECT_NE(copy.Item(2), list.Item(2));
    EXPECT_EQ(As<TTMRecurrenceRuleDaily>(copy.Item(2)).GetDays(), 9);

    // Back to the usual shape.
    list.CreateDefaults();
    // The four earlier rules are replaced, not topped up with the missing kinds.
    EXPECT_EQ(Kinds(list), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.FindByKind(RuleKind::Daily), nullptr);
}

TEST(RecurrenceListArchive, TheFirstOfDuplicateKindsIsKeptAndAddedKindsAreNew)
{
    // Three entries are announced: this daily rule with 3 days, then a daily rule with 99 days and
    // a Once rule, both appended below.
    QByteArray bytes = ListBytes(3, {RuleKind::Daily});
    bytes += Written([](TTMArch& a) {
        a.WriteInt32(RuleKind::Daily);
        TTMRecurrenceRuleDaily other;
        other.SetDays(99);
        other.SaveToArchive(a);
        a.WriteInt32(RuleKind::Once);
        TTMRecurrenceRuleOnce once;
        once.SetStartDate(Dt(2030, 1, 1));
        once.SaveToArchive(a);
    });
    TTMRecurrenceRuleList list;
    Reader reader(bytes);
    list.LoadFromArchive(reader.arch);
    EXPECT_TRUE(reader.AtEnd());
    // Two of the three stored entries stay, and the four kinds not stored are added.
    ASSERT_EQ(list.Count(), 6);
    EXPECT_EQ(As<TTMRecurrenceRuleDaily>(list.FindByKind(RuleKind::Daily)).GetDays(), 3);
    EXPECT_EQ(list.FindByKind(RuleKind::Once)->GetStartDate(), Dt(2030, 1, 1));
    // An added rule holds plain defaults and takes nothing from the rules that were read. Both
    // sides get their start from the clock, which must not move in between.
    EXPECT_TRUE(list.FindByKind(RuleKind::Hourly)->IsEqual(*NewRule(RuleKind::Hourly)));
    EXPECT_TRUE(list.FindByKind(RuleKind::Annually)->IsEqual(*NewRule(RuleKind::Annually)));
}

// What cannot be read is refused as a whole, and the list keeps what it had.
TEST(RecurrenceListArchive, UnreadableListsRaiseReadErrorAndLeaveTheListAlone)
{
    // The records after kind 6 and kind -1 are complete, so the kind alone makes these lists
    // unreadable. Readable entries come first, to show that a partly read list is not kept.
    QByteArray unknownKind = ListBytes(3, {0, 1});
    unknownKind += Hex("06 00 00 00") + RuleBytes(KindRecords()[5]);
    QByteArray negativeKind = ListBytes(2, {0});
    negativeKind += Hex("FF FF FF FF") + RuleBytes(KindRecords()[5]);
    // Cutting 3 bytes leaves the last record short. Keeping 4 + 4 + 32 leaves the count, the first
    // kind and the whole hourly record (24 base bytes and 8 of its own), so the data stops where
    // the second kind should begin.
    const QByteArray full = ListBytes({0, 1, 2, 3, 4, 5});
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"kind 6", unknownKind},
        {"kind -1", negativeKind},
        {"ends inside a record", full.left(full.size() - 3)},
        {"ends before an entry", full.left(4 + 4 + 32)},
        {"a count beyond the data", ListBytes(1000000, {0, 1})},
        {"nothing at all", QByteArray()},
    };
    for (const Case& c : cases) {
        TTMRecurrenceRuleList list;
        list.CreateDefaults();
        // 42 days sets the list apart from plain defaults, so a failed load that reset the list
        // would be noticed.
        As<TTMRecurrenceRuleDaily>(list.FindByKind(RuleKind::Daily)).SetDays(42);
        TTMRecurrenceRuleList before;
        before.Assign(list);
        Reader reader(c.bytes);
        // Empty data fails because not even a count can be read, unlike a stored count of 0, which
        // gives the defaults.
        EXPECT_THROW(list.LoadFromArchive(reader.arch), EReadError) << c.name;
        EXPECT_TRUE(list.IsEqual(before)) << c.name;
    }
}

// Each test gets its own temporary directory, which QTemporaryDir removes with its contents when
// the fixture is destroyed.
class RecurrenceFile : public ::testing::Test {
protected:
    // Only forms the name. No file exists there until a test writes one, which the missing-file
    // test depends on.
    QString Path() const { return m_dir.filePath(QStringLiteral("Recurrence.dsk")); }

    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        // ASSERT_TRUE returns without a value and so cannot be used in a function that returns
        // bytes. After a failed open the test is marked failed but runs on.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        // Leaving the scope closes the file and writes out its buffer, so the bytes are there when
        // the path is opened next.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
};

TEST_F(RecurrenceFile, HoldsOneThenTheListAndReadsBack)
{
    TTMRecurrenceRuleList list;
    for (const KindRecord& record : KindRecords())
        list.Add(RecordRule(record));
    list.SaveToFile(Path());
    // The file holds a four-byte 1 and then the same list record as the archive.
    EXPECT_EQ(ToHex(Read(Path())), ToHex(Hex("01 00 00 00") + ListBytes({0, 1, 2, 3, 4, 5})));

    TTMRecurrenceRuleList back;
    // Six rules are present before loading, so equality also shows that loading replaces them
    // instead of adding to them.
    back.CreateDefaults();
    back.LoadFromFile(Path());
    EXPECT_TRUE(back.IsEqual(list));

    // Saving again replaces the file.
    As<TTMRecurrenceRuleAnnually>(list.FindByKind(RuleKind::Annually)).SetYears(5);
    list.SaveToFile(Path());
    back.LoadFromFile(Path());
    EXPECT_EQ(As<TTMRecurrenceRuleAnnually>(back.FindByKind(RuleKind::Annually)).GetYears(), 5);
}

TEST_F(RecurrenceFile, AMissingFileLeavesTheListAsItWas)
{
    TTMRecurrenceRuleList list;
    list.CreateDefaults();
    // A missing file raises no error, so the 4 days are what would reveal a silent reset to the
    // defaults.
    As<TTMRecurrenceRuleDaily>(list.FindByKind(RuleKind::Daily)).SetDays(4);
    TTMRecurrenceRuleList before;
    before.Assign(list);
    list.LoadFromFile(Path());
    EXPECT_TRUE(list.IsEqual(before));
}

TEST_F(RecurrenceFile, ADamagedFileRaisesReadErrorAndLeavesTheListAsItWas)
{
    const QByteArray whole = Hex("01 00 00 00") + ListBytes({0, 1, 2, 3, 4, 5});
    // Two bytes end inside the leading number; one byte less than the whole ends inside the last
    // rule. In the second case five rules read well, so the list may change only after everything
    // has been read.
    for (const QByteArray& bytes : {whole.left(2), whole.left(whole.size() - 1)}) {
        Write(Path(), bytes);
        TTMRecurrenceRuleList list;
        list.CreateDefaults();
        TTMRecurrenceRuleList before;
        before.Assign(list);
        EXPECT_THROW(list.LoadFromFile(Path()), EReadError) << bytes.size();
        EXPECT_TRUE(list.IsEqual(before));
    }
}

TEST_F(RecurrenceFile, SavingWhereNoFileCanBeWrittenRaisesWriteError)
{
    TTMRecurrenceRuleList list;
    list.CreateDefaults();
    // The directory named missing was not created, and saving does not create it.
    EXPECT_THROW(list.SaveToFile(m_dir.filePath(QStringLiteral("missing/Recurrence.dsk"))), EWriteError);
}

// Changing one field of a copy at a time: equal before, unequal after.
TEST(RecurrenceCopy, AssignCopiesEveryFieldAndIsEqualSeesEachOne)
{
    using Change = std::function<void(ITMRecurrenceRule&)>;
    // Each change must give the field a value other than the one in KindRecords, or the copy would
    // stay equal. The base fields are tried on a Once rule.
    struct Case {
        quint8 kind;
        const char* field;
        Change change;
    } cases[] = {
        {RuleKind::Once, "StartDate", [](auto& r) { r.SetStartDate(r.GetStartDate() + 1e-9); }},
        {RuleKind::Once, "EndOnDate", [](auto& r) { r.SetEndOnDate(r.GetEndOnDate() + 1e-9); }},
        {RuleKind::Once, "EndKind", [](auto& r) { r.SetEndKind(RuleEndKind::AfterCount); }},
        {RuleKind::Once, "EndAfterCount", [](auto& r) { r.SetEndAfterCount(8); }},
        {RuleKind::Hourly, "Hours", [](auto& r) { As<TTMRecurrenceRuleHourly>(&r).SetHours(2); }},
        {RuleKind::Hourly, "Minutes", [](auto& r) { As<TTMRecurrenceRuleHourly>(&r).SetMinutes(31); }},
        {RuleKind::Daily, "Days", [](auto& r) { As<TTMRecurrenceRuleDaily>(&r).SetDays(4); }},
        {RuleKind::Weekly, "Weeks", [](auto& r) { As<TTMRecurrenceRuleWeekly>(&r).SetWeeks(3); }},
        {RuleKind::Weekly, "WeekMonths", [](auto& r) { As<TTMRecurrenceRuleWeekly>(&r).SetWeekMonths(2); }},
        {RuleKind::Weekly, "WeekDays", [](auto& r) { As<TTMRecurrenceRuleWeekly>(&r).SetWeekDays(2); }},
        {RuleKind::Weekly, "WeeklyKind", [](auto& r) { As<TTMRecurrenceRuleWeekly>(&r).SetWeeklyKind(1); }},
        {RuleKind::Weekly, "WeeksOfMonth", [](auto& r) { As<TTMRecurrenceRuleWeekly>(&r).SetWeeksOfMonth(2); }},
        {RuleKind::Monthly, "DayOfMonth", [](auto& r) { As<TTMRecurrenceRuleMonthly>(&r).SetDayOfMonth(30); }},
        {RuleKind::Monthly, "MonthlyMonths", [](auto& r) { As<TTMRecurrenceRuleMonthly>(&r).SetMonthlyMonths(8); }},
        {RuleKind::Annually, "Years", [](auto& r) { As<TTMRecurrenceRuleAnnually>(&r).SetYears(3); }},
    };
    for (const Case& c : cases) {
        auto source = RecordRule(KindRecords()[c.kind]);
        auto copy = NewRule(c.kind);
        copy->Assign(*source);
        EXPECT_TRUE(copy->IsEqual(*source)) << c.field;
        // Dates count days, so 1e-9 is about 86 microseconds. Near 45356 a double has steps of
        // about 7e-12, so the addition is not lost and the comparison has to see it.
        c.change(*copy);
        EXPECT_FALSE(copy->IsEqual(*source)) << c.field;
        EXPECT_FALSE(source->IsEqual(*copy)) << c.field;
    }
}

TEST(RecurrenceCopy, AcrossKindsOnlyTheStartAndEndAreCopied)
{
    auto weekly = RecordRule(KindRecords()[RuleKind::Weekly]);
    TTMRecurrenceRuleDaily daily;
    daily.SetDays(5);
    // Daily keeps its kind and its 5 days, which differ from the default 1, and takes over the
    // four base fields.
    daily.Assign(*weekly);
    EXPECT_EQ(daily.GetKind(), RuleKind::Daily);
    EXPECT_EQ(daily.GetDays(), 5);
    EXPECT_EQ(daily.GetStartDate(), weekly->GetStartDate());
    EXPECT_EQ(daily.GetEndKind(), weekly->GetEndKind());
    EXPECT_EQ(daily.GetEndAfterCount(), weekly->GetEndAfterCount());
    EXPECT_EQ(daily.GetEndOnDate(), weekly->GetEndOnDate());
    // Same start and end, different kinds: never equal.
    TTMRecurrenceRuleOnce once;
    // The two rules now agree in all base fields, so only the kind can make them unequal.
    once.Assign(daily);
    EXPECT_FALSE(once.IsEqual(daily));
    EXPECT_FALSE(daily.IsEqual(once));
}

TEST(RecurrenceCopy, ListsAreCopiedRuleByRuleAndComparedByKind)
{
    TTMRecurrenceRuleList source;
    for (const KindRecord& record : KindRecords())
        source.Add(RecordRule(record));

    TTMRecurrenceRuleList copy;
    copy.Assign(source);
    EXPECT_TRUE(copy.IsEqual(source));
    EXPECT_EQ(Kinds(copy), Kinds(source));
    EXPECT_NE(copy.Item(0), source.Item(0));

    // The copy is independent of its source.
    As<TTMRecurrenceRuleHourly>(copy.FindByKind(RuleKind::Hourly)).SetMinutes(45);
    EXPECT_FALSE(copy.IsEqual(source));
    EXPECT_FALSE(source.IsEqual(copy));
    EXPECT_EQ(As<TTMRecurrenceRuleHourly>(source.FindByKind(RuleKind::Hourly)).GetMinutes(), 30);

    // The order of the rules does not matter, their number does.
    TTMRecurrenceRuleList reversed;
    for (int i = source.Count() - 1; i >= 0; --i) {
        // Add takes ownership, so the source's rules cannot be handed over; a new rule of the same
        // kind is filled by Assign.
        auto rule = NewRule(source.Item(i)->GetKind());
        rule->Assign(*source.Item(i));
        reversed.Add(std::move(rule));
    }
    EXPECT_TRUE(reversed.IsEqual(source));
    TTMRecurrenceRuleList fewer;
    fewer.Assign(source);
    TTMRecurrenceRuleList five;
    // Leaves out the last rule, Once. The five others match the source, so the comparison must
    // notice the missing one from either side.
    for (int i = 0; i < 5; ++i) {
        auto rule = NewRule(fewer.Item(i)->GetKind());
        rule->Assign(*fewer.Item(i));
        five.Add(std::move(rule));
    }
    EXPECT_FALSE(five.IsEqual(source));
    EXPECT_FALSE(source.IsEqual(five));
}

TEST(RecurrenceList, DefaultsAreOneNewRuleOfEachKindInOrder)
{
    TTMRecurrenceRuleList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.FindByKind(RuleKind::Once), nullptr);
    list.CreateDefaults();
    // The second call replaces the first six rules; otherwise there would be twelve.
    list.CreateDefaults();
    EXPECT_EQ(Kinds(list), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (quint8 kind = 0; kind < RuleKind::Count; ++kind)
        EXPECT_EQ(list.FindByKind(kind)->GetKind(), kind);
    // Six rules have indexes 0 to 5. A bad index raises an error, while FindByKind answers a
    // missing kind with null.
    EXPECT_THROW(list.Item(6), EListIndexError);
    EXPECT_THROW(list.Item(-1), EListIndexError);
}

}  // namespace
