// The date box of the dialogs: the date typed in the locale's short form (or
// picked from a calendar that drops down under it), with an optional "Today"
// button in the calendar and an empty state for a field that may hold no date.
// Up/Down step a day, Page Up/Page Down a month.
#pragma once

#include "views/editors/DateTimeBox.h"

#include <QDate>

class QCalendarWidget;
class QPushButton;

class TDateEdit : public TDateTimeBox {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* parent = nullptr);

    // An invalid date while the box is empty.
    QDate date() const { return date_; }
    // An invalid date empties the box when that is allowed and is ignored
    // otherwise; a date outside the range is brought into it.
    void setDate(const QDate& date);
    bool isEmpty() const override { return !date_.isValid(); }

    void setDateRange(const QDate& minimum, const QDate& maximum);
    QDate minimumDate() const { return minimum_; }
    QDate maximumDate() const { return maximum_; }

    // The calendar's "Today" button; shown at first.
    void setTodayButtonVisible(bool visible);

    QCalendarWidget* calendar() const { return calendar_; }
    QPushButton* todayButton() const { return today_; }
    QPushButton* noneButton() const { return none_; }

signals:
    // Every real change, typed, picked or set.
    void dateChanged(const QDate& date);

protected:
    QString readText(const QString& text) override;
    QString valueText() const override;
    QString sampleText() const override;
    void step(int steps, bool large) override;
    void preparePopup() override;
    void clearValue() override;
    QVariant currentValue() const override;
    void restoreValue(const QVariant& value) override;

private:
    // Stores the value and tells of a real change; the text is left alone.
    void storeDate(const QDate& date);
    void pick(const QDate& date);
    QDate today() const;

    QDate date_;
    QDate minimum_;
    QDate maximum_;
    QCalendarWidget* calendar_;
    QPushButton* today_;
    QPushButton* none_;
    bool todayVisible_ = true;
};
