#pragma once

#include <QWidget>

#include <memory>

namespace ui {

class Window;

// Shows a ui::Window on the desktop: one mouse button is one finger, keys and
// input-method events go to the first responder, and the widget repaints only
// when the window's tree changed. zoom maps points to widget pixels.
class HostWindow : public QWidget {
    Q_OBJECT
public:
    explicit HostWindow(std::shared_ptr<Window> window, qreal zoom = 1.0,
                        QWidget *parent = nullptr);
    ~HostWindow() override;

    Window &window() const { return *m_window; }
    qreal zoom() const { return m_zoom; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    QPointF toPoints(const QPointF &widgetPos) const { return widgetPos / m_zoom; }

    std::shared_ptr<Window> m_window;
    qreal m_zoom = 1.0;
    bool m_fingerDown = false;
};

} // namespace ui
