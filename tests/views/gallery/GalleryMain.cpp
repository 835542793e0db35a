// The widget gallery: renders every registered page in a light and a dark
// palette to <outdir>/<name>-<light|dark>.png, for people to look at.
// `widget_gallery --show PAGE OUT.png [dark]` shows one page in a live window
// instead, to be driven by keys and mouse (xdotool); Ctrl+Q writes the window
// as it then looks to OUT.png and quits.
#include "views/gallery/GalleryPages.h"

#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QShortcut>
#include <QPalette>

#include "shell/LookAndFeel.h"
#include <QStyle>
#include <QStyleFactory>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

std::vector<GalleryPage>& GalleryPages()
{
    static std::vector<GalleryPage> pages;
    return pages;
}

namespace {

constexpr QSize PageSize(1000, 620);
constexpr int SettleMs = 200;


// Runs the event loop for a while: layouts, delayed item layouts and repaints.
void Settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < SettleMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, SettleMs);
}

const GalleryPage* FindPage(const QString& name)
{
    for (const GalleryPage& page : GalleryPages()) {
        if (page.name == name)
            return &page;
    }
    return nullptr;
}

QWidget* MakeSized(const GalleryPage& page)
{
    QWidget* widget = page.make();
    // A page that sized itself (a dialog, a drop-down) keeps its size; the
    // others show as a window of the main window's proportions would.
    if (!widget->testAttribute(Qt::WA_Resized))
        widget->resize(PageSize);
    return widget;
}

int ShowLive(const QString& name, const QString& out)
{
    const GalleryPage* page = FindPage(name);
    if (!page) {
        std::fprintf(stderr, "widget_gallery: no page named %s\n", qPrintable(name));
        return 1;
    }
    std::unique_ptr<QWidget> widget(MakeSized(*page));
    widget->setWindowTitle(QStringLiteral("widget_gallery %1").arg(name));
    int status = 0;
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), widget.get());
    quit->setContext(Qt::ApplicationShortcut);
    QObject::connect(quit, &QShortcut::activated, [&] {
        if (!widget->grab().save(out)) {
            std::fprintf(stderr, "widget_gallery: cannot write %s\n", qPrintable(out));
            status = 1;
        }
        QApplication::quit();
    });
    widget->show();
    widget->activateWindow();
    const int loop = QApplication::exec();
    return status != 0 ? status : loop;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (argc >= 4 && qstrcmp(argv[1], "--show") == 0) {
        if (argc >= 5 && qstrcmp(argv[4], "dark") == 0)
            QApplication::setPalette(LookAndFeel::DarkPalette());
        return ShowLive(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    const QString outdir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screenshots");
    if (!QDir().mkpath(outdir)) {
        std::fprintf(stderr, "widget_gallery: cannot create %s\n", qPrintable(outdir));
        return 1;
    }
    const QPalette light = QApplication::style()->standardPalette();
    const std::pair<const char*, QPalette> palettes[] = {{"light", light}, {"dark", LookAndFeel::DarkPalette()}};
    int failures = 0;
    for (const auto& [paletteName, palette] : palettes) {
        QApplication::setPalette(palette);
        for (const GalleryPage& page : GalleryPages()) {
            std::unique_ptr<QWidget> widget(MakeSized(page));
            widget->show();
            Settle();
            const QString file = QStringLiteral("%1/%2-%3.png").arg(outdir, page.name, QLatin1String(paletteName));
            if (!widget->grab().save(file)) {
                std::fprintf(stderr, "widget_gallery: cannot write %s\n", qPrintable(file));
                ++failures;
                continue;
            }
            std::printf("%s\n", qPrintable(file));
        }
    }
    return failures == 0 ? 0 : 1;
}
