// The filters' record in the database: written and read back unchanged, the
// field order of each condition kind, the record of format version 19, and
// damaged data that must be refused without changing the filters.
#include "FilterTestSupport.h"

#include "base/Arch.h"
#include "base/KernelErrors.h"
#include "support/ArchiveBytes.h"
#include "support/TestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>

using namespace filter_testing;
using testing_support::Dt;
using testing_support::Written;

namespace {

// In the hand-made records these are the ids of the manager, the working filter and its condition,
// in that order.
const QString kId1 = QStringLiteral("{11111111-1111-1111-1111-111111111111}");
const QString kId2 = QStringLiteral("{22222222-2222-2222-2222-222222222222}");
const QString kId3 = QStringLiteral("{33333333-3333-3333-3333-333333333333}");

// Serves also as a snapshot: equal bytes before and after a load show that the stored state did
// not change.
QByteArray Saved(const TTMFilterManager& manager)
{
    return Written([&](TTMArch& a) { manager.SaveToArchive(a); });
}

// Reads bytes as a file of the given format version would be read; returns
// how many bytes were left over.
qint64 Load(TTMFilterManager& manager, const QByteArray& bytes, qint32 version = 21)
{
    testing_support::ArchiveReader reader(bytes, version);
    manager.LoadFromArchive(reader.arch);
    // Anything but 0 after a good load means that the reader took fewer bytes than the record has.
    return reader.Left();
}

// A manager record holding only a working filter with one condition whose
// record the caller writes; for hand-made and damaged data.
QByteArray OneCondition(const QString& className, const std::function<void(TTMArch&)>& body)
{
    return Written([&](TTMArch& a) {
        a.WriteString(kId1);
        a.WriteString(QStringLiteral("Filters"));
        a.WriteString(kId2);
        a.WriteString(QStringLiteral("WorkItem"));
        // The number of conditions; the 0 after the body is the number of presets. A body that
        // writes too much or too little shifts what is read after it.
        a.WriteInt32(1);
        a.WriteString(className);
        body(a);
        a.WriteInt32(0);
    });
}

// Id, name, enabled and fixed follow the class name in the record of each condition kind; the
// fields of the kind itself come after them.
void CommonPart(TTMArch& a, const char* name)
{
    a.WriteString(kId3);
    a.WriteString(QString::fromLatin1(name));
    a.WriteBool(true);
    a.WriteBool(false);
}

// A filter model with presets of every kind, different from what a fresh one holds.
void Fill(FilterKernel& k)
{
    k.manager.SetName(QStringLiteral("Filters"));
    k.category->AddValue(QStringLiteral("{C1}"), QStringLiteral("Work"));
    k.category->AddValue(QStringLiteral("{C2}"), QStringLiteral("Home"));

    auto* due = Add<TTMFilterItemField_Date>(k.Work(), QStringLiteral("FDueDate"));
    // All six stored members get values, whatever the mode is, so that one lost on the way through
    // the file shows.
    due->SetMode(TMDateFilterMode::Between);
    due->SetFrom(Dt(2024, 1, 2, 3, 4, 5));
    due->SetTo(Dt(2024, 6, 7, 8, 9, 10));
    due->SetValue(Dt(2024, 3, 3));
    due->SetRange(TMDateRange::NextMonth);
    due->SetOperator(TMDateOperator::GreaterOrEqual);
    k.manager.AddPreset(QStringLiteral("Dates"));

    // With false the fixed category condition survives, together with its values; the tests below
    // still find it after Fill.
    k.Work()->Clear(false);
    auto* name = Add<TTMFilterItemField_String>(k.Work(), QStringLiteral("FTaskName"));
    // The text has a letter outside ASCII and the number below is negative, so the round trip
    // covers both.
    name->SetText(QStringLiteral("Bericht für März"));
    name->SetEnabled(false);
    auto* done = Add<TTMFilterItemField_Integer>(k.Work(), QStringLiteral("FDone"));
    done->SetValue(-7);
    done->SetActive(true);
    k.manager.AddPreset(QStringLiteral("Text and number"));

    k.Work()->Clear(false);
    auto* assigned = Add<TTMFilterItemField_Array>(k.Work(), QStringLiteral("FAssignment"));
    assigned->SetHideEmpty(true);
    // Added against the order of their keys, which is the order the file uses.
    assigned->AddValue(QStringLiteral("{R2}"), QStringLiteral("Bob"));
    assigned->AddValue(QStringLiteral("{R1}"), QStringLiteral("Ann"));
    k.manager.AddPreset(QStringLiteral("Assigned"));
    // The empty name is accepted too: this is the fourth preset that the round trip counts.
    k.manager.AddPreset(QString());  // no conditions at all
    Add<TTMFilterItemField_String>(k.Work(), QStringLiteral("FTaskName"))->SetText(QStringLiteral("x"));
}

void ExpectSameFilter(const TTMFilterItem& read, const TTMFilterItem& written)
{
    EXPECT_EQ(read.GetIdText(), written.GetIdText());
    EXPECT_EQ(read.GetName(), written.GetName());
    // Stops before the loop could index past the shorter filter. It leaves only this helper; the
    // calling test goes on.
    ASSERT_EQ(read.GetFieldCount(), written.GetFieldCount());
    for (int i = 0; i < read.GetFieldCount(); ++i) {
        const TTMFilterItemField* r = read.GetField(i);
        const TTMFilterItemField* w = written.GetField(i);
        EXPECT_EQ(r->GetIdText(), w->GetIdText());
        EXPECT_EQ(r->GetEnabled(), w->GetEnabled());
        EXPECT_EQ(r->GetFixed(), w->GetFixed());
        EXPECT_TRUE(r->IsEqual(*w)) << w->GetName().toStdString();
        // A condition must point back to the filter that was read, not to any other.
        EXPECT_EQ(r->GetItem(), &read);
    }
}

}  // namespace

// Compares the two models member by member, then saves the one that was read: identical bytes also
// catch a stored value that the comparisons pass over.
TEST(FilterRecord, WrittenAndReadBackTheFiltersAreUnchanged)
{
    FilterKernel written;
    Fill(written);
    const QByteArray bytes = Saved(written.manager);

    FilterKernel read;
    // Attached before the load, so that the events of loading are in the log.
    EventLog log(read.kernel.Events);
    EXPECT_EQ(Load(read.manager, bytes), 0);
    EXPECT_EQ(read.manager.GetIdText(), written.manager.GetIdText());
    EXPECT_EQ(read.manager.GetName(), QStringLiteral("Filters"));
    ExpectSameFilter(*read.Work(), *written.Work());
    ASSERT_EQ(read.manager.GetPresetCount(), 4);
    for (int i = 0; i < 4; ++i)
        ExpectSameFilter(*read.manager.GetPreset(i), *written.manager.GetPreset(i));
    EXPECT_EQ(Saved(read.manager), bytes);
    EXPECT_EQ(log.entries.last(), QStringLiteral("15"));

    // The category condition read from the file is the fixed one the tree edits.
    auto* category = dynamic_cast<TTMFilterItemField_Array*>(read.Work()->FindField(QStringLiteral("FCategory")));
    // The cast gives null both when the condition is missing and when it has another class.
    ASSERT_NE(category, nullptr);
    EXPECT_TRUE(category->GetFixed());
    EXPECT_EQ(category->Values().keys(), (QStringList{"{C1}", "{C2}"}));
}

// Reads the bytes one by one with a plain archive instead of LoadFromArchive. A round trip would
// still pass if writer and reader shared the same wrong order; this test would not.
TEST(FilterRecord, EachConditionKindWritesItsFieldsInTheFileOrder)
{
    FilterKernel k;
    k.manager.SetName(QStringLiteral("Filters"));
    // With true the fixed category condition goes as well, which is why the count read below is 4,
    // just the conditions added here.
    k.Work()->Clear(true);
    auto* due = Add<TTMFilterItemField_Date>(k.Work(), QStringLiteral("FDueDate"));
    due->SetMode(TMDateFilterMode::Compare);
    // Three different values, so that a swap shows, and each exact in binary, so that they can be
    // compared for equality.
    due->SetFrom(1.5);
    due->SetTo(2.5);
    due->SetValue(3);
    due->SetRange(TMDateRange::LastYear);
    due->SetOperator(TMDateOperator::LessOrEqual);
    // Set although it is not stored: if it were written, the reads after the operator would be out
    // of step.
    due->SetIncludeEmpty(true);
    due->SetFixed(true);
    auto* name = Add<TTMFilterItemField_String>(k.Work(), QStringLiteral("FTaskName"));
    name->SetText(QStringLiteral("abc"));
    name->SetEnabled(false);
    auto* done = Add<TTMFilterItemField_Integer>(k.Work(), QStringLiteral("FDone"));
    done->SetValue(2);
    done->SetActive(true);
    auto* status = Add<TTMFilterItemField_Array>(k.Work(), QStringLiteral("FStatus"));
    // Key 3 is added before key 1, but the file has 1 first: values are written in key order, not
    // in the order of adding.
    status->AddValue(QStringLiteral("3"), QStringLiteral("Put On Hold"));
    status->AddValue(QStringLiteral("1"), QStringLiteral("Open"));

    QByteArray bytes = Saved(k.manager);
    // The buffer reads from bytes itself, so bytes must outlive it and stay unchanged.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TArch a(&buffer);
    EXPECT_EQ(a.ReadString(), k.manager.GetIdText());
    EXPECT_EQ(a.ReadString(), QStringLiteral("Filters"));
    EXPECT_EQ(a.ReadString(), k.Work()->GetIdText());
    EXPECT_EQ(a.ReadString(), QStringLiteral("WorkItem"));
    EXPECT_EQ(a.ReadInt32(), 4);
    // Each call consumes the bytes it checks, so the calls must follow the order of the file, each
    // followed by the reads for its own kind.
    auto common = [&](const QString& cls, const TTMFilterItemField* f, bool enabled, bool fixed) {
        EXPECT_EQ(a.ReadString(), cls);
        EXPECT_EQ(a.ReadString(), f->GetIdText());
        EXPECT_EQ(a.ReadString(), f->GetName());
        EXPECT_EQ(a.ReadBool(), enabled);
        EXPECT_EQ(a.ReadBool(), fixed);
    };
    common(kDate, due, true, true);
    EXPECT_EQ(a.ReadInt32(), TMDateFilterMode::Compare);
    EXPECT_EQ(a.ReadDouble(), 1.5);  // From before To
    EXPECT_EQ(a.ReadDouble(), 2.5);
    EXPECT_EQ(a.ReadDouble(), 3.0);
    EXPECT_EQ(a.ReadInt32(), TMDateRange::LastYear);
    EXPECT_EQ(a.ReadInt32(), TMDateOperator::LessOrEqual);  // IncludeEmpty is not stored
    common(kString, name, false, false);
    EXPECT_EQ(a.ReadString(), QStringLiteral("abc"));
    common(kInteger, done, true, false);
    EXPECT_EQ(a.ReadInt32(), 2);
    EXPECT_EQ(a.ReadBool(), true);
    common(kArray, status, true, false);
    EXPECT_EQ(a.ReadInt32(), 0);  // HideEmpty, written by every version
    EXPECT_EQ(a.ReadInt32(), 2);
    EXPECT_EQ(a.ReadString(), QStringLiteral("1"));
    EXPECT_EQ(a.ReadString(), QStringLiteral("Open"));
    EXPECT_EQ(a.ReadString(), QStringLiteral("3"));
    EXPECT_EQ(a.ReadString(), QStringLiteral("Put On Hold"));
    EXPECT_EQ(a.ReadInt32(), 0);  // presets
    EXPECT_TRUE(buffer.atEnd());
}

// In version 19 the number after the common part is the count of values; from version 20 a
// hide-empty number stands before it. So the 1 below means one value in the first record, and
// hide-empty with no values in the second. Read by the wrong rule, the first record would take its
// 1 for the flag and the start of a string for the count.
TEST(FilterRecord, VersionNineteenSetConditionsHaveNoHideEmpty)
{
    const QByteArray v19 = OneCondition(kArray, [](TTMArch& a) {
        CommonPart(a, "FCategory");
        a.WriteInt32(1);
        a.WriteString(QStringLiteral("{C1}"));
        a.WriteString(QStringLiteral("Work"));
    });
    FilterKernel k;
    EXPECT_EQ(Load(k.manager, v19, 19), 0);
    auto* set = dynamic_cast<TTMFilterItemField_Array*>(k.Work()->FindField(QStringLiteral("FCategory")));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetIdText(), kId3);
    // A record without the number leaves the flag off.
    EXPECT_FALSE(set->HideEmpty());
    EXPECT_EQ(set->Values().value(QStringLiteral("{C1}")), QStringLiteral("Work"));
    EXPECT_EQ(k.manager.GetIdText(), kId1);
    EXPECT_EQ(k.Work()->GetIdText(), kId2);

    const QByteArray v20 = OneCondition(kArray, [](TTMArch& a) {
        CommonPart(a, "FAssignment");
        a.WriteInt32(1);
        a.WriteInt32(0);
    });
    // Loaded into the same manager, so it also shows that a second load replaces the first.
    EXPECT_EQ(Load(k.manager, v20, 20), 0);
    auto* hidden = dynamic_cast<TTMFilterItemField_Array*>(k.Work()->FindField(QStringLiteral("FAssignment")));
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->HideEmpty());
}

TEST(FilterRecord, DamagedDataIsRefusedAndTheFiltersStayAsTheyWere)
{
    // Each case spoils one argument and keeps the others valid, so that a refusal can only come
    // from that one. The bad values lie just outside the ranges: modes are 0 to 3, ranges 0 to 11,
    // operators 0 to 5.
    auto date = [](qint32 mode, qint32 range, qint32 op) {
        return OneCondition(kDate, [=](TTMArch& a) {
            CommonPart(a, "FDueDate");
            a.WriteInt32(mode);
            a.WriteDouble(0);
            a.WriteDouble(0);
            a.WriteDouble(0);
            a.WriteInt32(range);
            a.WriteInt32(op);
        });
    };
    // No values follow the count. With 1000000 the record promises a million of them, while only
    // the four bytes of the preset count are left.
    auto set = [](qint32 hideEmpty, qint32 count) {
        return OneCondition(kArray, [=](TTMArch& a) {
            CommonPart(a, "FStatus");
            a.WriteInt32(hideEmpty);
            a.WriteInt32(count);
        });
    };
    struct Case {
        const char* what;
        QByteArray bytes;
    } const cases[] = {
        {"unknown condition class", OneCondition(QStringLiteral("TTMFilterItemField_Bool"),
                                                 [](TTMArch& a) { CommonPart(a, "FDone"); })},
        {"class name in another letter case", OneCondition(QStringLiteral("ttmfilteritemfield_string"), [](TTMArch& a) {
             // The record is complete apart from the class name, so the letter case alone must
             // cause the refusal.
             CommonPart(a, "FTaskName");
             a.WriteString(QStringLiteral("x"));
         })},
        {"date mode 4", date(4, 0, 0)},
        {"date mode -1", date(-1, 0, 0)},
        {"date range 12", date(1, 12, 0)},
        {"date operator 6", date(2, 0, 6)},
        {"hide-empty 2", set(2, 0)},
        {"negative value count", set(0, -1)},
        {"value count beyond the data", set(0, 1000000)},
        {"negative condition count", Written([](TTMArch& a) {
             // Written out in full because OneCondition fixes the number of conditions at 1.
             a.WriteString(kId1);
             a.WriteString(QString());
             a.WriteString(kId2);
             a.WriteString(QString());
             a.WriteInt32(-1);
             a.WriteInt32(0);
         })},
    };
    for (const Case& c : cases) {
        // A new kernel for each case, so that one failure cannot spoil the next.
        FilterKernel k;
        Fill(k);
        const QByteArray before = Saved(k.manager);
        EXPECT_THROW(Load(k.manager, c.bytes), EReadError) << c.what;
        // Holds only if loading changes nothing in the manager until the record has proved good.
        EXPECT_EQ(Saved(k.manager), before) << c.what;
        // The same object, not just an equal one: k.category is a pointer kept from before the
        // load.
        EXPECT_EQ(k.Work()->FindField(QStringLiteral("FCategory")), k.category) << c.what;
    }

    // The same shapes with valid values are read.
    FilterKernel k;
    // The highest valid mode, range and operator. This shows that the cases above fail for their
    // values and not for their shape.
    EXPECT_EQ(Load(k.manager, date(3, 11, 5)), 0);
    EXPECT_EQ(Load(k.manager, set(1, 0)), 0);
}

// Tries every length from 0 to one byte short of the whole, so cuts between two fields or two
// presets are covered as well as cuts inside a number or text. One manager takes all the failed
// loads, and the comparison at the end would show a change left by any of them.
TEST(FilterRecord, DataEndingAnywhereInsideTheRecordIsRefused)
{
    FilterKernel written;
    Fill(written);
    const QByteArray bytes = Saved(written.manager);
    FilterKernel k;
    Fill(k);
    const QByteArray before = Saved(k.manager);
    for (qsizetype length = 0; length < bytes.size(); ++length)
        EXPECT_THROW(Load(k.manager, bytes.left(length)), EReadError) << length;
    EXPECT_EQ(Saved(k.manager), before);
}

TEST(FilterRecord, ANegativePresetCountIsRefused)
{
    FilterKernel k;
    QByteArray bytes = Saved(k.manager);
    // A new manager has no presets, so the last four bytes of its record are the preset count. All
    // bits set make it -1; putting the zero back shows that nothing else caused the refusal.
    bytes.chop(4);
    bytes += testing_support::Hex("ff ff ff ff");
    EXPECT_THROW(Load(k.manager, bytes), EReadError);
    bytes.chop(4);
    bytes += testing_support::Hex("00 00 00 00");
    EXPECT_EQ(Load(k.manager, bytes), 0);
}
