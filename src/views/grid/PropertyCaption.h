// The caption cell of a property grid row. Highlighted, it takes the palette's
// selection colours (so a dark theme gets its own) and a bold font.
#pragma once

#include <QLabel>

class PropertyCaption : public QLabel {
    Q_OBJECT
public:
    explicit PropertyCaption(const QString& text, QWidget* parent = nullptr);

    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

private:
    bool highlighted_ = false;
};
