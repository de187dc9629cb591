#pragma once

#include "EdgeInsets.h"
#include "PrescaledImages.h"

#include <QImage>
#include <QString>
#include <QStringList>

class QPainter;
class QThreadPool;

namespace ui
{

// A picture: a bitmap with a scale (pixels per point) and an orientation;
// optionally stretchable (cap insets in points keep the edges and stretch the
// middle) and drawn as a template (its alpha filled with the tint colour).
class Image
{
public:
    enum class Orientation {
        Up,
        Down,
        Left,
        Right,
        UpMirrored,
        DownMirrored,
        LeftMirrored,
        RightMirrored
    };
    enum class RenderingMode { Automatic, Original, Template };

    Image() = default;
    explicit Image(QImage bitmap, qreal scale = 1.0, Orientation orientation = Orientation::Up);

    // Bytes of named pictures kept that nothing but the cache holds (a gift
    // show's frames, a page gone): the ones asked for last stay.
    static constexpr qsizetype kUnheldNamedBytes = 2 << 20;

    // A picture from resources/images by the name the client's code uses:
    // "name@2x.png", "name@3x.png", "name.png" or "name.jpg". A null image
    // when there is none. exists() answers without decoding.
    static Image named(const QString &name);
    static bool exists(const QString &name);
    // Named pictures only the cache holds let go (read again when asked):
    // once the screens that showed them are gone.
    static void dropUnheldNamed();
    // Starts decoding named pictures on spare CPU time, for a screen about
    // to be made: named() takes each that is decoded by the time it is asked
    // for, and decodes the others itself.
    static void readAhead(const QStringList &names, QThreadPool &pool = spareTimePool());
    // Threads that run only on CPU time nothing else wants.
    static QThreadPool &spareTimePool();
    static QString resourceDirectory();
    static void setResourceDirectory(const QString &path);

    bool isNull() const { return m_bitmap.isNull(); }
    // Size in points, with the orientation applied.
    QSizeF size() const;
    qreal scale() const { return m_scale; }
    Orientation orientation() const { return m_orientation; }
    const QImage &bitmap() const { return m_bitmap; }
    // The upright bitmap (orientation applied).
    QImage uprightBitmap() const;

    Image resizableImage(const EdgeInsets &capInsets) const;
    Image stretchableImage(int leftCapWidth, int topCapHeight) const;
    const EdgeInsets &capInsets() const { return m_capInsets; }
    bool isResizable() const { return !m_capInsets.isZero(); }

    Image withRenderingMode(RenderingMode mode) const;
    RenderingMode renderingMode() const { return m_renderingMode; }

    // Draws into rect (points), stretching by the cap insets; template images
    // are filled with tint.
    void draw(QPainter &painter, const QRectF &rect, const QColor &tint = {}) const;
    // Draws as draw would, placed on the device by toDevice rather than the
    // painter's transform, from a pre-scaled copy remembered in slot; false,
    // drawing nothing, where the picture is not drawn from such a copy.
    bool drawPlaced(QPainter &painter, const QTransform &toDevice, const QRectF &rect,
        PrescaledImages::Slot &slot, const QColor &tint = {}) const;
    // Draws as draw would into a painter clipped to clip: a picture not drawn
    // from a pre-scaled copy is drawn from the part of it that lands inside
    // the clip alone, so a large picture cropped by its view costs the blend
    // of what shows, not a scaling of the whole.
    void drawClipped(
        QPainter &painter, const QRectF &rect, const QRectF &clip, const QColor &tint = {}) const;

    bool operator==(const Image &other) const;

    // Whether every pixel of the bitmap is opaque (looked through once per bitmap).
    bool isOpaque() const;

private:
    bool drawsPrescaled(const QColor &tint) const;
    QImage paintedBitmap(const QColor &tint) const;
    void drawBitmap(QPainter &painter, const QRectF &rect, const QImage &bitmap) const;

    QImage m_bitmap;
    qreal m_scale = 1.0;
    Orientation m_orientation = Orientation::Up;
    EdgeInsets m_capInsets;
    RenderingMode m_renderingMode = RenderingMode::Automatic;
};

} // namespace ui
