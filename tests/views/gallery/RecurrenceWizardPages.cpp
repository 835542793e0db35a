// Gallery pages of the recurrence wizard: each of its pages over a sample
// list of rules (a weekly rule on two days, a monthly rule in some months).
#include "views/gallery/GalleryPages.h"

#include "base/DateTime.h"
#include "recurrence/TMRecurrenceRuleList.h"
#include "recurrence/TMRecurrenceRules.h"
#include "scheduling/ui/FrmRecurrenceRuleEdit.h"

#include <QPushButton>
#include <QStackedWidget>

namespace {

// Sample rules are set up and a real wizard is driven forward to the page that a gallery entry
// asks for. SampleRules() gives each kind of rule the same start date and then details the weekly
// and monthly ones. WizardAt() loads that list into a new form, picks the kind and calls GoNext()
// step by step. Each entry in the table runs this path anew, so the pages share no state.
TTMRecurrenceRuleList SampleRules()
{
    TTMRecurrenceRuleList rules(true);
    const TDateTime start = DateUtil::EncodeDateTime(2026, 12, 7, 9, 0);
    for (quint8 kind = 0; kind < RuleKind::Count; ++kind)
        rules.FindByKind(kind)->SetStartDate(start);
    // A cast to a reference throws std::bad_cast if the rule has another class, so a mismatch
    // cannot pass unnoticed.
    auto& weekly = dynamic_cast<TTMRecurrenceRuleWeekly&>(*rules.FindByKind(RuleKind::Weekly));
    weekly.SetWeeks(2);
    weekly.SetWeekDays((1 << 1) | (1 << 4));  // Monday, Thursday
    weekly.SetEndKind(RuleEndKind::OnDate);
    weekly.SetEndOnDate(DateUtil::EncodeDateTime(2027, 6, 30, 23, 59));
    auto& monthly = dynamic_cast<TTMRecurrenceRuleMonthly&>(*rules.FindByKind(RuleKind::Monthly));
    monthly.SetDayOfMonth(15);
    monthly.SetMonthlyMonths((1 << 1) | (1 << 4) | (1 << 7) | (1 << 10));  // each quarter
    return rules;
}

// The wizard opened on `kind` and walked on to `page`.
QWidget* WizardAt(quint8 kind, int page)
{
    auto* wizard = new TFrmRecurrenceRuleEdit;
    wizard->SetRules(SampleRules(), kind);
    // The pages of single kinds are reached only with their own kind, so the table pairs, for
    // example, PageHourly with RuleKind::Hourly. The Finish caption ends the walk if the wanted
    // page is not on the way.
    while (wizard->CurrentPage() < page && wizard->NextButton()->text() != QObject::tr("Finish")) {
        const int before = wizard->CurrentPage();
        wizard->GoNext();
        // If GoNext() stays on its page, the loop would otherwise run forever.
        if (wizard->CurrentPage() == before)
            break;
    }
    // The larger value wins in each direction: a hint of 600 x 300 becomes 600 x 420.
    wizard->resize(wizard->sizeHint().expandedTo(QSize(520, 420)));
    return wizard;
}

using Page = TFrmRecurrenceRuleEdit;

const GalleryRegistration pages[] = {
    {QStringLiteral("recurrence-wizard-1-interval"), [] { return WizardAt(RuleKind::Weekly, Page::PageTimeInterval); }},
    {QStringLiteral("recurrence-wizard-2-start"), [] { return WizardAt(RuleKind::Weekly, Page::PageStartDate); }},
    {QStringLiteral("recurrence-wizard-3-hourly"), [] { return WizardAt(RuleKind::Hourly, Page::PageHourly); }},
    {QStringLiteral("recurrence-wizard-3-daily"), [] { return WizardAt(RuleKind::Daily, Page::PageDaily); }},
    {QStringLiteral("recurrence-wizard-3-weekly"), [] { return WizardAt(RuleKind::Weekly, Page::PageWeekly); }},
    {QStringLiteral("recurrence-wizard-3-monthly"), [] { return WizardAt(RuleKind::Monthly, Page::PageMonthly); }},
    {QStringLiteral("recurrence-wizard-3-annually"), [] { return WizardAt(RuleKind::Annually, Page::PageAnnually); }},
    {QStringLiteral("recurrence-wizard-4-end"), [] { return WizardAt(RuleKind::Weekly, Page::PageEndRecurrence); }},
    {QStringLiteral("recurrence-wizard-5-summary"), [] { return WizardAt(RuleKind::Weekly, Page::PageSummary); }},
};

}  // namespace
