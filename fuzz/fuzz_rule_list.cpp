// Arbitrary bytes read as a stored recurrence rule list, then every loaded
// rule asked the questions the program asks of it. Only the kernel's own
// exceptions are expected; anything else, a crash, a hang or a sanitizer
// report is a finding.
#include "FuzzSupport.h"

#include "base/Arch.h"
#include "base/KernelErrors.h"
#include "recurrence/TMRecurrenceRuleList.h"

#include <QBuffer>

#include <array>
#include <cstddef>
#include <cstdint>

using fuzz_support::Require;

namespace {

template <class Action>
void Try(Action action)
{
    try {
        action();
    } catch (const EKernelError&) {
    }
}

QByteArray Saved(const TTMRecurrenceRuleList& list)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TTMArch arch(&buffer);
    arch.SetMode(TTMArch::Writing);
    list.SaveToArchive(arch);
    return buffer.data();
}

void Exercise(const ITMRecurrenceRule& rule)
{
    const TDateTime start = rule.GetStartDate();
    const std::array<TDateTime, 4> asked = {start - DateUtil::OneMinute, start,
                                            DateUtil::EncodeDateTime(2024, 5, 15, 10, 30),
                                            rule.GetEndOnDate()};
    for (TDateTime x : asked)
        Try([&] { rule.NextOccurrence(x); });
    Try([&] { rule.GetLastOccurrence(); });
    Try([&] { rule.GetDescription(); });
    Try([&] { rule.NeverOccurs(); });
    Try([&] { rule.DumpOccurrences(3); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::FixEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TTMArch arch(&buffer);

    TTMRecurrenceRuleList list;
    try {
        list.LoadFromArchive(arch);
    } catch (const EKernelError&) {
        Require(list.Count() == 0, "a failed read changed the list");
        return 0;
    }

    // Whatever was stored, a task must find exactly one rule of each kind.
    Require(list.Count() == RuleKind::Count, "a loaded list does not hold six rules");
    for (quint8 kind = 0; kind < RuleKind::Count; ++kind) {
        const ITMRecurrenceRule* rule = list.FindByKind(kind);
        Require(rule != nullptr, "a loaded list lacks a kind");
        Exercise(*rule);
    }

    // What was read writes back to bytes that read back to the same bytes.
    const QByteArray saved = Saved(list);
    QByteArray again = saved;
    QBuffer reread(&again);
    reread.open(QIODevice::ReadOnly);
    TTMArch rereadArch(&reread);
    TTMRecurrenceRuleList copy;
    copy.LoadFromArchive(rereadArch);
    Require(reread.atEnd(), "a saved list has bytes its reader leaves");
    Require(Saved(copy) == saved, "a saved list does not read back to itself");
    return 0;
}
