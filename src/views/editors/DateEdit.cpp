/*
 * Edits one date, by typing, stepping or picking in a drop-down calendar. After construction,
 * values pass through storeDate, which signals a real change; setDate bounds a date to the range
 * first, while readText refuses one outside it. A null QDate stands for an empty box, and
 * allowEmpty decides whether typing or setDate may produce it.
 */
#include "views/editors/DateEdit.h"

#include "base/Clock.h"
#include "base/DateTexts.h"
#include "views/editors/DateTimeTyping.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dates a stored day count can name.
const QDate FirstDate(100, 1, 1);
const QDate LastDate(9999, 12, 31);
// A sample of the widest date text: two-digit day and month.
const QDate WidestDate(2000, 12, 28);

}  // namespace

TDateEdit::TDateEdit(QWidget* parent)
    : TDateTimeBox(parent),
      minimum_(FirstDate),
      maximum_(LastDate),
      calendar_(new QCalendarWidget),
      today_(new QPushButton(tr("Today"))),
      none_(new QPushButton(tr("None")))
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    calendar_->setLocale(DateTexts::Locale());
    calendar_->setFirstDayOfWeek(DateTexts::Locale().firstDayOfWeek());
    calendar_->setDateRange(minimum_, maximum_);
    layout->addWidget(calendar_);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 0, 4, 4);
    buttons->addWidget(today_);
    buttons->addStretch(1);
    buttons->addWidget(none_);
    layout->addLayout(buttons);
    // Focus given to the popup's content goes to the calendar, so its keys work at once.
    content->setFocusProxy(calendar_);
    setPopupContent(content);

    connect(calendar_, &QCalendarWidget::clicked, this, &TDateEdit::pick);
    // The activated signal adds the keyboard's Enter to the mouse's click.
    connect(calendar_, &QCalendarWidget::activated, this, &TDateEdit::pick);
    // Today is asked for at the click, so a box left open past midnight picks the new day.
    connect(today_, &QPushButton::clicked, this, [this] { pick(today()); });
    connect(none_, &QPushButton::clicked, this, [this] { pick(QDate()); });

    // Assigned directly, so construction emits no dateChanged.
    date_ = today();
    lineEdit()->setPlaceholderText(DateTyping::DateFormat(DateTexts::Locale()).toLower());
    showValue();
}

void TDateEdit::setDate(const QDate& date)
{
    if (!date.isValid() && !allowEmpty())
        return;
    // With a range of 1 to 31 May 2024, 10 June becomes 31 May.
    storeDate(date.isValid() ? qBound(minimum_, date, maximum_) : QDate());
    showValue();
}

void TDateEdit::setDateRange(const QDate& minimum, const QDate& maximum)
{
    if (!minimum.isValid() || !maximum.isValid() || maximum < minimum)
        return;
    minimum_ = minimum;
    maximum_ = maximum;
    calendar_->setDateRange(minimum, maximum);
    // Setting the date again pulls it into the new range and may emit dateChanged; an empty box
    // stays empty.
    if (date_.isValid())
        setDate(date_);
}

void TDateEdit::setTodayButtonVisible(bool visible)
{
    todayVisible_ = visible;
}

// An empty result means the text was taken; otherwise it is the message for the user, and the
// stored date stays as it was.
QString TDateEdit::readText(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        if (!allowEmpty())
            return tr("Enter a date.");
        storeDate(QDate());
        return {};
    }
    const QLocale locale = DateTexts::Locale();
    const QDate date = DateTyping::ParseDate(text, locale, today());
    if (!date.isValid()) {
        return tr("This is not a date. Type it as %1, for example %2.")
            .arg(DateTyping::DateFormat(locale).toLower(),
                 locale.toString(today(), DateTyping::DateFormat(locale)));
    }
    if (date < minimum_ || date > maximum_) {
        return tr("Enter a date from %1 to %2.")
            .arg(locale.toString(minimum_, DateTyping::DateFormat(locale)),
                 locale.toString(maximum_, DateTyping::DateFormat(locale)));
    }
    storeDate(date);
    return {};
}

QString TDateEdit::valueText() const
{
    if (!date_.isValid())
        return {};
    const QLocale locale = DateTexts::Locale();
    return locale.toString(date_, DateTyping::DateFormat(locale));
}

QString TDateEdit::sampleText() const
{
    const QLocale locale = DateTexts::Locale();
    return locale.toString(WidestDate, DateTyping::DateFormat(locale));
}

void TDateEdit::step(int steps, bool large)
{
    // An empty box steps from today, so one small step gives tomorrow, range permitting.
    const QDate from = date_.isValid() ? date_ : qBound(minimum_, today(), maximum_);
    // addMonths shortens to the month's end: 31 January 2024 plus one month is 29 February.
    const QDate to = large ? from.addMonths(steps) : from.addDays(steps);
    storeDate(qBound(minimum_, to, maximum_));
}

void TDateEdit::preparePopup()
{
    const QDate shown = date_.isValid() ? date_ : qBound(minimum_, today(), maximum_);
    calendar_->setSelectedDate(shown);
    calendar_->setCurrentPage(shown.year(), shown.month());
    const QDate now = today();
    today_->setVisible(todayVisible_);
    // Outside the range, setDate would pick the nearest bound instead of today.
    today_->setEnabled(now >= minimum_ && now <= maximum_);
    none_->setVisible(allowEmpty());
}

void TDateEdit::clearValue()
{
    storeDate(QDate());
}

QVariant TDateEdit::currentValue() const
{
    // An empty box is a null date, still a valid variant.
    return QVariant::fromValue(date_);
}

void TDateEdit::restoreValue(const QVariant& value)
{
    // A null date comes back as null, so an empty box can be restored whatever allowEmpty says;
    // the range is not applied either.
    storeDate(value.toDate());
}

void TDateEdit::storeDate(const QDate& date)
{
    if (date == date_)
        return;
    // Stored before the signal, so a receiver reading the value sees the new one.
    date_ = date;
    emit dateChanged(date_);
}

void TDateEdit::pick(const QDate& date)
{
    setDate(date);
    hidePopup();
}

QDate TDateEdit::today() const
{
    return DateUtil::ToQDate(Clock::Today());
}
