#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <vector>

class QPainter;

namespace ui
{

// Where each row of a premultiplied picture holds ink: the run from its first
// to its last pixel that is not clear. A sprite drawn upright one to one is
// blended by these runs alone, straight into the raster image the painter
// draws on, with the pixels the painter's own blend gives: a drawn heart
// carries clear margins around its ink, and each clear pixel would otherwise
// be fetched and blended all the same, through the painter's per-call work.
class InkSpans
{
public:
    InkSpans() = default;
    // Empty (nothing to blend by) for a picture not premultiplied 32-bit.
    explicit InkSpans(const QImage &picture);
    // The runs of one part of a picture (in its pixels), blended as a picture
    // of that part alone would be: a kept picture of a few buttons or rows
    // of text is blended by its parts that hold anything, each by its runs.
    InkSpans(const QImage &picture, const QRect &part);

    bool isEmpty() const { return m_rows.empty(); }
    // Pixels inside the runs: those a blend by them touches.
    qsizetype pixels() const;
    // The smallest rectangle holding every run, in the picture's pixels;
    // empty for a clear picture.
    QRect bounds() const;

    // Blends picture (the one these runs were found in) with its top left at
    // a pixel of the painter's raster image, as painter.drawImage would there
    // after a reset transform, and answers true. False, drawing nothing,
    // where the painter asks more than a plain source-over blend onto a 32-bit
    // raster image without a clip (a system clip of one rectangle aside).
    bool blend(QPainter &painter, QPoint devicePosition, const QImage &picture) const;
    // The same for a painter whose clip the caller knows to be exactly one
    // rectangle of the image's pixels (a list's bounds on whole pixels): the
    // runs are cut to it, as the painter's clip would cut its blend.
    bool blendClipped(QPainter &painter, QPoint devicePosition, const QImage &picture,
        const QRect &deviceClip) const;
    // Blends picture with its top left at position of target (32-bit), at
    // full opacity inside clip (target's pixels), as blend() does; false,
    // drawing nothing, where either picture is not one blend() takes.
    bool blendInto(QImage &target, const QRect &clip, QPoint position, const QImage &picture) const;
    // The same where target is clear beneath (isClearIn()): the runs'
    // pixels are copied, which is what a blend onto clear pixels leaves.
    bool copyInto(QImage &target, const QRect &clip, QPoint position, const QImage &picture) const;
    // Whether every pixel of picture (premultiplied 32-bit) under these runs,
    // placed at position, is clear: a picture blended there source-over then
    // leaves its own pixels.
    bool isClearIn(const QImage &picture, QPoint position) const;
    // Whether no pixel of picture under these runs, placed at position, is
    // opaque (the engine blends text onto opaque pixels by another rule).
    bool isTranslucentIn(const QImage &picture, QPoint position) const;
    // Whether a run of these (at position) and one of other's (at
    // otherPosition) share a pixel of some row.
    bool meets(QPoint position, const InkSpans &other, QPoint otherPosition) const;

private:
    // Whether rowHolds(pixels, length) for each row's run placed at position
    // in picture (premultiplied 32-bit; false for any other).
    template <class RowTest>
    bool everyRowIn(const QImage &picture, QPoint position, RowTest rowHolds) const;
    struct Rows {
        int top = 0;
        int bottom = 0; // one past the last
    };
    struct Columns {
        int left = 0;
        int right = 0; // one past the last; left >= right: none
    };
    // The rows of the runs, placed with their top left at position, that clip holds.
    Rows rowsIn(const QRect &clip, QPoint position) const;
    // Row y's run, placed so, cut to clip, in the runs' own columns.
    Columns cut(int y, const QRect &clip, QPoint position) const;
    // Whether picture is the one these runs were found in, as far as its
    // size and format tell.
    bool fits(const QImage &picture) const;
    // Row y of the runs' area in picture.
    const quint32 *source(const QImage &picture, int y) const;
    bool blendThrough(QPainter &painter, QPoint devicePosition, const QImage &picture,
        const QRect *deviceClip) const;
    void blendRows(QImage &target, const QRect &clip, QPoint devicePosition, const QImage &picture,
        quint32 alpha) const;

    struct Run {
        int first = 0;
        int end = 0; // one past the last inked pixel; first == end: a clear row
    };
    std::vector<Run> m_rows;
    QRect m_area; // what of the picture the runs were found in
    bool m_whole = true;
};

// Blends picture, each pixel first cut by the alpha of coverage's pixel at
// coverageAt plus its own place, with its top left at a pixel of the
// painter's raster image: what a destination-in draw of that part of the
// coverage onto picture, then the painter's drawImage there, leave (a mask's
// edge cutting a buffer), in one pass. The painter's clip is the caller's to
// know: none, or deviceClip. False, drawing nothing, where the painter asks
// more than a plain source-over blend onto a 32-bit raster image.
bool blendCutByCoverage(QPainter &painter, QPoint devicePosition, const QImage &picture,
    const QImage &coverage, QPoint coverageAt, const QRect *deviceClip);

} // namespace ui
