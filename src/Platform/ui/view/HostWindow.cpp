#include "HostWindow.h"

#include "DisplayLink.h"
#include "MappedPixels.h"
#include "Window.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <QThreadPool>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <utility>
#include <vector>

namespace ui
{

namespace
{
constexpr int kMouseFinger = 0;
constexpr qreal kMinimumZoom = 0.5;
// A drag of the frame settles before the widget snaps back to the aspect.
constexpr int kAspectSettleMs = 150;
// One notch of a mouse wheel, and the height of one line it scrolls.
constexpr qreal kWheelNotch = 120;
constexpr qreal kWheelLinePt = 20;

// The pool's work on the first frame's backing store's pages: queued, then
// running, unless the window called it off before the pool started it.
struct BackingPages {
    enum Stage { Queued, Running, CalledOff };
    std::atomic<int> stage { Queued };
    std::promise<void> finished;
    std::shared_future<void> done;
};

struct FirstFrame {
    int hosts = 0;
    bool drawn = false;
    // Media time the first frame began drawing at; below zero until then.
    qreal drawnSec = -1;
    // Set while the work that waited for the first frame runs.
    bool runningWaiting = false;
    // The first frame's backing store's pages coming in on the pool.
    std::shared_ptr<BackingPages> backingPages;
    std::vector<std::function<void()>> waiting;
};
FirstFrame &firstFrame()
{
    static FirstFrame state;
    return state;
}

void markFirstFrame()
{
    FirstFrame &state = firstFrame();
    if (state.drawn)
        return;
    state.drawn = true;
    state.runningWaiting = true;
    for (auto &callback : std::exchange(state.waiting, {}))
        callback();
    state.runningWaiting = false;
}

// Makes the pages of a backing store's picture present, and reads each once
// (makePagesPresent), before a frame first draws on them: on a virtual
// machine those faults are most of a first frame's time. The picture stays
// while this runs: the window waits for it before it draws, resizes or goes,
// or, where the pool has not started it by then, calls it off (see
// waitForBackingPages).
std::shared_ptr<BackingPages> faultInOnPool(const QImage &picture)
{
    auto *start = const_cast<uchar *>(picture.constBits());
    const auto bytes = size_t(picture.sizeInBytes());
    auto pages = std::make_shared<BackingPages>();
    pages->done = pages->finished.get_future().share();
    QThreadPool::globalInstance()->start([start, bytes, pages] {
        int queued = BackingPages::Queued;
        if (pages->stage.compare_exchange_strong(queued, BackingPages::Running))
            makePagesPresent(start, bytes, FirstTouch::Read);
        pages->finished.set_value();
    });
    return pages;
}

void waitForBackingPages()
{
    std::shared_ptr<BackingPages> pages = std::exchange(firstFrame().backingPages, {});
    int queued = BackingPages::Queued;
    if (pages && !pages->stage.compare_exchange_strong(queued, BackingPages::CalledOff))
        pages->done.wait();
}
} // namespace

HostWindow::HostWindow(std::shared_ptr<Window> window, qreal zoom, QWidget *parent)
    : QWidget(parent)
    , m_window(std::move(window))
{
    ++firstFrame().hosts;
    resize(sizeAtZoom(zoom > 0 ? zoom : 1.0));
    setMinimumSize(sizeAtZoom(kMinimumZoom));
    m_lastGeometry = geometry();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    m_window->setRedrawCallback([this] { update(); });
}

HostWindow::~HostWindow()
{
    waitForBackingPages();
    m_window->setRedrawCallback({});
    FirstFrame &state = firstFrame();
    if (--state.hosts == 0) {
        markFirstFrame();
        // A host made after every one has gone waits for its own first frame.
        state.drawn = false;
        state.drawnSec = -1;
    }
}

void HostWindow::afterFirstFrame(std::function<void()> callback)
{
    FirstFrame &state = firstFrame();
    if (state.drawn || state.hosts == 0)
        callback();
    else
        state.waiting.push_back(std::move(callback));
}

qreal HostWindow::sinceFirstFrameSec()
{
    const FirstFrame &state = firstFrame();
    if (!state.runningWaiting || state.drawnSec < 0)
        return 0;
    return std::max<qreal>(0, DisplayLink::nowSec() - state.drawnSec);
}

qreal HostWindow::fittingZoom(const QSizeF &points, const QSizeF &area)
{
    if (points.isEmpty())
        return 1.0;
    return std::min(area.width() / points.width(), area.height() / points.height());
}

qreal HostWindow::fittingZoom(const QSizeF &points, const QSize &area, qreal ratio)
{
    if (ratio <= 0)
        return fittingZoom(points, QSizeF(area));
    // The fewest device pixels that round to the reported side.
    const auto devicePixels = [ratio](int side) { return std::ceil((side - 0.5) * ratio - 1e-9); };
    const QSizeF device(devicePixels(area.width()), devicePixels(area.height()));
    // Sides rounded down at this zoom stay within the device's whole pixels
    // once multiplied by the ratio again.
    return fittingZoom(points, device) / ratio;
}

QSize HostWindow::sizeAtZoom(const QSizeF &points, qreal zoom)
{
    return QSize(int(std::floor(points.width() * zoom)), int(std::floor(points.height() * zoom)));
}

QSize HostWindow::sizeAtZoom(qreal zoom) const
{
    return sizeAtZoom(m_window->bounds().size(), zoom);
}

void HostWindow::fitToScreen(const QSize &frameMargins)
{
    QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown)
        return;
    const QSize area = shown->availableGeometry().size() - frameMargins;
    const qreal zoom = std::max(
        kMinimumZoom, fittingZoom(m_window->bounds().size(), area, shown->devicePixelRatio()));
    m_fixingAspect = true;
    resize(sizeAtZoom(zoom));
    m_lastGeometry = geometry();
    m_fixingAspect = false;
}

qreal HostWindow::zoom() const
{
    return contentRect().width() / m_window->bounds().width();
}

// The window's points fill the widget at one zoom, centred. Where the widget
// has the shape but for rounding, the content stretches over the difference
// so no edge is left unpainted: each side of the widget is rounded down to
// whole pixels, which leaves the other side short by up to the shape's ratio
// of a pixel, that many device pixels times the device ratio, and one more
// where the device rounds a part pixel.
QRectF HostWindow::contentRect() const
{
    const QSizeF points = m_window->bounds().size();
    const qreal ratio = devicePixelRatioF();
    const QSizeF device(std::ceil(width() * ratio), std::ceil(height() * ratio));
    const qreal zoom = fittingZoom(points, device);
    const qreal rounding
        = ratio * std::max(points.width() / points.height(), points.height() / points.width()) + 1;
    QSizeF drawn = points * zoom;
    if (device.width() - drawn.width() <= rounding)
        drawn.setWidth(device.width());
    if (device.height() - drawn.height() <= rounding)
        drawn.setHeight(device.height());
    const QPointF origin(
        (device.width() - drawn.width()) / 2, (device.height() - drawn.height()) / 2);
    return QRectF(origin / ratio, drawn / ratio);
}

QPointF HostWindow::toPoints(const QPointF &widgetPos) const
{
    const QRectF content = contentRect();
    const QSizeF points = m_window->bounds().size();
    return QPointF((widgetPos.x() - content.x()) * points.width() / content.width(),
        (widgetPos.y() - content.y()) * points.height() / content.height());
}

void HostWindow::paintEvent(QPaintEvent *)
{
    waitForBackingPages();
    if (firstFrame().drawnSec < 0)
        firstFrame().drawnSec = DisplayLink::nowSec();
    QPainter painter(this);
    const QRectF content = contentRect();
    if (content.size() != QSizeF(size()))
        painter.fillRect(rect(), Qt::black);
    painter.translate(content.topLeft());
    const QSizeF points = m_window->bounds().size();
    painter.scale(content.width() / points.width(), content.height() / points.height());
    m_window->render(painter);
    painter.end();
    if (!firstFrame().drawn)
        QTimer::singleShot(0, this, [] { markFirstFrame(); });
}

void HostWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (firstFrame().drawn || !isWindow())
        return;
    // The backing store the first frame draws into, made now (as that
    // frame would make it) so that its pages come in while the window maps.
    QBackingStore *store = backingStore();
    if (!store)
        return;
    store->resize(size());
    QPaintDevice *device = store->paintDevice();
    if (device && device->devType() == QInternal::Image)
        firstFrame().backingPages = faultInOnPool(*static_cast<const QImage *>(device));
}

void HostWindow::resizeEvent(QResizeEvent *event)
{
    waitForBackingPages();
    QWidget::resizeEvent(event);
    update();
    if (!m_fixingAspect)
        QTimer::singleShot(kAspectSettleMs, this, [this] { keepAspect(); });
}

QRect HostWindow::settledGeometry(const QRect &before, const QRect &now, const QSizeF &points,
    const QRect &available, const QMargins &frameMargins, qreal ratio)
{
    if (points.isEmpty() || before.isEmpty())
        return now;
    const QRect area = available.marginsRemoved(frameMargins);
    const qreal widthChange = std::abs(now.width() - before.width()) / qreal(before.width());
    const qreal heightChange = std::abs(now.height() - before.height()) / qreal(before.height());
    qreal zoom = widthChange >= heightChange ? now.width() / points.width()
                                             : now.height() / points.height();
    if (!area.isEmpty())
        zoom = std::min(zoom, fittingZoom(points, area.size(), ratio));
    zoom = std::max(kMinimumZoom, zoom);
    const QSize size = sizeAtZoom(points, zoom);
    // A dragged left or top edge keeps the right or bottom one where it was
    // (after a plain move both differ: the left and top stay).
    const bool leftDragged = now.left() != before.left() && now.right() == before.right();
    const bool topDragged = now.top() != before.top() && now.bottom() == before.bottom();
    const int x = leftDragged ? now.right() + 1 - size.width() : now.left();
    const int y = topDragged ? now.bottom() + 1 - size.height() : now.top();
    QRect settled(QPoint(x, y), size);
    if (!area.isEmpty()) {
        settled.moveLeft(
            std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        settled.moveTop(
            std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    }
    return settled;
}

void HostWindow::keepAspect()
{
    const QRect now = geometry();
    if (now == m_lastGeometry)
        return;
    QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect frame = frameGeometry();
    const QMargins margins(now.left() - frame.left(), now.top() - frame.top(),
        frame.right() - now.right(), frame.bottom() - now.bottom());
    const QRect settled = settledGeometry(m_lastGeometry, now, m_window->bounds().size(),
        shown ? shown->availableGeometry() : QRect(), margins, devicePixelRatioF());
    m_fixingAspect = true;
    setGeometry(settled);
    m_fixingAspect = false;
    m_lastGeometry = geometry();
}

void HostWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_fingerDown)
        return;
    m_fingerDown = true;
    m_window->touchDown(kMouseFinger, toPoints(event->position()));
}

void HostWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_fingerDown)
        m_window->touchMove(kMouseFinger, toPoints(event->position()));
}

void HostWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_fingerDown)
        return;
    m_fingerDown = false;
    m_window->touchUp(kMouseFinger, toPoints(event->position()));
}

QPointF HostWindow::wheelDelta(
    const QPoint &pixelDelta, const QPoint &angleDelta, qreal zoom, Qt::KeyboardModifiers modifiers)
{
    QPointF delta;
    if (!pixelDelta.isNull() && zoom > 0) {
        delta = -QPointF(pixelDelta) / zoom;
    } else {
        const int lines = QGuiApplication::styleHints()->wheelScrollLines();
        delta = -QPointF(angleDelta) / kWheelNotch * lines * kWheelLinePt;
    }
    if (modifiers.testFlag(Qt::ShiftModifier) && delta.x() == 0)
        delta = QPointF(delta.y(), 0);
    return delta;
}

void HostWindow::wheelEvent(QWheelEvent *event)
{
    const QPointF delta
        = wheelDelta(event->pixelDelta(), event->angleDelta(), zoom(), event->modifiers());
    if (!delta.isNull() && m_window->sendWheel(toPoints(event->position()), delta))
        event->accept();
    else
        event->ignore();
}

void HostWindow::keyPressEvent(QKeyEvent *event)
{
    if (!m_window->sendKeyPress(event))
        QWidget::keyPressEvent(event);
}

void HostWindow::keyReleaseEvent(QKeyEvent *event)
{
    if (!m_window->sendKeyRelease(event))
        QWidget::keyReleaseEvent(event);
}

void HostWindow::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_window->sendInputMethod(event))
        event->accept();
    else
        QWidget::inputMethodEvent(event);
}

QVariant HostWindow::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (Responder *responder = m_window->firstResponder()) {
        const QVariant answer = responder->inputMethodQuery(query);
        // Rects come in window points; the input method wants widget pixels.
        if (answer.typeId() == QMetaType::QRectF) {
            const QRectF rect = answer.toRectF();
            const QPointF topLeft = contentRect().topLeft() + rect.topLeft() * zoom();
            return QRectF(topLeft, rect.size() * zoom());
        }
        return answer;
    }
    return QWidget::inputMethodQuery(query);
}

} // namespace ui
