#include "HostWindow.h"

#include "Window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace {
constexpr int kMouseFinger = 0;
}

HostWindow::HostWindow(std::shared_ptr<Window> window, qreal zoom, QWidget *parent)
    : QWidget(parent)
    , m_window(std::move(window))
    , m_zoom(zoom > 0 ? zoom : 1.0)
{
    setFixedSize((m_window->bounds().size() * m_zoom).toSize());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    m_window->setRedrawCallback([this] { update(); });
}

HostWindow::~HostWindow()
{
    m_window->setRedrawCallback({});
}

void HostWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.scale(m_zoom, m_zoom);
    m_window->render(painter);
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
        if (answer.typeId() == QMetaType::QRectF)
            return QRectF(answer.toRectF().topLeft() * m_zoom, answer.toRectF().size() * m_zoom);
        return answer;
    }
    return QWidget::inputMethodQuery(query);
}

} // namespace ui
