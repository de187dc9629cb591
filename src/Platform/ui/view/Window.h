#pragma once

#include "ObserverList.h"
#include "Screen.h"
#include "TouchDispatcher.h"
#include "View.h"

#include <functional>
#include <vector>

class QKeyEvent;
class QInputMethodEvent;
class QPainter;

namespace ui
{

class ViewController;

// The root of a view tree. It fills its screen by default, dispatches
// touches, forwards keys to the first responder and remembers whether
// anything in its tree changed since it was last drawn. Windows are listed
// in the order of their level (then creation); one of them is the key window.
class Window : public View
{
public:
    explicit Window(const QRectF &frame = Screen::main().bounds());
    ~Window() override;

    static std::vector<Window *> windows();
    static Window *keyWindow();
    void makeKeyAndVisible();
    bool isKeyWindow() const { return keyWindow() == this; }
    qreal windowLevel() const { return m_windowLevel; }
    void setWindowLevel(qreal level) { m_windowLevel = level; }

    // Fingers, in window points (the host and tests call these).
    void touchDown(int identifier, const QPointF &point) { m_touches.touchDown(identifier, point); }
    void touchMove(int identifier, const QPointF &point) { m_touches.touchMove(identifier, point); }
    void touchUp(int identifier, const QPointF &point) { m_touches.touchUp(identifier, point); }
    void touchCancel(int identifier) { m_touches.touchCancel(identifier); }
    void tap(const QPointF &point);
    TouchDispatcher &touchDispatcher() { return m_touches; }

    // Keys and input-method events go to the first responder in this window.
    Responder *firstResponder() const;
    bool sendKeyPress(QKeyEvent *event);
    bool sendKeyRelease(QKeyEvent *event);
    bool sendInputMethod(QInputMethodEvent *event);
    // A wheel scroll at a point (window points) goes to the view under it and
    // up its chain; false when nothing there scrolls that way.
    bool sendWheel(const QPointF &point, const QPointF &delta);
    // Where the wheel scroll being handed out is (window points): a view with
    // parts side by side (a picker's wheels) turns the part under it.
    QPointF wheelLocation() const { return m_wheelLocation; }
    // A key that no responder takes (Escape while nothing is being edited)
    // runs the newest command for it; ending the subscription removes it.
    [[nodiscard]] Subscription addKeyCommand(int key, std::function<void()> action);

    // Redraw bookkeeping: the callback runs once per change until render().
    bool needsRedraw() const { return m_needsRedraw; }
    void setNeedsRedraw();
    void setRedrawCallback(std::function<void()> callback) { m_redraw = std::move(callback); }
    // Lays out and draws the whole tree in window points.
    void render(QPainter &painter);

    // The screen that fills the window; replacing it takes the old one (and
    // whatever it presents) off and gives both their appearance calls.
    void setRootViewController(std::shared_ptr<ViewController> controller);
    ViewController *rootViewController() const { return m_rootViewController.get(); }

    Responder *nextResponder() const override { return nullptr; }
    Window *window() const override { return const_cast<Window *>(this); }

protected:
    Window *windowOfRoot() const override { return const_cast<Window *>(this); }

private:
    TouchDispatcher m_touches { *this };
    std::shared_ptr<ViewController> m_rootViewController;
    std::function<void()> m_redraw;
    struct KeyCommand {
        uint64_t id;
        int key;
        std::function<void()> action;
    };
    QPointF m_wheelLocation;
    std::shared_ptr<std::vector<KeyCommand>> m_keyCommands
        = std::make_shared<std::vector<KeyCommand>>();
    uint64_t m_nextKeyCommandId = 1;
    qreal m_windowLevel = 0;
    bool m_needsRedraw = true;
};

} // namespace ui
