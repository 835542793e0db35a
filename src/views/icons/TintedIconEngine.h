// Draws the program's pictures from SVG glyphs: one-colour glyphs take the
// colour of the current palette (so they read on light and dark desktops) or a
// fixed colour of their own; full-colour pictures are drawn as they are.
#pragma once

#include <QColor>
#include <QHash>
#include <QIconEngine>
#include <QPixmap>
#include <QString>

#include <vector>

class TIconTint {
public:
    enum class TKind { Palette, Fixed, Original };

    static TIconTint FromPalette() { return TIconTint(TKind::Palette, QColor()); }
    static TIconTint Fixed(const QColor& colour) { return TIconTint(TKind::Fixed, colour); }
    static TIconTint Original() { return TIconTint(TKind::Original, QColor()); }

    TKind Kind() const { return m_kind; }
    QColor Colour() const { return m_colour; }

private:
    TIconTint(TKind kind, const QColor& colour)
        : m_kind(kind)
        , m_colour(colour)
    {
    }

    TKind m_kind;
    QColor m_colour;
};

// One glyph of a picture and its slot. A single glyph fills the picture; the
// glyphs of a slotted picture (the task's info flags) stand side by side in a
// wide picture and in a 2x2 grid in a square one, each in its fixed slot.
struct TIconGlyph {
    QString file;
    int slot = 0;
};

class TTintedIconEngine : public QIconEngine {
public:
    static constexpr int SlotCount = 4;

    // A picture of one glyph.
    TTintedIconEngine(const QString& file, TIconTint tint);
    // A picture of glyphs in slots 0 .. SlotCount-1.
    TTintedIconEngine(std::vector<TIconGlyph> slotted, TIconTint tint);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override;

    // The colour a one-colour glyph takes in the given mode under the current
    // application palette; invalid for full-colour pictures.
    QColor ColourFor(QIcon::Mode mode) const;

private:
    void DrawGlyphs(QPainter& painter, const QRect& area) const;
    QPixmap Render(const QSize& pixels, QIcon::Mode mode);

    std::vector<TIconGlyph> m_glyphs;
    bool m_slotted = false;
    TIconTint m_tint;
    // Rendered pixmaps by size, mode and colour: a palette change asks for a
    // new colour and so renders anew.
    QHash<QString, QPixmap> m_cache;
};
