#pragma once

#include <QColor>
#include <QGlyphRun>
#include <QList>
#include <QPointF>

#include <vector>

class QPainter;

namespace ui
{

// A blurred text shadow is a few faint copies of each glyph (taps). Drawn
// glyph by glyph, every copy blends the glyph's mask pixel by pixel; here a
// glyph's copies are drawn once, the way the painter would draw them, into a
// small kept picture (a stamp) for the fraction of a pixel they fall on, and
// later shadows of that glyph blend the stamp in one pass. The pixels are the
// copies' own; only where the shadows of neighbouring glyphs overlap may one
// channel differ by a step of rounding.
class ShadowStamps
{
public:
    // Glyphs drawn in one colour.
    struct ColoredGlyphs {
        QGlyphRun run;
        QColor color;
    };

    // Whether stamps give painter the copies' pixels: a scale and a
    // translation only, full opacity, source-over, antialiased text.
    static bool canStamp(const QPainter &painter);
    // Draws each run's glyphs in colour at offset plus every tap (points).
    static void draw(QPainter &painter, const QList<QGlyphRun> &runs, const QPointF &offset,
        const std::vector<QPointF> &taps, const QColor &color);
    // Draws the copies as draw() does and then the glyphs over them, each in
    // its run's colour, as the painter would draw those runs (runs without
    // lines). A glyph whose copies and ink meet no other glyph's, on a clear
    // part of the picture, is blended together with its copies from one stamp:
    // there the order does not change a pixel. The others keep the order.
    // Draws nothing and answers false unless canStamp() holds on a
    // premultiplied raster picture clipped by a rectangle at most.
    static bool drawWithGlyphs(QPainter &painter, const std::vector<ColoredGlyphs> &runs,
        const QPointF &offset, const std::vector<QPointF> &taps, const QColor &color);
    // How many stamps the drawing thread keeps.
    static qsizetype keptCount();
};

} // namespace ui
