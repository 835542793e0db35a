/*
 * Turns a look number into a widget style plus an optional style sheet, and offers a dark palette
 * that is set independently of the look. Apply has the desktop's style name remembered before it
 * can replace the style, because the application reports just the current one afterwards. Without
 * a QApplication, Apply and ApplyDarkPalette do nothing.
 */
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

// A number outside the three kinds gets the Standard name.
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
    // With a desktop style "breeze", Standard asks for "breeze", Flat and UltraFlat for Fusion.
    // Standard also falls back to Fusion when the desktop's style name is empty.
    const QString wanted = kind == Standard && !desktop.isEmpty() ? desktop : QString::fromLatin1(NeutralStyle);
    // A style already in use is not built again. If the factory does not know the name it returns
    // null and the current style stays.
    if (app->style()->name().compare(wanted, Qt::CaseInsensitive) != 0) {
        if (QStyle* style = QStyleFactory::create(wanted))
            app->setStyle(style);
    }
    // The empty sheet removes the one an earlier UltraFlat left behind.
    app->setStyleSheet(kind == UltraFlat ? QString::fromLatin1(UltraFlatSheet) : QString());
}

QPalette DarkPalette()
{
    QPalette p;
    const QColor window(45, 45, 48), base(30, 30, 32), text(230, 230, 230), disabled(128, 128, 128);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(40, 40, 43));
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(100, 170, 255));
    p.setColor(QPalette::Highlight, QColor(42, 110, 200));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, QColor(70, 70, 74));
    p.setColor(QPalette::Midlight, QColor(60, 60, 64));
    p.setColor(QPalette::Mid, QColor(80, 80, 84));
    p.setColor(QPalette::Dark, QColor(20, 20, 22));
    p.setColor(QPalette::Shadow, Qt::black);
    // The calls above set a role for all colour groups, so the disabled text colours must come
    // after them or be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

void ApplyDarkPalette()
{
    if (auto* app = qobject_cast<QApplication*>(QApplication::instance()))
        app->setPalette(DarkPalette());
}

}  // namespace LookAndFeel
