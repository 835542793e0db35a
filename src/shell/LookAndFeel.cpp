#include "shell/LookAndFeel.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace {
const char* const NeutralStyle = "Fusion";

// Set once, before the first change: the style the desktop gave the program.
QString& DesktopStyle()
{
    static QString name = QApplication::style() ? QApplication::style()->name() : QString();
    return name;
}

const char* const UltraFlatSheet = "QToolBar { border: none; } QDockWidget::title { border: none; }"
                                   " QToolButton { border: none; padding: 3px; }"
                                   " QToolButton:hover { background: palette(midlight); }";
}  // namespace

namespace LookAndFeel {

const char* ActionName(qint32 kind)
{
    switch (kind) {
    case Flat:
        return "ActionLookAndFeel_Flat";
    case UltraFlat:
        return "ActionLookAndFeel_UltraFlat";
    default:
        return "ActionLookAndFeel_Standard";
    }
}

void Apply(qint32 kind)
{
    auto* app = qobject_cast<QApplication*>(QApplication::instance());
    if (!app)
        return;
    const QString desktop = DesktopStyle();
    const QString wanted = kind == Standard && !desktop.isEmpty() ? desktop : QString::fromLatin1(NeutralStyle);
    if (app->style()->name().compare(wanted, Qt::CaseInsensitive) != 0) {
        if (QStyle* style = QStyleFactory::create(wanted))
            app->setStyle(style);
    }
    app->setStyleSheet(kind == UltraFlat ? QString::fromLatin1(UltraFlatSheet) : QString());
}

void ApplyDarkPalette()
{
    auto* app = qobject_cast<QApplication*>(QApplication::instance());
    if (!app)
        return;
    QPalette dark;
    const QColor window(45, 45, 48);
    const QColor base(30, 30, 32);
    const QColor text(230, 230, 230);
    const QColor disabled(127, 127, 127);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::ToolTipBase, base);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::red);
    dark.setColor(QPalette::Link, QColor(90, 160, 240));
    dark.setColor(QPalette::Highlight, QColor(42, 110, 190));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::PlaceholderText, disabled);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, disabled);
    app->setPalette(dark);
}

}  // namespace LookAndFeel
