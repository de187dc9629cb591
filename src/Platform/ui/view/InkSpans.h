#pragma once

#include <QImage>
#include <QPoint>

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

    bool isEmpty() const { return m_rows.empty(); }
    // Pixels inside the runs: those a blend by them touches.
    qsizetype pixels() const;
    // The smallest rectangle holding every run; empty for a clear picture.
    QRect bounds() const;

    // Blends picture (the one these runs were found in) with its top left at
    // a pixel of the painter's raster image, as painter.drawImage would there
    // after a reset transform, and answers true. False, drawing nothing,
    // where the painter asks more than a plain source-over blend onto a 32-bit
    // raster image without a clip (a system clip of one rectangle aside).
    bool blend(QPainter &painter, QPoint devicePosition, const QImage &picture) const;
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
    // Whether a run of these (at position) and one of other's (at
    // otherPosition) share a pixel of some row.
    bool meets(QPoint position, const InkSpans &other, QPoint otherPosition) const;

private:
    struct Run {
        int first = 0;
        int end = 0; // one past the last inked pixel; first == end: a clear row
    };
    std::vector<Run> m_rows;

    void blendRows(QImage &target, const QRect &clip, QPoint devicePosition, const QImage &picture,
        quint32 alpha) const;
};

} // namespace ui
