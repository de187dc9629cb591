#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

#include <cstddef>
#include <vector>

class QPainter;

namespace ui
{

// Qt's raster engine hands every blend of 96 rows or more to a thread pool
// and waits for it; on a busy machine that hand-over costs far more than the
// blend (a 96-row image 250 us, 95 rows 6 us). These draw tall blends in
// bands of fewer device rows, on this thread, with the same pixels: each band
// is the same drawing clipped to whole device rows, or, for a picture laid on
// whole device pixels as they are, the blit of its rows. An antialiased drawing
// whose edges fall between pixels splits its rows into more spans, which
// count as rows do, so it is banded finer. Turned or sheared
// painters, and short or plain opaque drawings, are drawn in one call.
class RowBands
{
public:
    static constexpr int kRows = 64;
    // How close to its own pixels a picture must land to be copied as it is.
    static constexpr qreal kOwnPixelsSlack = 1.0 / 16;

    static void fillRect(QPainter &painter, const QRectF &rect, const QColor &color);
    // The pixels of painter.fillPath(a rounded rect of rect and radius, color),
    // within a step of rounding per channel. An antialiased rounded fill splits
    // every row into spans of their own coverage, so even a pill 30 device rows
    // high makes enough spans to be threaded. It is drawn from a picture of the
    // same shape instead, made once per device size, radii, colour and place
    // within a pixel; the last kKeptRoundedRects are kept. Shapes of more than
    // kMostRoundedRectPixels, turned painters and blends other than
    // source-over are filled as paths.
    static void fillRoundedRect(
        QPainter &painter, const QRectF &rect, qreal radius, const QColor &color);
    static constexpr std::size_t kKeptRoundedRects = 32;
    // The kept shapes let go (each is made again on its next fill).
    static void forgetRoundedRects();
    static constexpr int kMostRoundedRectPixels = 256 * 256;
    // Source: the whole image when empty. A picture that lands on its own
    // pixels, within a sixteenth of one, is copied unscaled.
    static void drawImage(QPainter &painter, const QRectF &target, const QImage &image,
        const QRectF &source = QRectF());
    // The image's pixels at a device position, untransformed (the painter's
    // transform is ignored): off-screen pictures composed back.
    static void drawDeviceImage(
        QPainter &painter, const QPointF &devicePosition, const QImage &image);
    // The parts of a picture that hold any visible pixel, as a few rectangles
    // in its pixels (none for a wholly clear one). A picture of a few buttons
    // or a column of text is mostly clear; blending its clear parts changes
    // nothing on the device but costs as much as blending the rest. Found by
    // cutting the picture along wide clear strips, each part trimmed to what
    // it holds and split into bands of rows that hold alike (a short line of
    // text under a long one); the whole for a picture not premultiplied.
    static std::vector<QRect> visibleParts(const QImage &picture);
    // The parts of a coverage picture that hold a pixel not wholly opaque
    // (bands of rows, each trimmed to its span): a mask composed in
    // (destination-in) changes nothing elsewhere, so a fade at a list's edges
    // cuts only its edges' rows. The whole for many parts or a picture not
    // premultiplied.
    static std::vector<QRect> partsNotOpaque(const QImage &coverage);
    // Only these parts of the image (in its pixels), each where it lies in the whole.
    static void drawDeviceImage(QPainter &painter, const QPointF &devicePosition,
        const QImage &image, const std::vector<QRect> &parts);
};

} // namespace ui
