/*
 * Keeps a process-wide list of windows and one key window, and routes input and drawing for a
 * single window's tree. Keys go to the first responder and then to the window's own commands, and
 * wheel scrolls go to the view found by hit testing. Redraw requests collapse into one callback
 * until render() lays the tree out, draws it and clears the flag. Replacing the root controller
 * takes the old screens off before the new one is put in.
 */
#include "Window.h"

#include "ViewController.h"
#include "ViewRenderer.h"

#include <QKeyEvent>

#include <algorithm>

namespace ui
{

namespace
{
// A function-local static is made on first use, so a window constructed during static
// initialization still finds the list.
std::vector<Window *> &allWindows()
{
    static std::vector<Window *> list;
    return list;
}
Window *g_keyWindow = nullptr;
} // namespace

Window::Window(const QRectF &frame)
    : View(frame)
{
    allWindows().push_back(this);
}

Window::~Window()
{
    std::erase(allWindows(), this);
    if (g_keyWindow == this)
        g_keyWindow = nullptr;
}

std::vector<Window *> Window::windows()
{
    auto list = allWindows();
    // The sort works on a copy and is stable: windows made with levels 0, 1, 0 come out as first,
    // third, second.
    std::stable_sort(list.begin(), list.end(),
        [](const Window *a, const Window *b) { return a->m_windowLevel < b->m_windowLevel; });
    return list;
}

Window *Window::keyWindow()
{
    return g_keyWindow;
}

void Window::makeKeyAndVisible()
{
    g_keyWindow = this;
    setHidden(false);
    setNeedsRedraw();
}

void Window::tap(const QPointF &point)
{
    constexpr int kTapFinger = 1000;
    touchDown(kTapFinger, point);
    touchUp(kTapFinger, point);
}

bool Window::sendWheel(const QPointF &point, const QPointF &delta)
{
    // Stored before the scroll is handed out, because a view may read wheelLocation() from within
    // scrollWheel().
    m_wheelLocation = point;
    View *hit = hitTest(point, nullptr);
    return hit && hit->scrollWheel(delta);
}

Responder *Window::firstResponder() const
{
    Responder *responder = Responder::firstResponder();
    // A view in another window does not count, but a responder that is no View is returned
    // whichever window asks.
    const auto *view = dynamic_cast<const View *>(responder);
    if (view && view->window() != this)
        return nullptr;
    return responder;
}

bool Window::sendKeyPress(QKeyEvent *event)
{
    if (Responder *responder = firstResponder()) {
        // Accepted beforehand, so a responder has to ignore the event explicitly to pass the key
        // on to the commands.
        event->accept();
        responder->keyPressEvent(event);
        if (event->isAccepted())
            return true;
    }
    // Iterates over a copy, since an action may add a command or end a subscription and so change
    // the list.
    const auto commands = *m_keyCommands;
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
        if (it->key == event->key()) {
            it->action();
            event->accept();
            return true;
        }
    }
    return false;
}

Subscription Window::addKeyCommand(int key, std::function<void()> action)
{
    const uint64_t id = m_nextKeyCommandId++;
    m_keyCommands->push_back({ id, key, std::move(action) });
    // The weak pointer lets a subscription outlive its window; ending it then does nothing.
    return Subscription([weak = std::weak_ptr(m_keyCommands), id] {
        if (auto commands = weak.lock())
            std::erase_if(*commands, [id](const KeyCommand &c) { return c.id == id; });
    });
}

bool Window::sendKeyRelease(QKeyEvent *event)
{
    Responder *responder = firstResponder();
    if (!responder)
        return false;
    event->accept();
    responder->keyReleaseEvent(event);
    return event->isAccepted();
}

bool Window::sendInputMethod(QInputMethodEvent *event)
{
    Responder *responder = firstResponder();
    if (!responder)
        return false;
    responder->inputMethodEvent(event);
    return true;
}

void Window::setNeedsRedraw()
{
    if (m_needsRedraw)
        return;
    m_needsRedraw = true;
    if (m_redraw)
        m_redraw();
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    if (controller == m_rootViewController)
        return;
    // The member is emptied first, so rootViewController() answers null while the old screen goes.
    if (auto old = std::exchange(m_rootViewController, nullptr)) {
        old->beginAppearanceTransition(false, false);
        for (ViewController *shown = old.get(); shown; shown = shown->presentedViewController()) {
            if (View *view = shown->viewIfLoaded())
                view->removeFromSuperview();
        }
        old->endAppearanceTransition();
    }
    m_rootViewController = std::move(controller);
    if (!m_rootViewController)
        return;
    View::Ptr view = m_rootViewController->view();
    view->setFrame(bounds());
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // Index 0 puts the screen behind subviews the window already has.
    insertSubview(view, 0);
    m_rootViewController->beginAppearanceTransition(true, false);
    m_rootViewController->endAppearanceTransition();
}

void Window::render(QPainter &painter)
{
    // Layout comes first because it may move what is drawn; the flag is cleared last, so requests
    // made meanwhile do not stay pending.
    layoutIfNeeded();
    ViewRenderer::render(painter, *this);
    m_needsRedraw = false;
}

} // namespace ui
