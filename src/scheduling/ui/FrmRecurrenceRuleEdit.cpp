/*
 * Walks the user through a recurrence rule page by page and hands the result back only when the
 * walk is finished. The dialog works on its own list, which SetRules loads and completes so that
 * each kind has a rule. GoNext and GoPrevious step over the pages that ChooseVisiblePages hid and
 * enter the others through ShowPage; past the last visible page, Finish validates, writes and
 * accepts. WriteControls is the single way from the controls into a rule, and the two Fill methods
 * are the way back. EditRecurrence wraps this for callers.
 */
#include "scheduling/ui/FrmRecurrenceRuleEdit.h"

#include "base/Clock.h"
#include "base/DateTime.h"
#include "base/Edition.h"
#include "recurrence/RuleChecks.h"
#include "recurrence/TMRecurrenceRules.h"
#include "recurrence/TMRecurrenceTexts.h"
#include "scheduling/ui/RecurrenceCheckList.h"
#include "views/editors/DateEdit.h"
#include "views/editors/TimeEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A kind below this number indexes m_kindRadios and has a page of its own; SetRules and ChosenKind
// keep the wizard's kind inside that range.
constexpr int RepeatableKinds = 5;  // Hourly .. Annually; Once never repeats
constexpr int StartDateSpanDays = 3650;
constexpr int MaxInterval = 1000000;
constexpr int MaxEndAfterCount = 100000;
constexpr int MaxDayOfMonth = 31;
constexpr int WeekDayColumns = 2;
constexpr int MonthColumns = 3;
constexpr int WeekOfMonthColumns = 1;
// The end date is stored as the chosen day at its last whole minute.
const QTime LastMinuteOfDay(RuleChecks::EndOfDayHour, RuleChecks::EndOfDayMinute);

// Asks for members 1 to count, the numbering of RecurrenceTexts, so count must match the table
// behind the function; a larger one would add empty captions.
QStringList Names(QString (*name)(int), int count)
{
    QStringList names;
    for (int member = 1; member <= count; ++member)
        names << name(member);
    return names;
}

// The range also applies to values loaded from a rule: the box moves a value outside it to the
// nearer limit, and WriteControls would then store that limit.
QSpinBox* SpinBox(const char* name, int minimum, int maximum)
{
    auto* box = new QSpinBox;
    box->setObjectName(QLatin1String(name));
    box->setRange(minimum, maximum);
    box->setAccelerated(true);
    return box;
}

QRadioButton* Radio(const char* name, const QString& text)
{
    auto* radio = new QRadioButton(text);
    radio->setObjectName(QLatin1String(name));
    return radio;
}

// "Every:" [box] "Week(s)" and the like: a box between two captions.
QHBoxLayout* BoxRow(QLabel* before, QWidget* box, const QString& after)
{
    auto* row = new QHBoxLayout;
    if (before) {
        before->setBuddy(box);
        row->addWidget(before);
    }
    row->addWidget(box);
    if (!after.isEmpty())
        row->addWidget(new QLabel(after));
    // The stretch must stay the last item, because BuildHourly inserts its extra widgets just
    // before it.
    row->addStretch(1);
    return row;
}

// The cast is to a reference, so a rule whose class does not match its kind throws std::bad_cast
// instead of giving a null pointer.
template <typename TRule>
TRule& As(ITMRecurrenceRule& rule)
{
    return dynamic_cast<TRule&>(rule);
}

TDateTime EndOfDay(const QDate& date)
{
    return DateUtil::FromDateAndTime(date, LastMinuteOfDay);
}

}  // namespace

// Builds all the pages once, shown or not, and ends by loading default rules, so the dialog is
// usable even before SetRules is called from outside. The AddPage calls must follow the order of
// the page constants, since a page's position in the stack is its number everywhere else.
TFrmRecurrenceRuleEdit::TFrmRecurrenceRuleEdit(QWidget* owner)
    : QDialog(owner),
      m_visible(PageCount, true),
      m_firstControls(PageCount, nullptr),
      m_caption(new QLabel),
      m_pages(new QStackedWidget),
      m_previous(new QPushButton(tr("< Previous"))),
      m_next(new QPushButton(tr("Next >"))),
      m_cancel(new QPushButton(tr("Cancel")))
{
    setObjectName(QStringLiteral("FrmRecurrenceRuleEdit"));
    setWindowTitle(tr("Rule of Recurrence Wizard"));
    m_previous->setObjectName(QStringLiteral("bPrevious"));
    m_next->setObjectName(QStringLiteral("bNext"));
    m_cancel->setObjectName(QStringLiteral("bCancel"));

    // The caption gets a bold font a quarter larger than its own: 10 points become 12.5.
    QFont captionFont = m_caption->font();
    captionFont.setBold(true);
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.25);
    m_caption->setFont(captionFont);

    // A page is built before its first control is named: the control exists only then.
    QWidget* page = BuildTimeInterval();
    AddPage(QStringLiteral("pTimeInterval"), tr("Time Interval"), page, m_kindRadios[0]);
    page = BuildStartDate();
    AddPage(QStringLiteral("pStartDate"), tr("Start Date"), page, m_startDate);
    page = BuildHourly();
    AddPage(QStringLiteral("pHourly"), tr("Hourly"), page, m_hours);
    page = BuildDaily();
    AddPage(QStringLiteral("pDaily"), tr("Daily"), page, m_days);
    page = BuildWeekly();
    AddPage(QStringLiteral("pWeekly"), tr("Weekly"), page, m_weeklyEvery);
    page = BuildMonthly();
    AddPage(QStringLiteral("pMonthly"), tr("Monthly"), page, m_dayOfMonth);
    page = BuildAnnually();
    AddPage(QStringLiteral("pAnnually"), tr("Annually"), page, m_years);
    page = BuildEndRecurrence();
    AddPage(QStringLiteral("pEndRecurrence"), tr("End of Recurrence"), page, m_endNotEnd);
    page = BuildSummary();
    AddPage(QStringLiteral("pSummary"), tr("Summary"), page, m_summary);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addSpacing(12);
    buttons->addWidget(m_cancel);
    // Enter walks on; the buttons themselves do not take Enter over as they get the focus.
    m_next->setDefault(true);
    m_previous->setAutoDefault(false);
    m_cancel->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_pages, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);

    connect(m_previous, &QPushButton::clicked, this, &TFrmRecurrenceRuleEdit::GoPrevious);
    connect(m_next, &QPushButton::clicked, this, &TFrmRecurrenceRuleEdit::GoNext);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The defaults go in first because SetRules is given m_rules itself here; it sees that and
    // only fills the controls.
    m_rules.CreateDefaults();
    SetRules(m_rules, RuleKind::Hourly);
}

TFrmRecurrenceRuleEdit::~TFrmRecurrenceRuleEdit() = default;

// Stores the page's caption as the body's window title, where ShowPage reads it back for the
// heading.
QWidget* TFrmRecurrenceRuleEdit::AddPage(const QString& name, const QString& caption, QWidget* body,
                                         QWidget* firstControl)
{
    body->setObjectName(name);
    body->setWindowTitle(caption);
    // The count before the page is added is the index it is about to get: 0 for the first page, 1
    // for the second. Reading it after addWidget would put the control one slot too far.
    m_firstControls[static_cast<size_t>(m_pages->count())] = firstControl;
    m_pages->addWidget(body);
    return body;
}

// The radios, their object names and their texts share one index, which is the rule kind.
// ChosenKind relies on this when it turns the checked radio back into a kind, so the three arrays
// must keep the same order.
QWidget* TFrmRecurrenceRuleEdit::BuildTimeInterval()
{
    static const char* const names[RepeatableKinds] = {"eHourly", "eDaily", "eWeekly", "eMonthly", "eAnnually"};
    const QString texts[RepeatableKinds] = {tr("Hourly"), tr("Daily"), tr("Weekly"), tr("Monthly"), tr("Annually")};
    auto* page = new QWidget;
    auto* group = new QGroupBox(tr("Enter time interval by:"));
    auto* radios = new QVBoxLayout(group);
    // A button group is not a widget and no layout adopts it, so the dialog is made its parent to
    // free it.
    auto* exclusive = new QButtonGroup(this);
    for (int kind = 0; kind < RepeatableKinds; ++kind) {
        m_kindRadios[kind] = Radio(names[kind], texts[kind]);
        exclusive->addButton(m_kindRadios[kind], kind);
        radios->addWidget(m_kindRadios[kind]);
    }
    m_kindRadios[RuleKind::Hourly]->setChecked(true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch(1);
    return page;
}

// These two controls serve every kind in turn: FillStartAndEnd loads them from one rule, and
// WriteControls joins date and time into a single start.
QWidget* TFrmRecurrenceRuleEdit::BuildStartDate()
{
    auto* page = new QWidget;
    m_startDate = new TDateEdit;
    m_startDate->setObjectName(QStringLiteral("eStartDate"));
    m_startTime = new TTimeEdit;
    m_startTime->setObjectName(QStringLiteral("eStartTime"));
    auto* dateLabel = new QLabel(tr("Date:"));
    dateLabel->setBuddy(m_startDate);
    auto* timeLabel = new QLabel(tr("Time:"));
    timeLabel->setBuddy(m_startTime);
    auto* grid = new QGridLayout;
    grid->addWidget(dateLabel, 0, 0);
    grid->addWidget(m_startDate, 0, 1);
    grid->addWidget(timeLabel, 1, 0);
    grid->addWidget(m_startTime, 1, 1);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addStretch(1);
    return page;
}

QWidget* TFrmRecurrenceRuleEdit::BuildHourly()
{
    auto* page = new QWidget;
    // Both boxes may be 0 so that whole hours or minutes alone can be entered. An interval of 0
    // hours and 0 minutes can therefore be typed, and Validate sends that case back to this page.
    m_hours = SpinBox("eHours", 0, MaxInterval);
    m_minutes = SpinBox("eMinutes", 0, MaxInterval);
    auto* row = BoxRow(new QLabel(tr("Every:")), m_hours, tr("Hour(s)"));
    // Each insertion goes before the closing stretch. The row starts with four items, so the
    // minutes box lands at index 3; with five items the caption then lands at 4.
    row->insertWidget(row->count() - 1, m_minutes);
    row->insertWidget(row->count() - 1, new QLabel(tr("Minute(s)")));
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addStretch(1);
    return page;
}

QWidget* TFrmRecurrenceRuleEdit::BuildDaily()
{
    auto* page = new QWidget;
    m_days = SpinBox("eDays", 1, MaxInterval);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(BoxRow(new QLabel(tr("Every:")), m_days, tr("Day(s)")));
    layout->addStretch(1);
    return page;
}

// Four exclusive ways of choosing the weeks, above week days that apply to all four. The weeks box
// belongs to "Every", and the week and month lists belong to "Week of the Month".
QWidget* TFrmRecurrenceRuleEdit::BuildWeekly()
{
    auto* page = new QWidget;
    m_weeklyEvery = Radio("eWeeklyEvery", tr("Every"));
    m_weeks = SpinBox("eWeeks", 1, MaxInterval);
    m_weeklyEven = Radio("eWeeklyEven", tr("Every even week of the year"));
    m_weeklyOdd = Radio("eWeeklyOdd", tr("Every odd week of the year"));
    m_weeklyWeekOfMonth = Radio("eWeeklyWeekOfMonth", tr("Week of the Month"));
    // One group holds all four radios, so checking one unchecks the others wherever the layouts
    // place them.
    auto* exclusive = new QButtonGroup(this);
    for (QRadioButton* radio : {m_weeklyEvery, m_weeklyEven, m_weeklyOdd, m_weeklyWeekOfMonth})
        exclusive->addButton(radio);
    m_weeklyEvery->setChecked(true);

    m_weeksOfMonth = new TRecurrenceCheckList(Names(RecurrenceTexts::WeekOfMonthName, 5), WeekOfMonthColumns);
    m_weeksOfMonth->setObjectName(QStringLiteral("eWeeksOfMonth"));
    m_weekMonths = new TRecurrenceCheckList(Names(RecurrenceTexts::MonthName, 12), MonthColumns);
    m_weekMonths->setObjectName(QStringLiteral("eWeekMonths"));
    m_weekDays = new TRecurrenceCheckList(Names(RecurrenceTexts::DayName, 7), WeekDayColumns);
    m_weekDays->setObjectName(QStringLiteral("eWeekDays"));

    auto* weeks = new QGridLayout;
    weeks->addWidget(m_weeklyEvery, 0, 0);
    weeks->addLayout(BoxRow(nullptr, m_weeks, tr("Week(s)")), 0, 1);
    weeks->addWidget(m_weeklyEven, 1, 0, 1, 2);
    weeks->addWidget(m_weeklyOdd, 2, 0, 1, 2);
    weeks->addWidget(m_weeklyWeekOfMonth, 3, 0, 1, 2);
    auto* ofMonth = new QHBoxLayout;
    ofMonth->setContentsMargins(20, 0, 0, 0);
    ofMonth->addWidget(m_weeksOfMonth);
    ofMonth->addWidget(m_weekMonths);
    ofMonth->addStretch(1);
    weeks->addLayout(ofMonth, 4, 0, 1, 2);
    weeks->setColumnStretch(1, 1);

    auto* days = new QGroupBox(tr("Day(s) of Week"));
    auto* daysLayout = new QHBoxLayout(days);
    daysLayout->addWidget(m_weekDays);
    daysLayout->addStretch(1);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(weeks);
    layout->addWidget(days);
    layout->addStretch(1);

    // Connected only after the default check was set: UpdateEnabledStates also reads the radios of
    // the end page, which is built later. The even and odd radios need no connection, since
    // choosing one switches off whichever was checked, and leaving either of these two reports the
    // change.
    for (QRadioButton* radio : {m_weeklyEvery, m_weeklyWeekOfMonth})
        connect(radio, &QRadioButton::toggled, this, &TFrmRecurrenceRuleEdit::UpdateEnabledStates);
    return page;
}

QWidget* TFrmRecurrenceRuleEdit::BuildMonthly()
{
    auto* page = new QWidget;
    // The box stops at 31 for all months, so it does not depend on which months are ticked beside
    // it.
    m_dayOfMonth = SpinBox("eDayOfMonth", 1, MaxDayOfMonth);
    m_monthlyMonths = new TRecurrenceCheckList(Names(RecurrenceTexts::MonthName, 12), MonthColumns);
    m_monthlyMonths->setObjectName(QStringLiteral("eMonthlyMonths"));
    auto* every = new QLabel(tr("Every:"));
    every->setBuddy(m_monthlyMonths);
    auto* months = new QHBoxLayout;
    months->addWidget(m_monthlyMonths);
    months->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(BoxRow(new QLabel(tr("Day of the month")), m_dayOfMonth, QString()));
    layout->addWidget(every);
    layout->addLayout(months);
    layout->addStretch(1);
    return page;
}

QWidget* TFrmRecurrenceRuleEdit::BuildAnnually()
{
    auto* page = new QWidget;
    m_years = SpinBox("eYears", 1, MaxInterval);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(BoxRow(new QLabel(tr("Every:")), m_years, tr("Year(s)")));
    layout->addStretch(1);
    return page;
}

// Like the start page, this one is shared by the repeatable kinds and refilled when the kind
// changes. The count and the date keep their values while their radio is off; they are only
// disabled.
QWidget* TFrmRecurrenceRuleEdit::BuildEndRecurrence()
{
    auto* page = new QWidget;
    m_endNotEnd = Radio("eEndNotEnd", tr("Doesn't end"));
    m_endAfter = Radio("eEndAfter", tr("End after"));
    m_endOn = Radio("eEndOn", tr("End on"));
    auto* exclusive = new QButtonGroup(this);
    for (QRadioButton* radio : {m_endNotEnd, m_endAfter, m_endOn})
        exclusive->addButton(radio);
    m_endNotEnd->setChecked(true);
    m_endAfterCount = SpinBox("eEndAfterCount", 1, MaxEndAfterCount);
    m_endOnDate = new TDateEdit;
    m_endOnDate->setObjectName(QStringLiteral("eEndOnDate"));

    auto* group = new QGroupBox(tr("End of recurrence"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(m_endNotEnd, 0, 0, 1, 2);
    grid->addWidget(m_endAfter, 1, 0);
    grid->addLayout(BoxRow(nullptr, m_endAfterCount, tr("occurrences")), 1, 1);
    grid->addWidget(m_endOn, 2, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(m_endOnDate);
    dateRow->addStretch(1);
    grid->addLayout(dateRow, 2, 1);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch(1);

    // "Doesn't end" has no control of its own, and choosing it unchecks one of these two, which is
    // enough to refresh the enabled states.
    for (QRadioButton* radio : {m_endAfter, m_endOn})
        connect(radio, &QRadioButton::toggled, this, &TFrmRecurrenceRuleEdit::UpdateEnabledStates);
    return page;
}

// The text stays empty until ShowPage enters this page and writes the description.
QWidget* TFrmRecurrenceRuleEdit::BuildSummary()
{
    auto* page = new QWidget;
    m_summary = new QPlainTextEdit;
    m_summary->setObjectName(QStringLiteral("lSummary"));
    m_summary->setReadOnly(true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_summary);
    return page;
}

// Loads the caller's rules and returns to the first page. The order matters: the list must be
// complete before RuleOf is used, and the kind radio must be checked before ChooseVisiblePages,
// which asks ChosenKind.
void TFrmRecurrenceRuleEdit::SetRules(const ITMRecurrenceRuleList& rules, quint8 kind)
{
    // The constructor passes m_rules itself, and assigning a list to itself is avoided.
    if (&rules != &m_rules)
        m_rules.Assign(rules);
    // A list damaged elsewhere may miss a kind; the wizard needs one of each.
    for (quint8 k = 0; k < RuleKind::Count; ++k) {
        if (!m_rules.FindByKind(k))
            m_rules.Add(TTMRecurrenceRuleFactory::Instance().CreateRule(k));
    }
    // A kind without a radio, such as Once, opens as Hourly; otherwise it would index past the end
    // of m_kindRadios below.
    m_currentKind = kind < RepeatableKinds ? kind : RuleKind::Hourly;
    m_kindRadios[m_currentKind]->setChecked(true);
    FillStartAndEnd(RuleOf(m_currentKind));
    FillKindPages();
    ChooseVisiblePages();
    // Called outright because setChecked on a radio that is already checked emits no toggled
    // signal, so the slots alone could leave the states unset.
    UpdateEnabledStates();
    ShowPage(PageTimeInterval);
}

int TFrmRecurrenceRuleEdit::CurrentPage() const
{
    return m_pages->currentIndex();
}

// The radios are the source of the choice while the user is still walking; m_currentKind follows
// only at the summary and at Finish.
quint8 TFrmRecurrenceRuleEdit::ChosenKind() const
{
    for (int kind = 0; kind < RepeatableKinds; ++kind) {
        if (m_kindRadios[kind]->isChecked())
            return static_cast<quint8>(kind);
    }
    return RuleKind::Hourly;
}

// Dereferences without a check, relying on SetRules having added any missing kind. The reference
// leads into m_rules, so writing through it changes the dialog's list even though the method is
// const.
ITMRecurrenceRule& TFrmRecurrenceRuleEdit::RuleOf(quint8 kind) const
{
    return *m_rules.FindByKind(kind);
}

// Fills the pages of all five kinds at once, so a user who switches kind finds that kind's own
// values without another load.
void TFrmRecurrenceRuleEdit::FillKindPages()
{
    const auto& hourly = As<TTMRecurrenceRuleHourly>(RuleOf(RuleKind::Hourly));
    m_hours->setValue(hourly.GetHours());
    m_minutes->setValue(hourly.GetMinutes());
    m_days->setValue(As<TTMRecurrenceRuleDaily>(RuleOf(RuleKind::Daily)).GetDays());

    const auto& weekly = As<TTMRecurrenceRuleWeekly>(RuleOf(RuleKind::Weekly));
    switch (weekly.GetWeeklyKind()) {
    case TTMRecurrenceRuleWeekly::EvenWeeks:
        m_weeklyEven->setChecked(true);
        break;
    case TTMRecurrenceRuleWeekly::OddWeeks:
        m_weeklyOdd->setChecked(true);
        break;
    case TTMRecurrenceRuleWeekly::WeeksOfMonth:
        m_weeklyWeekOfMonth->setChecked(true);
        break;
    // "Every" also takes any weekly kind not named above, so one radio ends up checked whatever
    // the rule holds.
    default:
        m_weeklyEvery->setChecked(true);
        break;
    }
    m_weeks->setValue(weekly.GetWeeks());
    m_weeksOfMonth->SetMembers(weekly.GetWeeksOfMonth());
    m_weekMonths->SetMembers(weekly.GetWeekMonths());
    m_weekDays->SetMembers(weekly.GetWeekDays());

    const auto& monthly = As<TTMRecurrenceRuleMonthly>(RuleOf(RuleKind::Monthly));
    m_dayOfMonth->setValue(monthly.GetDayOfMonth());
    m_monthlyMonths->SetMembers(monthly.GetMonthlyMonths());
    m_years->setValue(As<TTMRecurrenceRuleAnnually>(RuleOf(RuleKind::Annually)).GetYears());
}

void TFrmRecurrenceRuleEdit::FillStartAndEnd(const ITMRecurrenceRule& rule)
{
    // Remembers whose start and end are on display. GoNext compares this with the chosen kind, and
    // m_currentKind would not do, as it does not move when the controls are refilled.
    m_shownKind = rule.GetKind();
    const QDate start = DateUtil::ToQDate(rule.GetStartDate());
    // The usual ten years around today, widened so that a rule's own start is
    // shown as it is instead of being moved into the range unasked.
    const QDate today = DateUtil::ToQDate(Clock::Today());
    // With a start 4000 days ago the lower limit moves to that day, while the upper one stays at
    // 3650 days from today. The range is set before the date, so the date always goes into a range
    // that contains it.
    m_startDate->setDateRange(qMin(today.addDays(-StartDateSpanDays), start),
                              qMax(today.addDays(StartDateSpanDays), start));
    m_startDate->setDate(start);
    m_startTime->setTime(DateUtil::ToQTime(rule.GetStartDate()));
    // No end is read from a Once rule; the end controls keep what they show.
    if (rule.GetKind() == RuleKind::Once)
        return;
    switch (rule.GetEndKind()) {
    case RuleEndKind::AfterCount:
        m_endAfter->setChecked(true);
        break;
    case RuleEndKind::OnDate:
        m_endOn->setChecked(true);
        break;
    default:
        m_endNotEnd->setChecked(true);
        break;
    }
    // Loaded whatever the end kind is, so choosing another radio offers the value the rule already
    // holds.
    m_endAfterCount->setValue(rule.GetEndAfterCount());
    m_endOnDate->setDate(DateUtil::ToQDate(rule.GetEndOnDate()));
}

// The rule's own kind, not the checked radio, decides which page is read, so the same code serves
// a rule of the list and the trial copy in Validate. Nothing is checked here.
void TFrmRecurrenceRuleEdit::WriteControls(ITMRecurrenceRule& rule) const
{
    rule.SetStartDate(DateUtil::FromDateAndTime(m_startDate->date(), m_startTime->time()));
    const quint8 kind = rule.GetKind();
    if (kind != RuleKind::Once) {
        // Only the value of the chosen end is written. With "End on" checked, the rule keeps its
        // earlier count, unused but still there when the wizard opens again.
        if (m_endAfter->isChecked()) {
            rule.SetEndKind(RuleEndKind::AfterCount);
            rule.SetEndAfterCount(m_endAfterCount->value());
        } else if (m_endOn->isChecked()) {
            rule.SetEndKind(RuleEndKind::OnDate);
            rule.SetEndOnDate(EndOfDay(m_endOnDate->date()));
        } else {
            rule.SetEndKind(RuleEndKind::Never);
        }
    }
    switch (kind) {
    case RuleKind::Hourly: {
        auto& hourly = As<TTMRecurrenceRuleHourly>(rule);
        hourly.SetHours(m_hours->value());
        hourly.SetMinutes(m_minutes->value());
        break;
    }
    case RuleKind::Daily:
        As<TTMRecurrenceRuleDaily>(rule).SetDays(m_days->value());
        break;
    case RuleKind::Weekly: {
        auto& weekly = As<TTMRecurrenceRuleWeekly>(rule);
        // The same holds for the weeks: choosing even weeks changes the weekly kind and leaves the
        // stored interval and month sets as they were.
        if (m_weeklyEvery->isChecked()) {
            weekly.SetWeeks(m_weeks->value());
            weekly.SetWeeklyKind(TTMRecurrenceRuleWeekly::EveryNWeeks);
        } else if (m_weeklyEven->isChecked()) {
            weekly.SetWeeklyKind(TTMRecurrenceRuleWeekly::EvenWeeks);
        } else if (m_weeklyOdd->isChecked()) {
            weekly.SetWeeklyKind(TTMRecurrenceRuleWeekly::OddWeeks);
        } else {
            weekly.SetWeeklyKind(TTMRecurrenceRuleWeekly::WeeksOfMonth);
            // The casts fit the sets as RecurrenceTexts reads them, with bit n for member n: weeks
            // reach bit 5 and days bit 7, within 8 bits, and months reach bit 12, within 16.
            weekly.SetWeeksOfMonth(static_cast<quint8>(m_weeksOfMonth->Members()));
            weekly.SetWeekMonths(static_cast<quint16>(m_weekMonths->Members()));
        }
        weekly.SetWeekDays(static_cast<quint8>(m_weekDays->Members()));
        break;
    }
    case RuleKind::Monthly: {
        auto& monthly = As<TTMRecurrenceRuleMonthly>(rule);
        monthly.SetDayOfMonth(m_dayOfMonth->value());
        monthly.SetMonthlyMonths(static_cast<quint16>(m_monthlyMonths->Members()));
        break;
    }
    case RuleKind::Annually:
        As<TTMRecurrenceRuleAnnually>(rule).SetYears(m_years->value());
        break;
    default:
        break;
    }
}

// Leaves the first two pages alone, hides the rest and shows again the one page of the chosen kind
// plus the two closing ones. Must run after each change of kind, or the walk would lead to the
// page of the former kind.
void TFrmRecurrenceRuleEdit::ChooseVisiblePages()
{
    for (int page = PageStartDate + 1; page < PageCount; ++page)
        m_visible[static_cast<size_t>(page)] = false;
    // The kind pages stand in the order of the kinds: Weekly is kind 2, two places after the
    // hourly page.
    m_visible[static_cast<size_t>(PageHourly + ChosenKind())] = true;
    m_visible[PageEndRecurrence] = true;
    m_visible[PageSummary] = true;
}

void TFrmRecurrenceRuleEdit::ShowPage(int page)
{
    m_pages->setCurrentIndex(page);
    m_caption->setText(m_pages->currentWidget()->windowTitle());
    // Searches back from the end for the last visible page, as that is where the button reads
    // "Finish" and where GoNext finds no further page.
    int last = PageCount - 1;
    while (last > 0 && !IsPageVisible(last))
        --last;
    m_previous->setEnabled(page != PageTimeInterval);
    m_next->setText(page == last ? tr("Finish") : tr("Next >"));
    // Entering the summary writes the controls into the dialog's list, before the description is
    // asked for, so that the words match what was typed. The caller's list is still untouched, and
    // the checks wait for Finish.
    if (page == PageSummary) {
        // The rule of the chosen kind as it now stands, in words.
        const quint8 kind = ChosenKind();
        WriteControls(RuleOf(kind));
        m_currentKind = kind;
        m_summary->setPlainText(RuleOf(kind).GetDescription().replace(QLatin1Char('\r'), QLatin1Char('\n')));
    }
    if (QWidget* first = m_firstControls[static_cast<size_t>(page)]) {
        // On a page of radios the checked one takes the focus, as arrow keys move the check.
        QWidget* focus = first;
        if (page == PageTimeInterval)
            focus = m_kindRadios[ChosenKind()];
        focus->setFocus(Qt::TabFocusReason);
    }
}

// Derives all the states from the radios each time, so it may be called at any moment after the
// pages are built and in any order.
void TFrmRecurrenceRuleEdit::UpdateEnabledStates()
{
    m_weeks->setEnabled(m_weeklyEvery->isChecked());
    m_weeksOfMonth->setEnabled(m_weeklyWeekOfMonth->isChecked());
    m_weekMonths->setEnabled(m_weeklyWeekOfMonth->isChecked());
    m_endAfterCount->setEnabled(m_endAfter->isChecked());
    m_endOnDate->setEnabled(m_endOn->isChecked());
}

// Takes the next visible page, or finishes when there is none. For a daily rule the walk goes from
// the start date over the hourly page to Daily, then over Weekly, Monthly and Annually to the end
// of recurrence.
void TFrmRecurrenceRuleEdit::GoNext()
{
    const int page = CurrentPage();
    if (page == PageTimeInterval) {
        ChooseVisiblePages();
        // The start and end of the kind just chosen; typing kept when the kind stays.
        if (ChosenKind() != m_shownKind)
            FillStartAndEnd(RuleOf(ChosenKind()));
    }
    for (int next = page + 1; next < PageCount; ++next) {
        if (IsPageVisible(next)) {
            ShowPage(next);
            return;
        }
    }
    Finish();
}

// The mirror of GoNext over the same visible pages; on the first page the loop does not run and
// nothing happens.
void TFrmRecurrenceRuleEdit::GoPrevious()
{
    for (int previous = CurrentPage() - 1; previous >= 0; --previous) {
        if (IsPageVisible(previous)) {
            ShowPage(previous);
            return;
        }
    }
}

// Tells whether the controls make an acceptable rule. On a problem it has already shown the
// message and moved to the page to correct, so the caller has only to stop.
bool TFrmRecurrenceRuleEdit::Validate()
{
    // The rule as the controls would write it, tried on a copy; the checks are
    // the ones every maker of a rule asks, the page and box are the wizard's.
    std::unique_ptr<ITMRecurrenceRule> trial = TTMRecurrenceRuleFactory::Instance().CreateRule(ChosenKind());
    // The copy starts from the stored rule because WriteControls leaves out values whose option is
    // not chosen; without this the trial would carry the factory's values there.
    trial->Assign(RuleOf(ChosenKind()));
    WriteControls(*trial);
    const RuleChecks::Problem problem = RuleChecks::Check(*trial);
    switch (problem) {
    case RuleChecks::Problem::None:
        return true;
    // The hourly page is the one to show, since the day, week and year boxes start at 1 and only
    // hours and minutes can both be zero.
    case RuleChecks::Problem::NoInterval:
        Refuse(RuleChecks::Message(problem), PageHourly, m_hours);
        return false;
    // Both problems end at the same place, the end date, so they leave the switch for the shared
    // refusal below.
    case RuleChecks::Problem::EndBeforeStart:
    case RuleChecks::Problem::NeverOccurs:
        break;
    }
    Refuse(RuleChecks::Message(problem), PageEndRecurrence, m_endOnDate);
    return false;
}

void TFrmRecurrenceRuleEdit::Refuse(const QString& message, int page, QWidget* control)
{
    QMessageBox::critical(this, EditionTitle(), message);
    // ShowPage gives the focus to the page's first control, so the focus on the wanted control has
    // to come after it.
    ShowPage(page);
    control->setFocus(Qt::OtherFocusReason);
}

// The only way to an accepted dialog. A failed check returns with the dialog still open on the
// page that Validate chose.
void TFrmRecurrenceRuleEdit::Finish()
{
    if (!Validate())
        return;
    const quint8 kind = ChosenKind();
    // Written again although the summary has done so, which keeps the result right even if Finish
    // is reached from another page.
    WriteControls(RuleOf(kind));
    m_currentKind = kind;
    accept();
}

// Runs the wizard modally on the caller's rules. On Cancel it returns false with rules and kind
// unchanged, because both are assigned only after the dialog is accepted.
bool EditRecurrence(ITMRecurrenceRuleList& rules, quint8& kind)
{
    TFrmRecurrenceRuleEdit dialog(QApplication::activeWindow());
    dialog.SetRules(rules, kind);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    rules.Assign(dialog.Rules());
    kind = dialog.CurrentKind();
    return true;
}
