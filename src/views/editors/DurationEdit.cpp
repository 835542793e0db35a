#include "views/editors/DurationEdit.h"

#include "base/DurationText.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

namespace {

constexpr qint64 MinutesPerHour = 60;
constexpr qint64 MinutesPerDay = 1440;
constexpr qint64 MinutesPerWeek = 10080;

// The choices of the list, in minutes.
constexpr qint64 Choices[] = {
    0, 5, 10, 15, 20, 30,
    1 * MinutesPerHour, 2 * MinutesPerHour, 3 * MinutesPerHour, 4 * MinutesPerHour, 5 * MinutesPerHour,
    6 * MinutesPerHour, 7 * MinutesPerHour, 8 * MinutesPerHour, 9 * MinutesPerHour, 10 * MinutesPerHour,
    11 * MinutesPerHour, 12 * MinutesPerHour, 18 * MinutesPerHour,
    1 * MinutesPerDay, 2 * MinutesPerDay, 3 * MinutesPerDay, 4 * MinutesPerDay,
    1 * MinutesPerWeek, 2 * MinutesPerWeek,
};

}  // namespace

TDurationEdit::TDurationEdit(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    // Enter must not add what was typed to the list of choices.
    setInsertPolicy(QComboBox::NoInsert);
    for (qint64 minutes : Choices)
        addItem(DurationText::FormatMinutes(minutes));
    SetDays(0);
}

void TDurationEdit::SetDays(double days)
{
    setEditText(DurationText::FormatDays(days));
}

double TDurationEdit::GetDays() const
{
    return DurationText::DaysFromText(currentText());
}

bool TDurationEdit::Validate(QString* message) const
{
    qint64 minutes = 0;
    return DurationText::ParseMinutes(currentText(), &minutes, message);
}

bool TDurationEdit::Canonicalize()
{
    qint64 minutes = 0;
    if (!DurationText::ParseMinutes(currentText(), &minutes))
        return false;
    const QString canonical = DurationText::FormatMinutes(minutes);
    if (canonical != currentText())
        setEditText(canonical);
    return true;
}

void TDurationEdit::showPopup()
{
    QString message;
    if (!Validate(&message)) {
        Refuse(message);
        return;
    }
    Canonicalize();
    QComboBox::showPopup();
}

void TDurationEdit::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // The focus going to the box's own list, or to a message about the box,
    // is not leaving it.
    if (m_refusing || event->reason() == Qt::PopupFocusReason)
        return;
    QString message;
    if (Validate(&message))
        Canonicalize();
    else
        Refuse(message);
}

void TDurationEdit::Refuse(const QString& message)
{
    if (m_refusing)
        return;
    m_refusing = true;
    // Not from inside the focus change: a message box opened there would
    // fight the window system over where the focus goes.
    QTimer::singleShot(0, this, [this, message] {
        if (m_inform)
            m_inform(message);
        else
            QMessageBox::information(window(), window()->windowTitle(), message);
        setFocus(Qt::OtherFocusReason);
        if (QLineEdit* box = lineEdit())
            box->selectAll();
        m_refusing = false;
    });
}
