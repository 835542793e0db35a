#include "recurrence/TMRecurrenceRule.h"

#include "base/KernelErrors.h"
#include "recurrence/TMRecurrenceRules.h"

#include <cmath>
#include <limits>
#include <string>

#include <QCoreApplication>

namespace {
constexpr double kMSecsPerMinute = 60000.0;
}

namespace RuleCalendar {

int WeekOfMonth(const QDate& day)
{
    // Week 1 runs from the 1st to the first Sunday, so count days from the
    // Monday on or before the 1st.
    const int firstDayOfWeek = QDate(day.year(), day.month(), 1).dayOfWeek();
    return (day.day() - 1 + firstDayOfWeek - 1) / 7 + 1;
}

int WeeksInMonth(const QDate& day)
{
    return WeekOfMonth(QDate(day.year(), day.month(), day.daysInMonth()));
}

}  // namespace RuleCalendar

int ITMRecurrenceRule::CompareMinutes(TDateTime a, TDateTime b)
{
    // The minutes are counted on the difference rounded to the millisecond:
    // day counts carry floating-point noise far below that, which would make
    // an instant exactly one minute away count as 59.999... seconds away.
    const double msecs = std::round(std::fabs(a - b) * DateUtil::MSecsPerDay);
    constexpr double limit =
        (static_cast<double>(std::numeric_limits<qint32>::max()) + 1.0) * kMSecsPerMinute;
    if (!(msecs < limit))
        throw ERangeError(QCoreApplication::translate("TTMRecurrenceRule", "instants too far apart to compare").toStdString());
    const qint64 minutes = static_cast<qint64>(msecs) / static_cast<qint64>(kMSecsPerMinute);
    if (minutes == 0)
        return 0;
    return a < b ? 1 : -1;
}

int ITMRecurrenceRule::WeekOfMonth(TDateTime day)
{
    return RuleCalendar::WeekOfMonth(DateUtil::ToQDate(day));
}

int ITMRecurrenceRule::WeeksInMonth(TDateTime day)
{
    return RuleCalendar::WeeksInMonth(DateUtil::ToQDate(day));
}

std::unique_ptr<ITMRecurrenceRule> TTMRecurrenceRuleFactory::CreateRule(quint8 kind) const
{
    switch (kind & 0x7F) {
    case RuleKind::Hourly:
        return std::make_unique<TTMRecurrenceRuleHourly>();
    case RuleKind::Daily:
        return std::make_unique<TTMRecurrenceRuleDaily>();
    case RuleKind::Weekly:
        return std::make_unique<TTMRecurrenceRuleWeekly>();
    case RuleKind::Monthly:
        return std::make_unique<TTMRecurrenceRuleMonthly>();
    case RuleKind::Annually:
        return std::make_unique<TTMRecurrenceRuleAnnually>();
    case RuleKind::Once:
        return std::make_unique<TTMRecurrenceRuleOnce>();
    default:
        throw EReadError(QCoreApplication::translate("TTMRecurrenceRule", "unknown recurrence rule kind %1").arg(kind).toStdString());
    }
}

const TTMRecurrenceRuleFactory& TTMRecurrenceRuleFactory::Instance()
{
    static const TTMRecurrenceRuleFactory factory;
    return factory;
}
