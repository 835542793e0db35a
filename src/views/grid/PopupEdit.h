// A read-only summary box with a drop-down button that opens a PopupEditPage
// under it (F4 or Alt+Down from the keyboard). When the page is confirmed the
// box shows the summary hook's new text and reports that it was applied.
#pragma once

#include <QSize>
#include <QWidget>

#include <functional>

class PopupEditFrame;
class PopupEditPage;
class QLineEdit;
class QToolButton;

class PopupEdit : public QWidget {
    Q_OBJECT
public:
    // `page` is owned by the edit from now on.
    explicit PopupEdit(PopupEditPage* page, QWidget* parent = nullptr);

    // Names the box, its button and its drop-down for screen readers.
    void setCaption(const QString& caption);
    // The text shown after the page is confirmed (the summary of the page's data).
    void setSummaryHook(std::function<QString()> hook) { summary_ = std::move(hook); }
    void setSummary(const QString& text);
    QString summary() const;

    // The drop-down's size; the caller may keep it between sessions.
    QSize popupSize() const { return popupSize_; }
    void setPopupSize(const QSize& size) { popupSize_ = size; }

    void showPopup();
    bool isPopupVisible() const;
    PopupEditFrame* popup() const { return frame_; }
    QLineEdit* summaryBox() const { return box_; }

signals:
    void popupShown();
    // The page was confirmed and saved; the summary shows its new text.
    void applied();
    void popupClosed(bool accepted);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void popupFinished(bool accepted);
    QRect popupGeometry() const;

    QLineEdit* box_;
    QToolButton* button_;
    PopupEditFrame* frame_;
    std::function<QString()> summary_;
    QSize popupSize_;
};
