// Gallery pages of the date and time boxes: a form of boxes in their states
// (a date, no date, a time, text that cannot be read) and the two drop-downs.
#include "views/gallery/GalleryPages.h"

#include "views/editors/DateEdit.h"
#include "views/editors/TimeEdit.h"

#include <QCalendarWidget>
#include <QFormLayout>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>

namespace {

QWidget* Boxes()
{
    auto* page = new QWidget;
    page->setWindowTitle(QObject::tr("Date and time boxes"));
    auto* form = new QFormLayout(page);

    auto* due = new TDateEdit;
    due->setDate(QDate(2026, 12, 24));
    auto* reminder = new TDateEdit;
    reminder->setAllowEmpty(true);
    reminder->setDate(QDate());
    auto* typo = new TDateEdit;
    typo->lineEdit()->setText(QStringLiteral("12/32/2026"));
    // As if typed: the box reads it and flags it.
    emit typo->lineEdit()->textEdited(typo->lineEdit()->text());
    auto* time = new TTimeEdit;
    time->setTime(QTime(14, 30));
    auto* noTime = new TTimeEdit;
    noTime->setAllowEmpty(true);
    noTime->setTime(QTime());
    auto* disabled = new TDateEdit;
    disabled->setDate(QDate(2026, 1, 5));
    disabled->setEnabled(false);

    form->addRow(QObject::tr("Due date:"), due);
    form->addRow(QObject::tr("No date:"), reminder);
    form->addRow(QObject::tr("Unreadable:"), typo);
    form->addRow(QObject::tr("Time:"), time);
    form->addRow(QObject::tr("No time:"), noTime);
    form->addRow(QObject::tr("Disabled:"), disabled);
    page->resize(360, 260);
    return page;
}

// The drop-down of a box alone, as a window of its own; the box goes with it.
QWidget* DropDownOf(TDateTimeBox* box)
{
    box->showPopup();
    QFrame* frame = box->popupFrame();
    frame->hide();
    frame->setParent(nullptr, frame->windowFlags() & ~Qt::Popup);
    box->setParent(frame);
    box->hide();
    frame->resize(frame->sizeHint());
    return frame;
}

QWidget* Calendar()
{
    auto* box = new TDateEdit;
    box->setAllowEmpty(true);
    box->setDate(QDate(2026, 12, 24));
    return DropDownOf(box);
}

QWidget* TimeList()
{
    auto* box = new TTimeEdit;
    box->setTime(QTime(9, 40));
    return DropDownOf(box);
}

const GalleryRegistration boxesPage{QStringLiteral("date-time-boxes"), Boxes};
const GalleryRegistration calendarPage{QStringLiteral("date-edit-calendar"), Calendar};
const GalleryRegistration timeListPage{QStringLiteral("time-edit-list"), TimeList};

}  // namespace
