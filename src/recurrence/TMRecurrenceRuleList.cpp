#include "recurrence/TMRecurrenceRuleList.h"

#include "base/Arch.h"
#include "base/Clock.h"
#include "base/KernelErrors.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <type_traits>
#include <typeinfo>

namespace {

// The leading integer of the recurrence defaults file.
constexpr qint32 kFileVersion = 1;

// The defaults' order: every kind, by its number.
constexpr std::array<quint8, RuleKind::Count> kKindOrder{0, 1, 2, 3, 4, 5};

}  // namespace

TTMRecurrenceRuleList::TSix::TSix(TDateTime start)
    : once(start)
    , hourly(start)
    , daily(start)
    , weekly(start)
    , monthly(start)
    , annually(start)
{
}

template <typename F>
decltype(auto) TTMRecurrenceRuleList::TSix::Visit(quint8 kind, F&& f)
{
    switch (kind) {
    case RuleKind::Hourly:
        return f(hourly);
    case RuleKind::Daily:
        return f(daily);
    case RuleKind::Weekly:
        return f(weekly);
    case RuleKind::Monthly:
        return f(monthly);
    case RuleKind::Annually:
        return f(annually);
    default:
        return f(once);
    }
}

TTMRecurrenceRuleBase& TTMRecurrenceRuleList::TSix::Of(quint8 kind)
{
    return Visit(kind, [](TTMRecurrenceRuleBase& rule) -> TTMRecurrenceRuleBase& { return rule; });
}

void TTMRecurrenceRuleList::TSix::Reset(quint8 kind, TDateTime start)
{
    Visit(kind, [start](auto& rule) { rule = std::remove_reference_t<decltype(rule)>(start); });
}

// An empty list's rules are never shown before they are reset, loaded or
// assigned, so they need no clock.
TTMRecurrenceRuleList::TTMRecurrenceRuleList(bool withDefaults)
    : m_six(withDefaults ? Clock::Now() : 0)
{
    if (withDefaults)
        SetInOrder(kKindOrder, RuleKind::Count);
}

TTMRecurrenceRuleList::~TTMRecurrenceRuleList() = default;

TTMRecurrenceRuleList::TTMRecurrenceRuleList(const TTMRecurrenceRuleList& other)
    : TTMRecurrenceRuleList()
{
    Assign(other);
}

TTMRecurrenceRuleList& TTMRecurrenceRuleList::operator=(const TTMRecurrenceRuleList& other)
{
    Assign(other);
    return *this;
}

ITMRecurrenceRule* TTMRecurrenceRuleList::Entry(const TEntry& entry) const
{
    return entry.own ? entry.own.get() : &m_six.Of(entry.kind);
}

bool TTMRecurrenceRuleList::HoldsKind(quint8 kind) const
{
    if (m_other) {
        return std::any_of(m_other->begin(), m_other->end(),
                           [&](const TEntry& e) { return !e.own && e.kind == kind; });
    }
    return std::find(m_order.begin(), m_order.begin() + m_count, kind) != m_order.begin() + m_count;
}

TTMRecurrenceRuleList::TOtherShape& TTMRecurrenceRuleList::OtherShape()
{
    if (!m_other) {
        m_other = std::make_unique<TOtherShape>();
        for (int i = 0; i < m_count; ++i)
            m_other->push_back({m_order[static_cast<std::size_t>(i)], nullptr});
    }
    return *m_other;
}

void TTMRecurrenceRuleList::SetInOrder(const std::array<quint8, RuleKind::Count>& order, int count)
{
    m_other.reset();
    m_order = order;
    m_count = static_cast<quint8>(count);
}

void TTMRecurrenceRuleList::Add(std::unique_ptr<ITMRecurrenceRule> rule)
{
    if (!rule)
        return;
    const quint8 kind = rule->GetKind();
    // A rule of the kind's own class whose kind is not here yet is held in place.
    if (kind < RuleKind::Count && !HoldsKind(kind)) {
        TTMRecurrenceRuleBase& slot = m_six.Of(kind);
        const ITMRecurrenceRule& added = *rule;
        if (typeid(added) != typeid(slot)) {
            OtherShape().push_back({kind, std::move(rule)});
            return;
        }
        slot.Assign(added);
        if (m_other)
            m_other->push_back({kind, nullptr});
        else
            m_order[m_count++] = kind;
        return;
    }
    OtherShape().push_back({kind, std::move(rule)});
}

int TTMRecurrenceRuleList::Count() const
{
    return m_other ? static_cast<int>(m_other->size()) : m_count;
}

ITMRecurrenceRule* TTMRecurrenceRuleList::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw EListIndexError("recurrence rule index out of range");
    const auto i = static_cast<std::size_t>(index);
    return m_other ? Entry((*m_other)[i]) : &m_six.Of(m_order[i]);
}

ITMRecurrenceRule* TTMRecurrenceRuleList::FindByKind(quint8 kind) const
{
    if (!m_other)
        return HoldsKind(kind) ? &m_six.Of(kind) : nullptr;
    for (const TEntry& entry : *m_other) {
        ITMRecurrenceRule* rule = Entry(entry);
        if (rule->GetKind() == kind)
            return rule;
    }
    return nullptr;
}

void TTMRecurrenceRuleList::Clear()
{
    SetInOrder({}, 0);
}

void TTMRecurrenceRuleList::CreateDefaults()
{
    const TDateTime now = Clock::Now();
    for (quint8 kind = 0; kind < RuleKind::Count; ++kind)
        m_six.Reset(kind, now);
    SetInOrder(kKindOrder, RuleKind::Count);
}

void TTMRecurrenceRuleList::Assign(const ITMRecurrenceRuleList& other)
{
    if (&other == this)
        return;
    const auto* same = dynamic_cast<const TTMRecurrenceRuleList*>(&other);
    if (same && !same->m_other) {
        m_six = same->m_six;
        SetInOrder(same->m_order, same->m_count);
        return;
    }
    // Every rule anew by its kind, as the copy of a single rule is made.
    std::vector<std::unique_ptr<ITMRecurrenceRule>> rules;
    for (int i = 0; i < other.Count(); ++i) {
        const ITMRecurrenceRule* source = other.Item(i);
        auto rule = TTMRecurrenceRuleFactory::Instance().CreateRule(source->GetKind());
        rule->Assign(*source);
        rules.push_back(std::move(rule));
    }
    Clear();
    for (auto& rule : rules)
        Add(std::move(rule));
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
// list as it was: the rules are read into a copy first.
void TTMRecurrenceRuleList::LoadFromArchive(TTMArch& archive)
{
    TSix read = m_six;
    std::array<quint8, RuleKind::Count> order{};
    int count = 0;
    const qint32 stored = archive.ReadInt32();
    for (qint32 i = 0; i < stored; ++i) {
        const qint32 kind = archive.ReadInt32();
        if (kind < 0 || kind >= RuleKind::Count)
            throw EReadError(QCoreApplication::translate("TTMRecurrenceRuleList", "unknown recurrence rule kind %1").arg(kind).toStdString());
        const auto k = static_cast<quint8>(kind);
        if (std::find(order.begin(), order.begin() + count, k) != order.begin() + count) {
            TTMRecurrenceRuleFactory::Instance().CreateRule(k)->LoadFromArchive(archive);
            continue;
        }
        read.Of(k).LoadFromArchive(archive);
        order[static_cast<std::size_t>(count++)] = k;
    }
    if (count < RuleKind::Count) {
        const TDateTime now = Clock::Now();
        for (quint8 k = 0; k < RuleKind::Count; ++k) {
            if (std::find(order.begin(), order.begin() + count, k) != order.begin() + count)
                continue;
            read.Reset(k, now);
            order[static_cast<std::size_t>(count++)] = k;
        }
    }
    m_six = read;
    SetInOrder(order, count);
}

void TTMRecurrenceRuleList::SaveToArchive(TTMArch& archive) const
{
    archive.WriteInt32(Count());
    for (int i = 0; i < Count(); ++i) {
        const ITMRecurrenceRule* rule = Item(i);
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
