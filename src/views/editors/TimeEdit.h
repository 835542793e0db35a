// The time box of the dialogs: hours and minutes typed in the locale's short
// form ("9:30", "930", "2pm"), or picked from a list of the half hours that
// drops down under it, with an empty state for a field that may hold no time.
// Up/Down step a minute, Page Up/Page Down an hour.
#pragma once

#include "views/editors/DateTimeBox.h"

#include <QTime>

class QListWidget;

class TTimeEdit : public TDateTimeBox {
    Q_OBJECT
public:
    explicit TTimeEdit(QWidget* parent = nullptr);

    // An invalid time while the box is empty. A time set with seconds keeps
    // them until the user types another time.
    QTime time() const { return time_; }
    // An invalid time empties the box when that is allowed and is ignored otherwise.
    void setTime(const QTime& time);
    bool isEmpty() const override { return !time_.isValid(); }

    QListWidget* list() const { return list_; }

signals:
    // Every real change, typed, picked or set.
    void timeChanged(const QTime& time);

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
    void storeTime(const QTime& time);
    void pickRow(int row);

    QTime time_;
    QTime given_;  // the last time not typed (set, stepped, picked), seconds and all
    QListWidget* list_;
};
