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

private:
    struct Run {
        int first = 0;
        int end = 0; // one past the last inked pixel; first == end: a clear row
    };
    std::vector<Run> m_rows;
};

} // namespace ui
