// The duration box of the task editor: an editable list of common durations
// ("0 minutes" .. "2 weeks") into which any duration may be typed ("90",
// "2.5d", "3 h"). Valid text is rewritten in its canonical form when the box
// is left or its list opened; text that does not begin with a number is
// refused with a message and the box keeps the focus, the text untouched.
#pragma once

#include <QComboBox>

#include <functional>

class TDurationEdit : public QComboBox {
    Q_OBJECT
public:
    explicit TDurationEdit(QWidget* parent = nullptr);

    // Days, shown as round(days × 1440) minutes.
    void SetDays(double days);
    // The minutes of the text in days; 0 when the text does not parse.
    double GetDays() const;

    // True when the text reads as a duration; otherwise *message says why.
    bool Validate(QString* message = nullptr) const;
    // Rewrites valid text in its canonical form; false (text kept) otherwise.
    bool Canonicalize();

    // Where the refusal of invalid text is said; an information box unless set.
    using TInform = std::function<void(const QString& message)>;
    void SetInform(TInform inform) { m_inform = std::move(inform); }

    void showPopup() override;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Refuse(const QString& message);

    TInform m_inform;
    bool m_refusing = false;
};
