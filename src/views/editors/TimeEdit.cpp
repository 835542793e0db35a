/*
 * Supplies the time value behind the shared box and its list of half hours. After construction,
 * typing, stepping, picking and setting all reach storeTime(), which signals only a real
 * difference. Beside the current time the box remembers the last one that was not typed, because
 * the text shows no seconds and reading it back would lose them.
 */
#include "views/editors/TimeEdit.h"

#include "base/Clock.h"
#include "base/DateTexts.h"
#include "views/editors/DateTimeTyping.h"

#include <QLineEdit>
#include <QListWidget>

namespace {

constexpr int MinutesPerDay = 24 * 60;
constexpr int ListStepMinutes = 30;
constexpr int SecondsPerMinute = 60;
constexpr int SecondsPerHour = 3600;
constexpr int VisibleRows = 10;
// A sample of the widest time text.
const QTime WidestTime(12, 58);

}  // namespace

TTimeEdit::TTimeEdit(QWidget* parent) : TDateTimeBox(parent), list_(new QListWidget)
{
    const QLocale locale = DateTexts::Locale();
    const QString format = DateTyping::TimeFormat(locale);
    // Makes 48 rows in which row n stands for minute n × 30; preparePopup() relies on this to find
    // a row by division.
    for (int minute = 0; minute < MinutesPerDay; minute += ListStepMinutes) {
        auto* item = new QListWidgetItem(locale.toString(QTime(0, 0).addSecs(minute * SecondsPerMinute), format));
        item->setData(Qt::UserRole, minute);
        list_->addItem(item);
    }
    // Measured once the rows exist, since the size hints come from their content.
    list_->setMinimumHeight(list_->sizeHintForRow(0) * VisibleRows + 2 * list_->frameWidth());
    list_->setMinimumWidth(list_->sizeHintForColumn(0) + 2 * list_->frameWidth() + 24);
    setPopupContent(list_);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { pickRow(list_->row(item)); });
    // Some platforms activate on a single click, so both signals may arrive for one pick. The
    // second finds the same time stored and the popup hidden, and changes nothing.
    connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { pickRow(list_->row(item)); });

    time_ = DateUtil::ToQTime(Clock::Now());
    // Assigned directly, so the starting time is cut to the minute and no change is signalled.
    time_ = QTime(time_.hour(), time_.minute());
    lineEdit()->setPlaceholderText(format.toLower());
    showValue();
}

void TTimeEdit::setTime(const QTime& time)
{
    if (!time.isValid() && !allowEmpty())
        return;
    given_ = time;
    storeTime(time);
    showValue();
}

QString TTimeEdit::readText(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        if (!allowEmpty())
            return tr("Enter a time.");
        // The remembered time is kept, so emptying the text and typing the same minute again still
        // recovers its seconds.
        storeTime(QTime());
        return {};
    }
    const QLocale locale = DateTexts::Locale();
    const QTime time = DateTyping::ParseTime(text, locale);
    if (!time.isValid()) {
        return tr("This is not a time. Type it as %1, for example %2.")
            .arg(DateTyping::TimeFormat(locale).toLower(),
                 locale.toString(QTime(14, 30), DateTyping::TimeFormat(locale)));
    }
    // Typing the hour and minute the box was given keeps the given seconds:
    // confirming a shown time changes nothing.
    const bool given = given_.isValid() && time.second() == 0 && time.hour() == given_.hour() &&
                       time.minute() == given_.minute();
    // Given 9:30:15, typing "9:30" stores 9:30:15 and signals no change if that was still the
    // value; typing "9:31" stores 9:31:00.
    storeTime(given ? given_ : time);
    return {};
}

QString TTimeEdit::valueText() const
{
    if (!time_.isValid())
        return {};
    const QLocale locale = DateTexts::Locale();
    return locale.toString(time_, DateTyping::TimeFormat(locale));
}

QString TTimeEdit::sampleText() const
{
    const QLocale locale = DateTexts::Locale();
    return locale.toString(WidestTime, DateTyping::TimeFormat(locale));
}

void TTimeEdit::step(int steps, bool large)
{
    QTime from = time_;
    if (!from.isValid()) {
        const QTime now = DateUtil::ToQTime(Clock::Now());
        from = QTime(now.hour(), now.minute());
    }
    // addSecs() wraps at midnight, so a minute up from 23:59 is 0:00. Seconds survive a step:
    // 9:30:15 becomes 9:31:15.
    given_ = from.addSecs(steps * (large ? SecondsPerHour : SecondsPerMinute));
    storeTime(given_);
}

void TTimeEdit::preparePopup()
{
    const QTime shown = time_.isValid() ? time_ : DateUtil::ToQTime(Clock::Now());
    const int minute = shown.hour() * 60 + shown.minute();
    // Rounds down to the half hour: 14:45 is minute 885, which gives row 29, the 14:30 entry.
    const int row = qBound(0, minute / ListStepMinutes, list_->count() - 1);
    list_->setCurrentRow(row);
    list_->scrollToItem(list_->item(row), QAbstractItemView::PositionAtCenter);
}

void TTimeEdit::clearValue()
{
    storeTime(QTime());
}

QVariant TTimeEdit::currentValue() const
{
    // Wraps even a null time in a valid QVariant, which the base class needs to tell "was empty"
    // from "nothing saved".
    return QVariant::fromValue(time_);
}

void TTimeEdit::restoreValue(const QVariant& value)
{
    // The restored time also becomes the remembered one, so its seconds outlast the next typing of
    // the same minute.
    given_ = value.toTime();
    storeTime(given_);
}

void TTimeEdit::storeTime(const QTime& time)
{
    // Two null times compare equal, so clearing an empty box is silent too.
    if (time == time_)
        return;
    time_ = time;
    emit timeChanged(time_);
}

void TTimeEdit::pickRow(int row)
{
    const QListWidgetItem* item = list_->item(row);
    if (!item)
        return;
    // Uses the minute kept in the item, so the locale's text need not be parsed back. The value
    // and text are updated before hidePopup() returns the focus to the box.
    setTime(QTime(0, 0).addSecs(item->data(Qt::UserRole).toInt() * SecondsPerMinute));
    hidePopup();
}
