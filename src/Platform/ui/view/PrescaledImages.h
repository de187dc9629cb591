#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <memory>

class QPainter;

namespace ui
{

// Pictures drawn upright at a size of their own: a size drawn again is
// resampled (as the painter's smooth scaling would) and kept, so that later
// frames blit it one to one instead of blending a scaled picture again.
// Falling hearts and rising likes redraw the same few pictures at a few
// hundred whole-pixel sizes every frame; a picture drawn at each size once (a
// growing cover) keeps nothing. Kept by the bitmap's identity and the size on
// the device, the least recently used dropped past a byte budget.
class PrescaledImages
{
public:
    static constexpr qsizetype kBudgetBytes = 24 << 20;
    // Copies not drawn for this long go when another is kept: their picture
    // has often gone for good (a banner's slide read again from disk is a
    // new picture), and one shown again is simply copied again.
    static constexpr qint64 kIdleMs = 5000;

    // Draws bitmap into target (painter units) from its pre-scaled picture
    // (the bitmap itself where that size rounds to its own) and answers
    // true; false, drawing nothing, where that does not serve: a turned or
    // mirrored painter, no smooth scaling asked for, a picture already one
    // to one, or one larger than the budget allows.
    static bool draw(QPainter &painter, const QRectF &target, const QImage &bitmap);

    struct Sprite;
    // The copy one drawer (a view) drew last: drawn again at the same size,
    // it is found here instead of through the shared store's lock and hash.
    // It keeps nothing alive: a copy the store let go is looked up anew.
    class Slot
    {
    private:
        friend class PrescaledImages;
        std::shared_ptr<const Sprite> copy(const QImage &bitmap, QSize at, qreal ratio);
        qint64 source = 0;
        QSize size;
        qreal dpr = 0;
        std::weak_ptr<const Sprite> sprite;
    };

    // As draw, with target placed on the device by toDevice instead of the
    // painter's own transform (which is left as it is), and the copy
    // remembered in slot.
    static bool drawPlaced(QPainter &painter, const QTransform &toDevice, const QRectF &target,
        const QImage &bitmap, Slot &slot);

    // A mark in the run of draws, and the copies not drawn since such a
    // mark let go (with the sizes only remembered as drawn once).
    static quint64 drawMark();
    static void dropNotDrawnSince(quint64 mark);

    // The steady clock in milliseconds copies are aged by; tests set their
    // own (nullptr: the steady clock again).
    using Clock = qint64 (*)();
    static void setClock(Clock clock);

    // What is kept now, for tests and figures.
    static qsizetype cachedCount();
    static qsizetype cachedBytes();
    static void clear();

private:
    static bool drawWith(QPainter &painter, const QTransform &toDevice, const QRectF &target,
        const QImage &bitmap, Slot *slot);
};

} // namespace ui
