#include "views/categories/CategoryTreeLook.h"

#include <QPalette>

namespace {
// How much of the highlight colour the tint takes: enough to stand out, little
// enough that the palette's own text colour stays readable on it.
constexpr double TintShare = 0.3;

QColor Mix(const QColor& base, const QColor& tint, double share)
{
    return QColor::fromRgbF(static_cast<float>(base.redF() * (1 - share) + tint.redF() * share),
        static_cast<float>(base.greenF() * (1 - share) + tint.greenF() * share),
        static_cast<float>(base.blueF() * (1 - share) + tint.blueF() * share));
}
}  // namespace

TreeNodeStyle FilteredCategoryStyle(const QPalette& palette)
{
    TreeNodeStyle style;
    style.bold = true;
    style.background = Mix(palette.color(QPalette::Base), palette.color(QPalette::Highlight), TintShare);
    return style;
}
