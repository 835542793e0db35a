// What the date box and the time box share: a line edit that reads the text
// as it is typed, a button that drops a picker under it (Alt+Down or F4 from
// the keyboard), Up/Down and Page Up/Page Down to step the value, and an empty
// state for a field that may hold no value. Text that cannot be read shows a
// warning sign with the reason; leaving the box then beeps and puts back the
// value it held before the typing began, so a slip of the keyboard never
// becomes a value.
#pragma once

#include <QVariant>
#include <QWidget>

class QAction;
class QFrame;
class QLineEdit;
class QToolButton;

class TDateTimeBox : public QWidget {
    Q_OBJECT
public:
    // Whether the box may be left empty ("no date"); off at first.
    void setAllowEmpty(bool allow);
    bool allowEmpty() const { return allowEmpty_; }
    virtual bool isEmpty() const = 0;
    void clear();

    // False while the text cannot be read; inputProblem() then says why.
    bool hasAcceptableInput() const { return problem_.isEmpty(); }
    QString inputProblem() const { return problem_; }

    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* popupButton() const { return button_; }

    void showPopup();
    void hidePopup();
    bool isPopupVisible() const;
    // The drop-down window itself.
    QFrame* popupFrame() const { return popup_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user left the box or pressed Enter in it.
    void editingFinished();

protected:
    explicit TDateTimeBox(QWidget* parent);

    // Reads the typed text into the value (telling of a change) and returns
    // an empty text, or returns why it cannot be read and leaves the value.
    virtual QString readText(const QString& text) = 0;
    // The value as the box shows it; empty for no value.
    virtual QString valueText() const = 0;
    // The widest text the box has to show, for its size.
    virtual QString sampleText() const = 0;
    // Moves the value `steps` small (or large) steps; from the present moment
    // when the box is empty.
    virtual void step(int steps, bool large) = 0;
    // Makes the picker show the value before the drop-down opens.
    virtual void preparePopup() = 0;
    // Sets the value to none; the box allows it.
    virtual void clearValue() = 0;
    // The value as it stands, and putting it back (telling of a change).
    virtual QVariant currentValue() const = 0;
    virtual void restoreValue(const QVariant& value) = 0;

    // The picker inside the drop-down; the box owns it from now on and gives it the focus.
    void setPopupContent(QWidget* content);
    // Shows the value's text and forgets any text that could not be read.
    void showValue();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void textEdited(const QString& text);
    void finishEditing();
    void setProblem(const QString& problem);
    QRect popupGeometry() const;

    QLineEdit* edit_;
    QToolButton* button_;
    QAction* warning_;
    QFrame* popup_;
    QWidget* content_ = nullptr;
    QString problem_;
    QVariant valueBeforeTyping_;  // valid while the text is being typed
    bool allowEmpty_ = false;
};
