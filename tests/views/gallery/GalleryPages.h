// The pages of the widget gallery: each widget family registers a few pages
// filled with synthetic rows, and the gallery program renders every page to a
// PNG in a light and a dark palette (scripts/widget-screenshots.sh).
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

struct GalleryPage {
    QString name;                           // the PNG's base name
    std::function<QWidget*()> make;         // a new top-level widget, shown by the gallery
};

// Every registered page, in registration order.
std::vector<GalleryPage>& GalleryPages();

// Registers a page from a file's static initialiser:
//   static const GalleryRegistration page{"tree-list", [] { return new ...; }};
struct GalleryRegistration {
    GalleryRegistration(QString name, std::function<QWidget*()> make)
    {
        GalleryPages().push_back({std::move(name), std::move(make)});
    }
};
