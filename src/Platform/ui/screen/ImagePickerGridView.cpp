/*
 * Draws and hit-tests the picker's content in one of two modes, chosen by whether m_cameraFrame is
 * null. Both modes take their geometry from cellRect(), so what draw() paints and what the tap
 * recognizer answers to are the same rectangles. A tap is turned into a cell index and handed to
 * the tap handler; taps in the gaps or on the camera preview do nothing.
 */
#include "ImagePickerGridView.h"

#include "TapGestureRecognizer.h"

#include <QPainter>

namespace ui
{

namespace
{
const QColor kCameraBackground = Qt::black;
constexpr qreal kShutterRing = 4;
} // namespace

ImagePickerGridView::ImagePickerGridView(const QRectF &frame)
    : View(frame)
{
    addGestureRecognizer(
        std::make_shared<TapGestureRecognizer>([this](GestureRecognizer &recognizer) {
            const QPointF at = recognizer.locationInView(this);
            const int count = m_cameraFrame.isNull() ? int(m_thumbnails.size()) : 1;
            for (int i = 0; i < count; ++i) {
                // Returning straight after the handler matters, since it may swap the content and
                // make count stale.
                if (cellRect(i).contains(at) && m_onTap) {
                    m_onTap(i);
                    return;
                }
            }
        }));
}

void ImagePickerGridView::setThumbnails(std::vector<QImage> thumbnails)
{
    m_thumbnails = std::move(thumbnails);
    // A null frame is what puts cellRect(), draw() and the tap loop back into grid mode.
    m_cameraFrame = {};
    setBackgroundColor(Qt::white);
    setNeedsDisplay();
}

void ImagePickerGridView::setCameraFrame(const QImage &frame)
{
    m_cameraFrame = frame;
    m_thumbnails.clear();
    setBackgroundColor(kCameraBackground);
    setNeedsDisplay();
}

QRectF ImagePickerGridView::cellRect(int index) const
{
    const QRectF area = bounds();
    if (!m_cameraFrame.isNull()) {
        // The shutter is the one cell of the camera.
        return QRectF(area.center().x() - kShutterSize / 2, area.bottom() - kShutterSize - 20,
            kShutterSize, kShutterSize);
    }
    // Four columns have five gaps, outer edges included: a width of 320 gives (320 - 10) / 4 =
    // 77.5, and index 5 lands in row 1, column 1 at (81.5, 81.5).
    const qreal side = (area.width() - kGap * (kColumns + 1)) / kColumns;
    const int row = index / kColumns;
    const int column = index % kColumns;
    return QRectF(kGap + column * (side + kGap), kGap + row * (side + kGap), side, side);
}

void ImagePickerGridView::draw(QPainter &painter, const QRectF &)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_cameraFrame.isNull()) {
        const QRectF shutter = cellRect(0);
        const QRectF preview(0, 0, bounds().width(), shutter.top() - 20);
        QSizeF fitted = QSizeF(m_cameraFrame.size()).scaled(preview.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF(preview.center().x() - fitted.width() / 2,
                                     preview.center().y() - fitted.height() / 2),
                              fitted),
            m_cameraFrame);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, kShutterRing));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(shutter);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        // The inset of 8 on each side leaves a disc 50 wide inside the 66 wide ring.
        painter.drawEllipse(shutter.adjusted(
            kShutterRing * 2, kShutterRing * 2, -kShutterRing * 2, -kShutterRing * 2));
        return;
    }
    for (int i = 0; i < int(m_thumbnails.size()); ++i) {
        const QRectF cell = cellRect(i);
        const QImage &image = m_thumbnails[i];
        // A null picture leaves its cell blank but still tappable, so later indexes don't shift.
        if (image.isNull())
            continue;
        // Aspect fill: the centre square of the picture.
        const int side = std::min(image.width(), image.height());
        // A 400 x 300 picture gives side 300 and a source starting at (50, 0).
        const QRect source((image.width() - side) / 2, (image.height() - side) / 2, side, side);
        painter.drawImage(cell, image, source);
    }
}

} // namespace ui
