// The recurrence wizard "Rule of Recurrence Wizard": the user picks how a task
// repeats in a few steps (the kind, the start, the kind's own settings, the
// end, a summary). It edits a copy of the task's rule list, one rule of each
// repeating kind, so switching kinds on the way keeps the settings of the
// others; the task editor takes the list over only when the user finishes.
#pragma once

#include "recurrence/TMRecurrenceRuleList.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TDateEdit;
class TRecurrenceCheckList;
class TTimeEdit;

class TFrmRecurrenceRuleEdit : public QDialog {
    Q_OBJECT
public:
    // The pages in their order; the page of a kind is PageHourly + kind.
    enum TPage {
        PageTimeInterval,
        PageStartDate,
        PageHourly,
        PageDaily,
        PageWeekly,
        PageMonthly,
        PageAnnually,
        PageEndRecurrence,
        PageSummary,
        PageCount
    };

    explicit TFrmRecurrenceRuleEdit(QWidget* owner = nullptr);
    ~TFrmRecurrenceRuleEdit() override;

    // Copies the list and fills every page from it, the kind's rule current;
    // a kind that does not repeat opens on Hourly.
    void SetRules(const ITMRecurrenceRuleList& rules, quint8 kind);
    const TTMRecurrenceRuleList& Rules() const { return m_rules; }
    // The kind of the current rule: the one the user finished on.
    quint8 CurrentKind() const { return m_currentKind; }

    int CurrentPage() const;
    bool IsPageVisible(int page) const { return m_visible[static_cast<size_t>(page)]; }
    QPushButton* PreviousButton() const { return m_previous; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* CancelButton() const { return m_cancel; }

    // "Next >" (or "Finish" on the last page) and "< Previous".
    void GoNext();
    void GoPrevious();

private:
    QWidget* BuildTimeInterval();
    QWidget* BuildStartDate();
    QWidget* BuildHourly();
    QWidget* BuildDaily();
    QWidget* BuildWeekly();
    QWidget* BuildMonthly();
    QWidget* BuildAnnually();
    QWidget* BuildEndRecurrence();
    QWidget* BuildSummary();
    QWidget* AddPage(const QString& name, const QString& caption, QWidget* body, QWidget* firstControl);

    // The kind the first page's radios choose.
    quint8 ChosenKind() const;
    ITMRecurrenceRule& RuleOf(quint8 kind) const;
    void FillKindPages();
    void FillStartAndEnd(const ITMRecurrenceRule& rule);
    void WriteControls(ITMRecurrenceRule& rule) const;
    void ChooseVisiblePages();
    void ShowPage(int page);
    void UpdateEnabledStates();
    // The first failing check's message, with its page and control; empty when all pass.
    bool Validate();
    void Refuse(const QString& message, int page, QWidget* control);
    void Finish();

    TTMRecurrenceRuleList m_rules;
    quint8 m_currentKind = 0;
    quint8 m_shownKind = 0;  // the kind whose start and end the controls hold
    std::vector<bool> m_visible;
    std::vector<QWidget*> m_firstControls;

    QLabel* m_caption;
    QStackedWidget* m_pages;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_cancel;

    QRadioButton* m_kindRadios[5] = {};
    TDateEdit* m_startDate = nullptr;
    TTimeEdit* m_startTime = nullptr;
    QSpinBox* m_hours = nullptr;
    QSpinBox* m_minutes = nullptr;
    QSpinBox* m_days = nullptr;
    QRadioButton* m_weeklyEvery = nullptr;
    QSpinBox* m_weeks = nullptr;
    QRadioButton* m_weeklyEven = nullptr;
    QRadioButton* m_weeklyOdd = nullptr;
    QRadioButton* m_weeklyWeekOfMonth = nullptr;
    TRecurrenceCheckList* m_weeksOfMonth = nullptr;
    TRecurrenceCheckList* m_weekMonths = nullptr;
    TRecurrenceCheckList* m_weekDays = nullptr;
    QSpinBox* m_dayOfMonth = nullptr;
    TRecurrenceCheckList* m_monthlyMonths = nullptr;
    QSpinBox* m_years = nullptr;
    QRadioButton* m_endNotEnd = nullptr;
    QRadioButton* m_endAfter = nullptr;
    QSpinBox* m_endAfterCount = nullptr;
    QRadioButton* m_endOn = nullptr;
    TDateEdit* m_endOnDate = nullptr;
    QPlainTextEdit* m_summary = nullptr;
};

// Opens the wizard over the active window on a copy of `rules` with the rule
// of `kind` current. On "Finish" the list takes the edited rules over and
// `kind` becomes the kind the user finished on; returns whether that happened.
bool EditRecurrence(ITMRecurrenceRuleList& rules, quint8& kind);
