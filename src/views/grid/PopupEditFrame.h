// The drop-down window of a PopupEdit: the page with OK and Cancel under it.
// Enter confirms and Esc cancels; a click elsewhere cancels too. An input the
// page refuses keeps the window open and shows the page's message in it.
#pragma once

#include <QFrame>

class PopupEditPage;
class QLabel;
class QPushButton;

class PopupEditFrame : public QFrame {
    Q_OBJECT
public:
    explicit PopupEditFrame(PopupEditPage* page, QWidget* parent = nullptr);

    PopupEditPage* page() const { return page_; }
    // Loads the page and shows the frame at `topLeft` (global) with `size`.
    void popUp(const QRect& geometry);
    bool isEdited() const { return edited_; }
    QPushButton* okButton() const { return ok_; }
    QString message() const;

    void confirm();
    void cancel();

signals:
    void finished(bool accepted);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void finish(bool accepted);
    void setEdited(bool edited);

    PopupEditPage* page_;
    QLabel* message_;
    QPushButton* ok_;
    QPushButton* cancel_;
    bool edited_ = false;
    bool finishing_ = false;
};
