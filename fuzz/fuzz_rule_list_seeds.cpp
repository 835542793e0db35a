// Writes starting inputs for fuzz_rule_list into a folder: stored rule lists
// as the program writes them, plus the unusual shapes its reader repairs.
#include "FuzzSupport.h"

#include "base/Arch.h"
#include "recurrence/TMRecurrenceRuleList.h"
#include "recurrence/TMRecurrenceRules.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>

namespace {

// Runs the callback against an archive in writing mode over a fresh memory buffer and hands back
// what it wrote, so no seed carries bytes of another.
QByteArray Bytes(const std::function<void(TTMArch&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TTMArch arch(&buffer);
    arch.SetMode(TTMArch::Writing);
    write(arch);
    return buffer.data();
}

TTMRecurrenceRuleList Customised()
{
    TTMRecurrenceRuleList list;
    list.CreateDefaults();
    // The casts are to references, so a rule of another class than its kind promises throws
    // std::bad_cast instead of being changed as the wrong type.
    auto& hourly = dynamic_cast<TTMRecurrenceRuleHourly&>(*list.FindByKind(RuleKind::Hourly));
    hourly.SetMinutes(30);
    hourly.SetEndKind(RuleEndKind::AfterCount);
    auto& weekly = dynamic_cast<TTMRecurrenceRuleWeekly&>(*list.FindByKind(RuleKind::Weekly));
    weekly.SetWeeklyKind(TTMRecurrenceRuleWeekly::WeeksOfMonth);
    // The setters take bit masks: 1 << 5 is 32, a single bit, and the months below are 4 | 16 =
    // 20, two bits.
    weekly.SetWeeksOfMonth(1 << 5);
    weekly.SetWeekDays(1 << 1);
    weekly.SetEndKind(RuleEndKind::OnDate);
    weekly.SetEndOnDate(DateUtil::EncodeDateTime(2025, 1, 31, 23, 59));
    auto& monthly = dynamic_cast<TTMRecurrenceRuleMonthly&>(*list.FindByKind(RuleKind::Monthly));
    monthly.SetDayOfMonth(31);
    monthly.SetMonthlyMonths((1 << 2) | (1 << 4));
    auto& annually = dynamic_cast<TTMRecurrenceRuleAnnually&>(*list.FindByKind(RuleKind::Annually));
    // 29 February exists in leap years only, so a yearly repeat from here meets years without its
    // date.
    annually.SetStartDate(DateUtil::EncodeDateTime(2024, 2, 29, 9, 0));
    return list;
}

bool WriteSeed(const QDir& dir, const char* name, const QByteArray& bytes)
{
    QFile file(dir.filePath(QString::fromLatin1(name)));
    // A short write counts as a failure too, not only a file that does not open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    fuzz_support::FixEnvironment();
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    TTMRecurrenceRuleList defaults;
    defaults.CreateDefaults();
    const TTMRecurrenceRuleList custom = Customised();
    const QByteArray customBytes = Bytes([&](TTMArch& a) { custom.SaveToArchive(a); });

    // Eight entries: the six kinds, then hourly and daily again.
    QByteArray eight = Bytes([&](TTMArch& a) {
        // The layout is a count, then for each entry its kind followed by the rule's own data.
        a.WriteInt32(8);
        for (int i = 0; i < 8; ++i) {
            // i = 6 and i = 7 wrap round to items 0 and 1, which stores two kinds twice.
            const ITMRecurrenceRule* rule = custom.Item(i % 6);
            a.WriteInt32(rule->GetKind());
            rule->SaveToArchive(a);
        }
    });
    // Only a weekly and a once rule.
    QByteArray two = Bytes([&](TTMArch& a) {
        a.WriteInt32(2);
        for (quint8 kind : {RuleKind::Weekly, RuleKind::Once}) {
            a.WriteInt32(kind);
            custom.FindByKind(kind)->SaveToArchive(a);
        }
    });

    bool ok = true;
    // &= does not short-circuit: after one failed seed the rest are still written, and a single
    // failure makes the exit code 1.
    ok &= WriteSeed(dir, "defaults", Bytes([&](TTMArch& a) { defaults.SaveToArchive(a); }));
    ok &= WriteSeed(dir, "customised", customBytes);
    ok &= WriteSeed(dir, "eight-entries", eight);
    ok &= WriteSeed(dir, "two-entries", two);
    ok &= WriteSeed(dir, "empty-list", Bytes([](TTMArch& a) { a.WriteInt32(0); }));
    return ok ? 0 : 1;
}
