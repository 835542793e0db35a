#include "recurrence/TMRecurrenceRuleList.h"

#include "base/Arch.h"
#include "base/KernelErrors.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <array>

namespace {

// The leading integer of the recurrence defaults file.
constexpr qint32 kFileVersion = 1;

}  // namespace

void TTMRecurrenceRuleList::Add(std::unique_ptr<ITMRecurrenceRule> rule)
{
    if (rule)
        m_rules.push_back(std::move(rule));
}

int TTMRecurrenceRuleList::Count() const
{
    return static_cast<int>(m_rules.size());
}

ITMRecurrenceRule* TTMRecurrenceRuleList::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw EListIndexError("recurrence rule index out of range");
    return m_rules[static_cast<std::size_t>(index)].get();
}

ITMRecurrenceRule* TTMRecurrenceRuleList::FindByKind(quint8 kind) const
{
    for (const auto& rule : m_rules) {
        if (rule->GetKind() == kind)
            return rule.get();
    }
    return nullptr;
}

void TTMRecurrenceRuleList::Clear()
{
    m_rules.clear();
}

void TTMRecurrenceRuleList::CreateDefaults()
{
    Clear();
    for (int kind = 0; kind < RuleKind::Count; ++kind)
        Add(TTMRecurrenceRuleFactory::Instance().CreateRule(static_cast<quint8>(kind)));
}

void TTMRecurrenceRuleList::Assign(const ITMRecurrenceRuleList& other)
{
    if (&other == this)
        return;
    std::vector<std::unique_ptr<ITMRecurrenceRule>> rules;
    for (int i = 0; i < other.Count(); ++i) {
        const ITMRecurrenceRule* source = other.Item(i);
        auto rule = TTMRecurrenceRuleFactory::Instance().CreateRule(source->GetKind());
        rule->Assign(*source);
        rules.push_back(std::move(rule));
    }
    m_rules = std::move(rules);
}

bool TTMRecurrenceRuleList::IsEqual(const ITMRecurrenceRuleList& other) const
{
    if (other.Count() != Count())
        return false;
    for (int i = 0; i < other.Count(); ++i) {
        const ITMRecurrenceRule* theirs = other.Item(i);
        const ITMRecurrenceRule* ours = FindByKind(theirs->GetKind());
        if (!ours || !ours->IsEqual(*theirs))
            return false;
    }
    return true;
}

// Every task relies on finding one rule of each kind, so a stored list is
// always read back as exactly one rule per kind:
// - an entry whose kind is not 0..5 makes the whole list unreadable
//   (EReadError): the size of its record is unknown, so nothing after it can
//   be read either;
// - of several entries of one kind the first is kept, as it is the one that
//   was in force; the others are read and dropped, so more than six entries
//   never give more than six rules;
// - a kind with no entry gets a new default rule, appended in kind order.
// A list that fails to read (damaged kind, data that ends early) leaves this
// list as it was.
void TTMRecurrenceRuleList::LoadFromArchive(TTMArch& archive)
{
    std::vector<std::unique_ptr<ITMRecurrenceRule>> rules;
    std::array<bool, RuleKind::Count> seen{};
    const qint32 count = archive.ReadInt32();
    for (qint32 i = 0; i < count; ++i) {
        const qint32 kind = archive.ReadInt32();
        if (kind < 0 || kind >= RuleKind::Count)
            throw EReadError(QCoreApplication::translate("TTMRecurrenceRuleList", "unknown recurrence rule kind %1").arg(kind).toStdString());
        auto rule = TTMRecurrenceRuleFactory::Instance().CreateRule(static_cast<quint8>(kind));
        rule->LoadFromArchive(archive);
        if (seen[static_cast<std::size_t>(kind)])
            continue;
        seen[static_cast<std::size_t>(kind)] = true;
        rules.push_back(std::move(rule));
    }
    for (int kind = 0; kind < RuleKind::Count; ++kind) {
        if (!seen[static_cast<std::size_t>(kind)])
            rules.push_back(TTMRecurrenceRuleFactory::Instance().CreateRule(static_cast<quint8>(kind)));
    }
    m_rules = std::move(rules);
}

void TTMRecurrenceRuleList::SaveToArchive(TTMArch& archive) const
{
    archive.WriteInt32(Count());
    for (const auto& rule : m_rules) {
        archive.WriteInt32(rule->GetKind());
        rule->SaveToArchive(archive);
    }
}

void TTMRecurrenceRuleList::LoadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw EReadError(QCoreApplication::translate("TTMRecurrenceRuleList", "cannot open %1: %2").arg(path, file.errorString()).toStdString());
    TTMArch archive(&file);
    archive.SetMode(TTMArch::Reading);
    archive.ReadInt32();  // the file's version, 1 in every file written so far
    LoadFromArchive(archive);
}

void TTMRecurrenceRuleList::SaveToFile(const QString& path) const
{
    // Written aside and renamed over the old file, so a failed save keeps the
    // settings the user confirmed last time.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EWriteError(QCoreApplication::translate("TTMRecurrenceRuleList", "cannot write %1: %2").arg(path, file.errorString()).toStdString());
    TTMArch archive(&file);
    archive.SetMode(TTMArch::Writing);
    archive.WriteInt32(kFileVersion);
    SaveToArchive(archive);
    if (!file.commit())
        throw EWriteError(QCoreApplication::translate("TTMRecurrenceRuleList", "cannot write %1: %2").arg(path, file.errorString()).toStdString());
}
