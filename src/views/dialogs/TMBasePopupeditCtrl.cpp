/*
 * Opens an editing form under a text box and takes over its result. Popup binds the data, sizes
 * and places the form, listens for its finished signal and shows it; CloseUp then drops that
 * connection, updates the box, stores the size and reports the outcome. The live connection in
 * m_finished marks the form as opened from here.
 */
#include "views/dialogs/TMBasePopupeditCtrl.h"

#include "persistence/Settings.h"
#include "views/dialogs/DataObject.h"
#include "views/dialogs/FrmBaseEdit.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <exception>

namespace {
const QString PopupSection = QStringLiteral("PopupSize");
const QString HeightKey = QStringLiteral("PopupHeight");
const QString WidthKey = QStringLiteral("PopupWidth");
}  // namespace

TTMBasePopupeditCtrl::TTMBasePopupeditCtrl(QLineEdit* edit, TFrmBaseEdit* form, QObject* parent)
    : QObject(parent)
    , m_edit(edit)
    , m_form(form)
    , m_dropDown(new QAction(this))
{
    m_edit->setReadOnly(true);
    m_dropDown->setIcon(m_edit->style()->standardIcon(QStyle::SP_ArrowDown));
    m_dropDown->setToolTip(tr("Open (F4)"));
    m_edit->addAction(m_dropDown, QLineEdit::TrailingPosition);
    connect(m_dropDown, &QAction::triggered, this, &TTMBasePopupeditCtrl::Popup);
    m_edit->installEventFilter(this);
}

bool TTMBasePopupeditCtrl::IsPopupOpen() const
{
    // Visibility alone would not do: a form shown by someone else has no connection here.
    return m_form && m_form->isVisible() && m_finished;
}

void TTMBasePopupeditCtrl::Popup()
{
    if (!m_form || !m_edit || !m_data || IsPopupOpen())
        return;
    m_form->Bind(m_data);
    // Must precede show, whose first run would otherwise restore a saved geometry over the one
    // computed below.
    m_form->SetPlacementActive(false);
    m_form->setWindowFlags(Qt::Popup);
    m_form->setSizeGripEnabled(true);

    QSize size = m_form->size();
    try {
        const TSettings file(m_form->PlacementFile());
        size = QSize(file.ReadInteger(PopupSection, WidthKey, size.width()),
            file.ReadInteger(PopupSection, HeightKey, size.height()));
    } catch (const std::exception&) {
    }
    size = size.expandedTo(m_form->minimumSizeHint());
    QPoint at = m_edit->mapToGlobal(QPoint(0, m_edit->height()));
    // Kept on the screen: above the box when there is no room below it.
    if (const QScreen* screen = m_edit->screen()) {
        const QRect room = screen->availableGeometry();
        // With a screen bottom of 1039, a box from 876 to 900 and a form 300 high, 900 + 300 is
        // too low, so the form starts at 876 - 300 = 576.
        if (at.y() + size.height() > room.bottom())
            at.setY(m_edit->mapToGlobal(QPoint(0, 0)).y() - size.height());
        // The inner max keeps the upper bound from falling below the lower one when the form is
        // wider than the screen; it then starts at the left edge.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
    }
    m_form->setGeometry(QRect(at, size));
    m_finished = connect(m_form, &QDialog::finished, this, &TTMBasePopupeditCtrl::CloseUp);
    m_form->show();
}

void TTMBasePopupeditCtrl::CloseUp(int result)
{
    // Otherwise a second opening would run this slot twice.
    disconnect(m_finished);
    m_finished = {};
    const bool accepted = result == QDialog::Accepted;
    if (accepted && m_edit && m_data) {
        m_edit->setText(m_data->Text());
        emit Posted();
    }
    // The size is kept after a cancel too. The form wrote its own values in done before finished
    // arrived, so the file is opened afresh.
    if (m_form) {
        try {
            TSettings file(m_form->PlacementFile());
            file.WriteInteger(PopupSection, WidthKey, m_form->width());
            file.WriteInteger(PopupSection, HeightKey, m_form->height());
            file.UpdateFile();
        } catch (const std::exception&) {
        }
    }
    emit PopupClosed(accepted);
    if (m_edit)
        m_edit->setFocus();
}

bool TTMBasePopupeditCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool f4 = key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier;
        const bool altDown = key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier;
        if (f4 || altDown) {
            Popup();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
