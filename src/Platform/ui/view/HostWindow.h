#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace ui
{

class Window;

// Shows a ui::Window on the desktop: one mouse button is one finger, keys and
// input-method events go to the first responder, and the widget repaints only
// when the window's tree changed. The window's points are scaled to fill the
// widget (zoom is widget pixels per point); the widget can be resized and
// keeps the window's aspect.
class HostWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HostWindow(
        std::shared_ptr<Window> window, qreal zoom = 1.0, QWidget *parent = nullptr);
    ~HostWindow() override;

    Window &window() const { return *m_window; }
    qreal zoom() const;
    // Where the window's points land in the widget.
    QRectF contentRect() const;

    // The largest zoom at which a window of these points fits into the area.
    static qreal fittingZoom(const QSizeF &points, const QSizeF &area);
    // The largest zoom at which the widget fits into an area of a screen of
    // this device pixel ratio on the device too: the screen reports its
    // pixels divided by the ratio and rounded, maybe half a pixel more than
    // it has, and the widget's device pixels are its own size times the
    // ratio, rounded.
    static qreal fittingZoom(const QSizeF &points, const QSize &area, qreal ratio);
    // Sizes the widget to the largest zoom at which the whole window fits
    // into the available area of its screen (less the frame's margins).
    void fitToScreen(const QSize &frameMargins = QSize(0, 0));
    // The size at zoom, in whole widget pixels (each side rounded down).
    QSize sizeAtZoom(qreal zoom) const;
    static QSize sizeAtZoom(const QSizeF &points, qreal zoom);
    // Where a widget dragged from `before` to `now` settles: the points' shape
    // at the zoom of the side dragged further, no larger than the available
    // area (less the frame's margins) and moved inside it; the edges opposite
    // the dragged ones stay put where they can.
    static QRect settledGeometry(const QRect &before, const QRect &now, const QSizeF &points,
        const QRect &available, const QMargins &frameMargins = {}, qreal ratio = 1.0);

    // What a wheel event asks of the content, in points: a touchpad's pixels at
    // the zoom, or the mouse wheel's notches (120 each) at the desktop's lines
    // per notch. Positive moves the content on towards its end; Shift turns a
    // vertical wheel sideways.
    static QPointF wheelDelta(const QPoint &pixelDelta, const QPoint &angleDelta, qreal zoom,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Runs the callback once the first host window has drawn its first frame;
    // at once when no host window exists or one has drawn already.
    static void afterFirstFrame(std::function<void()> callback);
    // In work that waited for the first frame: seconds since that frame
    // began drawing (an animation timed from what a person first saw); 0
    // anywhere else, such as work that comes long after it.
    static qreal sinceFirstFrameSec();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // Tab belongs to the window's inputs, not to widget focus.
    bool focusNextPrevChild(bool) override { return false; }

private:
    QPointF toPoints(const QPointF &widgetPos) const;
    void keepAspect();

    std::shared_ptr<Window> m_window;
    QRect m_lastGeometry;
    bool m_fingerDown = false;
    bool m_fixingAspect = false;
};

} // namespace ui
