#include "views/grid/PropertyCaption.h"

namespace {
constexpr int HorizontalPadding = 6;
constexpr int VerticalPadding = 2;
}  // namespace

PropertyCaption::PropertyCaption(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setContentsMargins(HorizontalPadding, VerticalPadding, HorizontalPadding, VerticalPadding);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void PropertyCaption::setHighlighted(bool highlighted)
{
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    // Roles, not colours: the label follows any later change of the palette.
    setAutoFillBackground(highlighted);
    setBackgroundRole(highlighted ? QPalette::Highlight : QPalette::Window);
    setForegroundRole(highlighted ? QPalette::HighlightedText : QPalette::WindowText);
    QFont bold = font();
    bold.setBold(highlighted);
    setFont(bold);
    // Screen readers hear what the colour shows.
    setAccessibleDescription(highlighted ? tr("in use") : QString());
}
