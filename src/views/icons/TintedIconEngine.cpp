/*
 * Draws SVG glyphs into pixmaps and recolours them for the icon mode asked for. The painting and
 * pixmap calls all lead to Render, which takes the colour from ColourFor, looks in the cache and,
 * on a miss, lets DrawGlyphs lay out the glyphs before the colour is laid over them. The palette
 * is read at each request and the colour is part of the cache key, so a palette change needs no
 * notice to the engine. The cache belongs to the single engine object.
 */
#include "views/icons/TintedIconEngine.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

#include <algorithm>

namespace {

// A few sizes in a few modes and colours: more than this means the palette
// changed, and the old pictures are of no further use.
constexpr int MaxCachedPixmaps = 48;
// Alpha of a disabled picture whose palette has no distinct disabled colour.
constexpr int DimmedAlpha = 100;
// Close to the fading DimmedAlpha gives one-colour glyphs: 100 of 255 is about 0.39.
constexpr qreal DimmedOpacity = 0.4;

// Odd leftovers are rounded by integer division: a side of 16 in an area 25 wide starts 4 from the
// left and leaves 5 on the right.
QRect CentredSquare(const QRect& area, int side)
{
    return QRect(area.x() + (area.width() - side) / 2, area.y() + (area.height() - side) / 2, side, side);
}

// Greys a full-colour picture and fades it, as disabled pictures look.
void Dim(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The image holds premultiplied colour, so it is undone before the grey is taken;
            // otherwise half-transparent edges would come out too dark. An opaque pixel ends with
            // alpha 102 (255 * 0.4).
            const QRgb pixel = qUnpremultiply(line[x]);
            const int grey = qGray(pixel);
            line[x] = qPremultiply(qRgba(grey, grey, grey, qRound(qAlpha(pixel) * DimmedOpacity)));
        }
    }
}

}  // namespace

TTintedIconEngine::TTintedIconEngine(const QString& file, TIconTint tint)
    : m_glyphs{{file, 0}}
    , m_tint(tint)
{
}

// Stays slotted even with a single glyph, which then keeps its small place instead of filling the
// picture. The slot numbers are not checked here.
TTintedIconEngine::TTintedIconEngine(std::vector<TIconGlyph> slotted, TIconTint tint)
    : m_glyphs(std::move(slotted))
    , m_slotted(true)
    , m_tint(tint)
{
}

QColor TTintedIconEngine::ColourFor(QIcon::Mode mode) const
{
    // An invalid colour tells Render to leave the picture's own colours in place.
    if (m_tint.Kind() == TIconTint::TKind::Original)
        return QColor();
    const QPalette palette = QGuiApplication::palette();
    const QColor normal = palette.color(QPalette::Active, QPalette::WindowText);
    switch (mode) {
    // Applies to fixed tints as well: a disabled glyph gives up its own colour for the palette's
    // disabled one.
    case QIcon::Disabled: {
        QColor disabled = palette.color(QPalette::Disabled, QPalette::WindowText);
        if (disabled == normal)
            disabled.setAlpha(DimmedAlpha);
        return disabled;
    }
    case QIcon::Selected:
        // Palette glyphs switch to the highlighted text colour to stay readable on the selection;
        // fixed ones keep their colour.
        if (m_tint.Kind() == TIconTint::TKind::Palette)
            return palette.color(QPalette::Active, QPalette::HighlightedText);
        return m_tint.Colour();
    case QIcon::Normal:
    case QIcon::Active:
        break;
    }
    return m_tint.Kind() == TIconTint::TKind::Palette ? normal : m_tint.Colour();
}

void TTintedIconEngine::DrawGlyphs(QPainter& painter, const QRect& area) const
{
    const auto draw = [&painter](const QString& file, const QRect& target) {
        QSvgRenderer renderer(file);
        renderer.render(&painter, target);
    };
    if (!m_slotted) {
        draw(m_glyphs.front().file, CentredSquare(area, std::min(area.width(), area.height())));
        return;
    }
    // Side by side when the picture is wide enough for every slot at full
    // height, otherwise two rows of two.
    const int height = area.height();
    // With four slots, 64x16 is just wide enough: a row with side 16 and slot 3 at x = 48. In
    // 32x32 the glyphs form a grid with side 16, and slot 3 lands at (16, 16).
    const bool row = area.width() >= SlotCount * height;
    const int side = row ? height : std::min(area.width(), height) / 2;
    const QRect square = row ? QRect(area.topLeft(), QSize(SlotCount * side, side))
                             : CentredSquare(area, 2 * side);
    for (const TIconGlyph& glyph : m_glyphs) {
        const int column = row ? glyph.slot : glyph.slot % 2;
        const int line = row ? 0 : glyph.slot / 2;
        draw(glyph.file, QRect(square.x() + column * side, square.y() + line * side, side, side));
    }
}

QPixmap TTintedIconEngine::Render(const QSize& pixels, QIcon::Mode mode)
{
    if (pixels.isEmpty())
        return QPixmap();
    const QColor colour = ColourFor(mode);
    // The colour is written with its alpha, so a dimmed glyph and a full one never share an entry.
    // Full-colour pictures use 0 there, and the mode keeps their greyed version apart.
    const QString cacheKey = QStringLiteral("%1x%2/%3/%4")
                                 .arg(pixels.width())
                                 .arg(pixels.height())
                                 .arg(int(mode))
                                 .arg(colour.isValid() ? colour.rgba() : 0u);
    if (const auto found = m_cache.constFind(cacheKey); found != m_cache.constEnd())
        return *found;

    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block because it must be finished before the image is
        // altered or moved below.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        DrawGlyphs(painter, image.rect());
        if (colour.isValid()) {
            // Keep the glyph's coverage, replace its colour.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), colour);
        }
    }
    // Only full-colour pictures need this; a tinted one already received its disabled colour
    // above.
    if (!colour.isValid() && mode == QIcon::Disabled)
        Dim(image);

    // Emptied as a whole before the insert, so the cache never holds more than MaxCachedPixmaps
    // entries.
    if (m_cache.size() >= MaxCachedPixmaps)
        m_cache.clear();
    const QPixmap pixmap = QPixmap::fromImage(std::move(image));
    m_cache.insert(cacheKey, pixmap);
    return pixmap;
}

void TTintedIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State)
{
    // Renders in device pixels: a 16x16 rectangle on a screen with ratio 2 is drawn as 32x32, and
    // setting the ratio on the pixmap makes it cover 16x16 again.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap pixmap = Render(rect.size() * ratio, mode);
    pixmap.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect.topLeft(), pixmap);
}

QPixmap TTintedIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State)
{
    return Render(size, mode);
}

QPixmap TTintedIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale)
{
    QPixmap pixmap = Render(size * scale, mode);
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

QSize TTintedIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    // Scalable: any size asked for is the size drawn.
    return size;
}

// The copy takes the glyphs, the tint and the cached pixmaps along; QHash shares its data until
// one of the two engines changes its cache.
QIconEngine* TTintedIconEngine::clone() const
{
    return new TTintedIconEngine(*this);
}

QString TTintedIconEngine::key() const
{
    return QStringLiteral("TTintedIconEngine");
}

bool TTintedIconEngine::isNull()
{
    // One missing file makes the whole icon null. An empty glyph list does not, so the picture for
    // info flags 0 counts as a real, blank icon.
    return std::any_of(m_glyphs.begin(), m_glyphs.end(), [](const TIconGlyph& glyph) {
        return !QFile::exists(glyph.file);
    });
}
