// The recurrence wizard driven through its buttons and controls, offscreen:
// the pages walked for a kind, the three refusals with their page and focus,
// settings kept across a change of kind, check lists with nothing checked, and
// the rule it writes, checked by the occurrences the rule then yields.
#include "recurrence/TMRecurrenceRules.h"
#include "scheduling/ui/FrmRecurrenceRuleEdit.h"
#include "scheduling/ui/RecurrenceCheckList.h"
#include "support/TestSupport.h"
#include "views/editors/DateEdit.h"
#include "views/editors/TimeEdit.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using testing_support::Dt;

namespace {

// Closes the next message box the moment it shows and keeps its text. Its
// timer dies with it, so a box that never came leaves nothing behind.
class MessageCatcher {
public:
    // Create the catcher before the click that may raise a box. The box runs its own event loop
    // inside that click, and the timer fires from within that loop.
    MessageCatcher()
    {
        m_timer.setInterval(PollMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Catch(); });
        m_timer.start();
    }
    QString text;

private:
    void Catch()
    {
        // The wizard itself may be the active modal widget, or there may be none. The cast gives
        // null in both cases and the timer tries again 10 ms later.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopping first limits the catcher to one box; a second one would stay open and not be
        // silently accepted.
        m_timer.stop();
        // The text is copied while the box is still open, since its owner may destroy it once
        // accept has ended it.
        text = box->text();
        box->accept();
    }
    static constexpr int PollMs = 10;
    QTimer m_timer;
};

// Fixture with one wizard, opened on the default rules. Tests reach the controls by object name,
// so renaming one in the form breaks them at run time and not at compile time.
class WizardTest : public ::testing::Test {
public:
    void SetUp() override
    {
        rules.CreateDefaults();
        Open(RuleKind::Hourly);
    }

    // May be called again within a test to load rules that were changed after SetUp. The window is
    // shown and activated because the tests check visibility, and the keyboard test needs real
    // focus.
    void Open(quint8 kind)
    {
        wizard.SetRules(rules, kind);
        wizard.show();
        wizard.activateWindow();
    }

    // A control of another type counts as missing too, because findChild matches both type and
    // name. The name is reported before the caller gets the null pointer.
    template <typename T>
    T* Control(const char* name) const
    {
        T* control = wizard.findChild<T*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    QString PageName() const
    {
        return wizard.findChild<QStackedWidget*>()->currentWidget()->objectName();
    }

    // Works from whichever page is showing: it steps back to the first page, picks the radio, then
    // moves one page on. The caller is left on the start date page, where the date and time can be
    // set at once.
    void ChooseKind(const char* radio)
    {
        while (wizard.CurrentPage() != TFrmRecurrenceRuleEdit::PageTimeInterval)
            wizard.PreviousButton()->click();
        Control<QRadioButton>(radio)->click();
        wizard.NextButton()->click();
    }

    // Walks on with "Next >" to the page named; false when it never comes.
    bool WalkTo(const QString& page)
    {
        // The page must lie ahead, since this only moves forward and the same button finishes the
        // wizard on the last page. The page count limits the clicks, which is enough because each
        // kind walks only some of the pages.
        for (int step = 0; step < TFrmRecurrenceRuleEdit::PageCount && PageName() != page; ++step)
            wizard.NextButton()->click();
        return PageName() == page;
    }

    // "Finish" on the last page; the message of a refusal, empty when accepted.
    QString Finish()
    {
        EXPECT_TRUE(WalkTo(QStringLiteral("pSummary")));
        EXPECT_EQ(wizard.NextButton()->text(), QStringLiteral("Finish"));
        // Created after the walk and just before the click, so a caught text can only come from
        // finishing. The click returns once the box is closed, so the text is complete when it is
        // read.
        MessageCatcher catcher;
        wizard.NextButton()->click();
        return catcher.text;
    }

    // Reads the wizard's own list, not the fixture's, so that a test can compare the outcome with
    // the rules it put in.
    const ITMRecurrenceRule& Result(quint8 kind) const { return *wizard.Rules().FindByKind(kind); }

    // Members are built in this order, so the clock is already fixed when the rules and the wizard
    // are constructed. Moving it down would let them see the real time.
    testing_support::ClockScope clock{Dt(2024, 5, 15, 10, 30)};  // a Wednesday
    TTMRecurrenceRuleList rules;
    TFrmRecurrenceRuleEdit wizard;
};

TEST_F(WizardTest, WeeklyWalksStartWeeklyEndAndSummary)
{
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Rule of Recurrence Wizard"));
    EXPECT_EQ(PageName(), QStringLiteral("pTimeInterval"));
    EXPECT_FALSE(wizard.PreviousButton()->isEnabled());
    Control<QRadioButton>("eWeekly")->click();
    QStringList walked;
    // The button's caption marks the end: it changes to Finish on the last page, so the loop
    // records the four later pages without pressing Finish.
    while (wizard.NextButton()->text() == QStringLiteral("Next >")) {
        wizard.NextButton()->click();
        walked << PageName();
    }
    EXPECT_EQ(walked, (QStringList{QStringLiteral("pStartDate"), QStringLiteral("pWeekly"),
                                   QStringLiteral("pEndRecurrence"), QStringLiteral("pSummary")}));
    EXPECT_TRUE(wizard.PreviousButton()->isEnabled());
    // And back the same way, the other kinds' pages skipped.
    wizard.PreviousButton()->click();
    wizard.PreviousButton()->click();
    EXPECT_EQ(PageName(), QStringLiteral("pWeekly"));
    wizard.PreviousButton()->click();
    wizard.PreviousButton()->click();
    EXPECT_EQ(PageName(), QStringLiteral("pTimeInterval"));
    EXPECT_EQ(wizard.NextButton()->text(), QStringLiteral("Next >"));

    // Finish starts from the first page again here, which also shows that going back has not lost
    // the chosen kind.
    EXPECT_EQ(Finish(), QString());
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(wizard.CurrentKind(), RuleKind::Weekly);
}

TEST_F(WizardTest, KeyboardAloneChoosesWalksAndFinishes)
{
    // Showing and activating the window take effect through events, so these must be handled
    // before the focus can be asked for.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), Control<QRadioButton>("eHourly"));
    // Two steps down from eHourly reach eWeekly. The focus widget is looked up anew for each key
    // because every press can move it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(Control<QRadioButton>("eWeekly")->isChecked());
    QStringList walked;
    for (int step = 0; step < 4; ++step) {
        // Return goes to whatever control the new page has focused, so this also checks that each
        // page leaves the focus where Return means Next. The fifth Return, after the loop,
        // finishes.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        walked << PageName();
    }
    EXPECT_EQ(walked, (QStringList{QStringLiteral("pStartDate"), QStringLiteral("pWeekly"),
                                   QStringLiteral("pEndRecurrence"), QStringLiteral("pSummary")}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(wizard.CurrentKind(), RuleKind::Weekly);
}

TEST_F(WizardTest, OpensOnTheKindsRadioAndEnablesOnlyTheChosenOptions)
{
    auto& weekly = dynamic_cast<TTMRecurrenceRuleWeekly&>(*rules.FindByKind(RuleKind::Weekly));
    weekly.SetWeeklyKind(TTMRecurrenceRuleWeekly::WeeksOfMonth);
    rules.FindByKind(RuleKind::Weekly)->SetEndKind(RuleEndKind::AfterCount);
    // The rule was changed after SetUp had filled the controls, so the wizard has to be loaded
    // again to show it.
    Open(RuleKind::Weekly);
    EXPECT_TRUE(Control<QRadioButton>("eWeekly")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>("eWeeklyWeekOfMonth")->isChecked());
    EXPECT_FALSE(Control<QSpinBox>("eWeeks")->isEnabled());
    EXPECT_TRUE(Control<TRecurrenceCheckList>("eWeeksOfMonth")->isEnabled());
    EXPECT_TRUE(Control<TRecurrenceCheckList>("eWeekMonths")->isEnabled());
    EXPECT_TRUE(Control<QRadioButton>("eEndAfter")->isChecked());
    EXPECT_TRUE(Control<QSpinBox>("eEndAfterCount")->isEnabled());
    EXPECT_FALSE(Control<TDateEdit>("eEndOnDate")->isEnabled());
    // From here on the clicks alone must swap the enabled controls, with no reload: the week
    // interval takes over from the week list, and the end date from the count.
    Control<QRadioButton>("eWeeklyEvery")->click();
    Control<QRadioButton>("eEndOn")->click();
    EXPECT_TRUE(Control<QSpinBox>("eWeeks")->isEnabled());
    EXPECT_FALSE(Control<TRecurrenceCheckList>("eWeeksOfMonth")->isEnabled());
    EXPECT_FALSE(Control<QSpinBox>("eEndAfterCount")->isEnabled());
    EXPECT_TRUE(Control<TDateEdit>("eEndOnDate")->isEnabled());
}

// One way to be refused: the kind to choose, the changes that make its settings wrong, and the
// message, page and focused control that must follow. The name only labels a failure.
struct TRefusal {
    const char* name;
    const char* kindRadio;
    // Runs once the kind is chosen. It sets controls on several pages without walking to them, as
    // they are found by name whether shown or not.
    std::function<void(WizardTest&)> set;
    const char* message;
    const char* page;
    const char* focus;
};

TEST_F(WizardTest, RefusesInOrderWithThePageAndControlOfTheFault)
{
    const char* endBeforeStart = "You want to select 'Start Date' less than 'End On Date'.";
    const TRefusal cases[] = {
        {"end date before the start date", "eDaily",
         [](WizardTest& t) {
             // The rules start on 15 May, so an end on the 14th lies one day before the start.
             t.Control<QRadioButton>("eEndOn")->click();
             t.Control<TDateEdit>("eEndOnDate")->setDate(QDate(2024, 5, 14));
         },
         endBeforeStart, "pEndRecurrence", "eEndOnDate"},
        {"end on the start day, started in its last minute", "eDaily",
         [](WizardTest& t) {
             auto& w = t;
             // An end date counts up to 23:59:00 of its day. A start at 23:59:30 on the same day
             // is therefore half a minute too late, although the two dates are equal.
             w.Control<TTimeEdit>("eStartTime")->setTime(QTime(23, 59, 30));
             w.Control<QRadioButton>("eEndOn")->click();
             w.Control<TDateEdit>("eEndOnDate")->setDate(QDate(2024, 5, 15));
         },
         endBeforeStart, "pEndRecurrence", "eEndOnDate"},
        {"no hourly interval", "eHourly",
         [](WizardTest& t) {
             auto& w = t;
             // Both parts must be zero to be refused, as either one alone would give the rule a
             // step.
             w.Control<QSpinBox>("eHours")->setValue(0);
             w.Control<QSpinBox>("eMinutes")->setValue(0);
         },
         "Invalid value. You want to input values 'Hours' or 'Minutes' more than '0'.", "pHourly", "eHours"},
        {"weekly on Fridays ending Thursday", "eWeekly",
         [](WizardTest& t) {
             auto& w = t;
             // The fifth character is Friday. From Wednesday 15 May the first Friday is the 17th,
             // one day past the end on the 16th, so the dates are in order but no occurrence fits
             // between them.
             w.Control<TRecurrenceCheckList>("eWeekDays")->SetCheckText(QStringLiteral("0000100"));
             w.Control<QRadioButton>("eEndOn")->click();
             w.Control<TDateEdit>("eEndOnDate")->setDate(QDate(2024, 5, 16));
         },
         "Incorrect ending date. The task will not occur.", "pEndRecurrence", "eEndOnDate"},
    };
    for (const TRefusal& c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal leaves the wizard open with the faulty settings, so each case begins with new
        // default rules and loads them again.
        rules.CreateDefaults();
        for (quint8 kind = 0; kind < RuleKind::Count; ++kind)
            rules.FindByKind(kind)->SetStartDate(Dt(2024, 5, 15, 10, 30));
        Open(RuleKind::Hourly);
        ChooseKind(c.kindRadio);
        c.set(*this);
        EXPECT_EQ(Finish(), QString::fromUtf8(c.message));
        EXPECT_TRUE(wizard.isVisible());
        EXPECT_EQ(PageName(), QString::fromUtf8(c.page));
        // Asks the wizard for its focus widget and not the application, so the answer does not
        // depend on the window being active.
        QWidget* focus = wizard.focusWidget();
        QWidget* control = Control<QWidget>(c.focus);
        // A composite editor may pass the focus to a child such as its line edit, so a widget
        // inside the named control counts as well.
        EXPECT_TRUE(focus == control || control->isAncestorOf(focus));
    }
}

TEST_F(WizardTest, AChangeOfKindKeepsTheOtherKindsSettings)
{
    ChooseKind("eWeekly");
    ASSERT_TRUE(WalkTo(QStringLiteral("pWeekly")));
    Control<QSpinBox>("eWeeks")->setValue(3);
    Control<TRecurrenceCheckList>("eWeekDays")->SetCheckText(QStringLiteral("0000100"));
    ASSERT_TRUE(WalkTo(QStringLiteral("pSummary")));

    // This walks back from the summary to the first page, so the weekly settings have been left
    // behind in both directions before they are checked.
    ChooseKind("eMonthly");
    ASSERT_TRUE(WalkTo(QStringLiteral("pMonthly")));
    Control<QSpinBox>("eDayOfMonth")->setValue(20);

    ChooseKind("eWeekly");
    ASSERT_TRUE(WalkTo(QStringLiteral("pWeekly")));
    EXPECT_EQ(Control<QSpinBox>("eWeeks")->value(), 3);
    EXPECT_EQ(Control<TRecurrenceCheckList>("eWeekDays")->CheckText(), QStringLiteral("0000100"));
    // The monthly value must survive too, even though the kind is weekly again and its page is no
    // longer walked.
    EXPECT_EQ(Control<QSpinBox>("eDayOfMonth")->value(), 20);
    EXPECT_EQ(Finish(), QString());
    const auto& weekly = dynamic_cast<const TTMRecurrenceRuleWeekly&>(Result(RuleKind::Weekly));
    EXPECT_EQ(weekly.GetWeeks(), 3);
    // The list and the mask count differently: Friday is at index 4 in the text, counted from
    // Monday, but is bit 5 in the rule.
    EXPECT_EQ(weekly.GetWeekDays(), 1 << 5);
    EXPECT_EQ(wizard.CurrentKind(), RuleKind::Weekly);
}

TEST_F(WizardTest, CheckListsWithNothingCheckedMeanEveryMember)
{
    // An empty set in a rule shows every item checked.
    auto& monthly = dynamic_cast<TTMRecurrenceRuleMonthly&>(*rules.FindByKind(RuleKind::Monthly));
    monthly.SetMonthlyMonths(0);
    Open(RuleKind::Monthly);
    EXPECT_EQ(Control<TRecurrenceCheckList>("eMonthlyMonths")->CheckText(), QStringLiteral("111111111111"));

    ChooseKind("eWeekly");
    ASSERT_TRUE(WalkTo(QStringLiteral("pWeekly")));
    // Space checks and unchecks the item the arrows moved to.
    auto* days = Control<TRecurrenceCheckList>("eWeekDays");
    // The list begins with all seven days checked. Space clears the first, Down moves on, and the
    // second Space clears the next: 1111111, 0111111, 0011111.
    days->setFocus();
    QTest::keyClick(days, Qt::Key_Space);
    QTest::keyClick(days, Qt::Key_Down);
    QTest::keyClick(days, Qt::Key_Space);
    EXPECT_EQ(days->CheckText(), QStringLiteral("0011111"));
    // The lists for weeks and months are enabled only under this option, so it is chosen before
    // they are cleared.
    Control<QRadioButton>("eWeeklyWeekOfMonth")->click();
    for (const char* list : {"eWeekDays", "eWeeksOfMonth", "eWeekMonths"})
        Control<TRecurrenceCheckList>(list)->SetCheckText(QString());
    EXPECT_EQ(Finish(), QString());
    const auto& weekly = dynamic_cast<const TTMRecurrenceRuleWeekly&>(Result(RuleKind::Weekly));
    // The rule must hold the full set and not 0, so that what is stored says the same as what an
    // empty list means.
    EXPECT_EQ(weekly.GetWeekDays(), RuleSet::AllWeekDays);
    EXPECT_EQ(weekly.GetWeeksOfMonth(), RuleSet::AllWeeksOfMonth);
    EXPECT_EQ(weekly.GetWeekMonths(), RuleSet::AllMonths);

    TTMRecurrenceRuleList edited(wizard.Rules());
    TFrmRecurrenceRuleEdit again;
    // A second wizard works on a copy of the first one's result, to check the monthly list in the
    // same way. Here the list is cleared before the window is shown.
    again.SetRules(edited, RuleKind::Monthly);
    again.findChild<TRecurrenceCheckList*>(QStringLiteral("eMonthlyMonths"))->SetCheckText(QStringLiteral("000000000000"));
    again.show();
    // The loop stops with Finish on the button but not yet pressed; the extra click after it
    // writes the rule.
    while (again.NextButton()->text() != QStringLiteral("Finish"))
        again.NextButton()->click();
    again.NextButton()->click();
    EXPECT_EQ(dynamic_cast<const TTMRecurrenceRuleMonthly&>(*again.Rules().FindByKind(RuleKind::Monthly))
                  .GetMonthlyMonths(),
              RuleSet::AllMonths);
}

TEST_F(WizardTest, WritesTheRuleThatYieldsTheChosenDates)
{
    ChooseKind("eWeekly");
    Control<TDateEdit>("eStartDate")->setDate(QDate(2024, 3, 4));  // a Monday of ISO week 10
    Control<TTimeEdit>("eStartTime")->setTime(QTime(9, 0));
    ASSERT_TRUE(WalkTo(QStringLiteral("pWeekly")));
    Control<QSpinBox>("eWeeks")->setValue(2);
    // The first character is Monday, so together with the value above this asks for every second
    // Monday.
    Control<TRecurrenceCheckList>("eWeekDays")->SetCheckText(QStringLiteral("1000000"));
    ASSERT_TRUE(WalkTo(QStringLiteral("pEndRecurrence")));
    Control<QRadioButton>("eEndOn")->click();
    Control<TDateEdit>("eEndOnDate")->setDate(QDate(2024, 4, 30));
    ASSERT_TRUE(WalkTo(QStringLiteral("pSummary")));
    // Taken while the summary page is showing, and compared later with the description of the rule
    // that finishing produced.
    const QString summary = Control<QPlainTextEdit>("lSummary")->toPlainText();
    EXPECT_EQ(Finish(), QString());

    const ITMRecurrenceRule& rule = Result(RuleKind::Weekly);
    EXPECT_EQ(rule.GetStartDate(), Dt(2024, 3, 4, 9, 0));
    EXPECT_EQ(rule.GetEndKind(), RuleEndKind::OnDate);
    // Only a date is entered, and the rule gets the last minute of that day, so an occurrence at
    // any full minute of 30 April still counts.
    EXPECT_EQ(rule.GetEndOnDate(), Dt(2024, 4, 30, 23, 59));
    // The description separates its lines with carriage returns, while the text control gives back
    // line feeds.
    EXPECT_EQ(summary, rule.GetDescription().replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // Every other week from the week after the start's, up to the end (where
    // the series stops moving on).
    QList<TDateTime> dates;
    // Starting one minute early lets an occurrence at the start itself be found. None is: 4 March
    // is a Monday, but the first result is the 11th.
    TDateTime at = rule.NextOccurrence(rule.GetStartDate() - DateUtil::OneMinute);
    // Three things end the loop: a date past the end, a result that does not move forward, and ten
    // entries as a last limit should the rule never stop.
    while (at <= rule.GetEndOnDate() && (dates.isEmpty() || at > dates.last()) && dates.size() < 10) {
        dates << at;
        at = rule.NextOccurrence(at);
    }
    // These Mondays fall in ISO weeks 11, 13, 15 and 17. The next would be 6 May, after the end on
    // 30 April.
    EXPECT_EQ(dates, (QList<TDateTime>{Dt(2024, 3, 11, 9, 0), Dt(2024, 3, 25, 9, 0), Dt(2024, 4, 8, 9, 0),
                                       Dt(2024, 4, 22, 9, 0)}));
    // The rules of the other kinds are as they were.
    for (quint8 kind : {RuleKind::Hourly, RuleKind::Daily, RuleKind::Monthly, RuleKind::Annually, RuleKind::Once})
        EXPECT_TRUE(Result(kind).IsEqual(*rules.FindByKind(kind))) << int(kind);
}

TEST_F(WizardTest, TheStartShownIsTheRulesEvenOutsideTheUsualTenYears)
{
    // The year is far from the clock's 2024, so an editor limited to nearby years would change it.
    // The 6 seconds would be lost if the start were written back in whole minutes.
    rules.FindByKind(RuleKind::Daily)->SetStartDate(Dt(2001, 2, 3, 4, 5, 6));
    Open(RuleKind::Daily);
    ChooseKind("eDaily");
    EXPECT_EQ(Control<TDateEdit>("eStartDate")->date(), QDate(2001, 2, 3));
    EXPECT_EQ(Finish(), QString());
    // Walking through without a change leaves the rule as it was, seconds and all.
    EXPECT_TRUE(Result(RuleKind::Daily).IsEqual(*rules.FindByKind(RuleKind::Daily)));
}

// The entry point of the task editor: a modal wizard over the active window.
TEST(EditRecurrence, TakesTheListAndKindOnFinishAndNothingOnCancel)
{
    TTMRecurrenceRuleList rules(true);
    // A snapshot for the last check, which must find that the finished run changed the list.
    const TTMRecurrenceRuleList before(rules);
    struct TRun {
        bool finish;
        quint8 expectedKind;
    };
    // The cancelled run comes first, so the list and the kind are still untouched when the
    // finished run starts.
    for (const TRun run : {TRun{false, RuleKind::Once}, TRun{true, RuleKind::Daily}}) {
        quint8 kind = RuleKind::Once;
        // EditRecurrence blocks until the wizard closes, so the clicks are queued beforehand and
        // run inside its modal loop. The references stay valid because the call returns within
        // this same turn.
        QTimer::singleShot(0, [&] {
            auto* wizard = qobject_cast<TFrmRecurrenceRuleEdit*>(QApplication::activeModalWidget());
            ASSERT_NE(wizard, nullptr);
            // Once does not repeat: the wizard offers Hourly first.
            EXPECT_TRUE(wizard->findChild<QRadioButton*>(QStringLiteral("eHourly"))->isChecked());
            if (!run.finish) {
                wizard->CancelButton()->click();
                return;
            }
            wizard->findChild<QRadioButton*>(QStringLiteral("eDaily"))->click();
            // The first click leads to the start date page and the second to the daily page, where
            // the interval is set.
            wizard->NextButton()->click();
            wizard->NextButton()->click();
            wizard->findChild<QSpinBox*>(QStringLiteral("eDays"))->setValue(4);
            // The last click hides the wizard, which ends the loop without counting the pages that
            // remain.
            while (wizard->isVisible())
                wizard->NextButton()->click();
        });
        EXPECT_EQ(EditRecurrence(rules, kind), run.finish);
        // Cancelling must leave the caller's kind at Once; finishing must overwrite it with the
        // kind chosen in the wizard.
        EXPECT_EQ(kind, run.expectedKind);
    }
    EXPECT_EQ(dynamic_cast<const TTMRecurrenceRuleDaily&>(*rules.FindByKind(RuleKind::Daily)).GetDays(), 4);
    EXPECT_FALSE(rules.IsEqual(before));
}

}  // namespace
