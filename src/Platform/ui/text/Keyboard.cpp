/*
 * Slides one shared container of views in and out at the bottom of the screen for the client being
 * served. show() and reload() go through present(), which fills the container before measuring it,
 * while hide() and forget() lead to slideDown(). Both paths end in transition(), whose timer calls
 * step() until the slide is over. m_target holds the destination, not the drawn position, and
 * m_visible changes as soon as a slide starts. Observers get the will notices at the start and the
 * did notices at the end.
 */
#include "Keyboard.h"

#include "KeyboardClient.h"
#include "KeyboardView.h"
#include "Screen.h"
#include "Window.h"

#include <algorithm>

namespace ui
{

namespace
{

constexpr qint64 kFrameMs = 16;

qreal easeInOut(qreal t)
{
    // The two halves meet in the middle: 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives 0.875.
    return t < 0.5 ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
}

QRectF interpolate(const QRectF &from, const QRectF &to, qreal t)
{
    return QRectF(from.x() + (to.x() - from.x()) * t, from.y() + (to.y() - from.y()) * t,
        from.width() + (to.width() - from.width()) * t,
        from.height() + (to.height() - from.height()) * t);
}

} // namespace

Keyboard &Keyboard::shared()
{
    // Never destroyed: text inputs held by process-wide screens forget
    // themselves here at exit, after a function-local object would be gone.
    static Keyboard *const keyboard = new Keyboard;
    return *keyboard;
}

Keyboard::Keyboard()
    : m_container(std::make_shared<View>())
    , m_keys(std::make_shared<KeyboardView>())
{
    // The run loop must outlive the keyboard's timers at exit.
    platform::RunLoop::main();
    m_target = hiddenFrame(kHeight);
}

Subscription Keyboard::observe(std::function<void(const KeyboardNotification &)> observer)
{
    return m_observers.add(std::move(observer));
}

void Keyboard::show(KeyboardClient &client)
{
    // Drops a slide posted by the previous input's hide(), so the container passes to this client
    // without dipping.
    m_pendingHide.cancel();
    m_client = &client;
    present(client);
}

void Keyboard::hide(KeyboardClient &client)
{
    // An input that resigns after another took over changes nothing: after show(b), hide(a) stops
    // here.
    if (m_client != &client)
        return;
    m_client = nullptr;
    m_pendingHide = platform::RunLoop::main().post([this] {
        if (!m_client)
            slideDown();
    });
}

void Keyboard::reload(KeyboardClient &client)
{
    if (m_client == &client && m_visible)
        present(client);
}

void Keyboard::forget(const KeyboardClient &client)
{
    // If hide() already cleared the client, this returns and the slide posted there still runs; it
    // needs no client.
    if (m_client != &client)
        return;
    m_client = nullptr;
    m_pendingHide.cancel();
    slideDown();
}

void Keyboard::present(KeyboardClient &client)
{
    // Must come first: the height read below for the shown frame is the one set here.
    fillContainer(client);
    Window *window = client.keyboardWindow();
    if (!window)
        window = Window::keyWindow();
    if (window) {
        if (m_container->superview() != window)
            window->addSubview(m_container);
        else
            window->bringSubviewToFront(m_container.get());
    }
    // Only a keyboard at rest below the screen is placed anew, at its new height. One caught while
    // sliding down keeps its position and turns back from there.
    if (!m_visible && !isAnimating()) {
        m_target = hiddenFrame(m_container->frame().height());
        m_container->setFrame(m_target);
    }
    m_visible = true;
    const qreal height = m_container->bounds().height();
    transition(shownFrame(height), KeyboardNotification::Name::WillShow,
        KeyboardNotification::Name::DidShow);
}

void Keyboard::slideDown()
{
    if (!m_visible)
        return;
    m_visible = false;
    transition(hiddenFrame(m_target.height()), KeyboardNotification::Name::WillHide,
        KeyboardNotification::Name::DidHide);
}

// The container holds the accessory on top of the input view or the keys;
// its height is theirs together.
void Keyboard::fillContainer(KeyboardClient &client)
{
    const std::shared_ptr<View> accessory = client.inputAccessoryView();
    std::shared_ptr<View> panel = client.inputView();
    if (!panel) {
        m_keys->setTraits(client.keyboardType(), client.returnKeyType());
        panel = m_keys;
    }
    // Walks a copy, since removing a subview changes the container's own list. Views that stay in
    // use are left attached.
    for (const auto &subview : std::vector(m_container->subviews())) {
        if (subview != accessory && subview != panel)
            subview->removeFromSuperview();
    }
    const qreal width = Screen::main().size().width();
    const qreal accessoryHeight = accessory ? accessory->frame().height() : 0;
    // The drawn keys have a fixed height, while a custom input view keeps its own. A 44-point
    // accessory over the keys puts them at y = 44 and makes the container 260 high.
    const qreal panelHeight = panel == m_keys ? kHeight : panel->frame().height();
    if (accessory) {
        accessory->setFrame(QRectF(0, 0, width, accessoryHeight));
        m_container->addSubview(accessory);
    }
    panel->setFrame(QRectF(0, accessoryHeight, width, panelHeight));
    m_container->addSubview(panel);
    // Only the size changes here; the position is left for transition() to animate.
    const QRectF current = m_container->frame();
    m_container->setFrame(QRectF(current.x(), current.y(), width, accessoryHeight + panelHeight));
}

QRectF Keyboard::shownFrame(qreal height) const
{
    const QSizeF screen = Screen::main().size();
    return QRectF(0, screen.height() - height, screen.width(), height);
}

QRectF Keyboard::hiddenFrame(qreal height) const
{
    const QSizeF screen = Screen::main().size();
    return QRectF(0, screen.height(), screen.width(), height);
}

// Begins where the keyboard is drawn now, so that a change in the middle of
// a slide continues from there.
void Keyboard::transition(
    const QRectF &to, KeyboardNotification::Name will, KeyboardNotification::Name did)
{
    // At rest the last target is reported, because fillContainer() may already have resized the
    // container's frame.
    const QRectF begin = isAnimating() ? m_container->frame() : m_target;
    const QRectF drawnFrom = m_container->frame();
    m_target = to;
    // Starts with the final size, so only the position moves during the slide.
    m_from = QRectF(drawnFrom.topLeft(), to.size());
    m_begin = begin;
    m_didName = did;
    m_startMs = platform::RunLoop::main().nowMs();
    m_tick = platform::RunLoop::main().every(kFrameMs, [this] { step(); });
    // Sent after the target and timer are set, so an observer that asks for frame() already gets
    // the destination.
    post(will, begin, to);
    post(KeyboardNotification::Name::WillChangeFrame, begin, to);
}

void Keyboard::step()
{
    const qint64 elapsed = platform::RunLoop::main().nowMs() - m_startMs;
    // The cast keeps the fraction: 125 ms of 250 gives 0.5. The clamp stops a late tick from
    // carrying the container past its target.
    const qreal t = std::clamp(qreal(elapsed) / kAnimationMs, 0.0, 1.0);
    m_container->setFrame(interpolate(m_from, m_target, easeInOut(t)));
    if (t < 1)
        return;
    m_tick.cancel();
    // After a slide down the container leaves its window; its panels stay inside it until the next
    // fillContainer().
    if (!m_visible)
        m_container->removeFromSuperview();
    post(m_didName, m_begin, m_target);
    post(KeyboardNotification::Name::DidChangeFrame, m_begin, m_target);
}

void Keyboard::post(KeyboardNotification::Name name, const QRectF &begin, const QRectF &end) const
{
    KeyboardNotification note;
    note.name = name;
    note.beginFrame = begin;
    note.endFrame = end;
    // Dividing by 1000.0 rather than 1000 gives 0.25 seconds instead of zero.
    note.durationSec = kAnimationMs / 1000.0;
    m_observers.notify(note);
}

std::optional<QPointF> Keyboard::keyPoint(const QString &title) const
{
    const KeyboardView::Key *key = m_keys->keyTitled(title);
    // The keys have no window while a custom input view replaces them or the keyboard is down.
    if (!key || !m_keys->window())
        return std::nullopt;
    return m_keys->convertRectTo(key->rect, nullptr).center();
}

void Keyboard::reset()
{
    // Stopping the timer first means no later step() moves the container or sends a did notice;
    // reset() itself notifies nobody.
    m_tick.cancel();
    m_pendingHide.cancel();
    m_client = nullptr;
    m_visible = false;
    m_container->removeFromSuperview();
    for (const auto &subview : std::vector(m_container->subviews()))
        subview->removeFromSuperview();
    m_target = hiddenFrame(kHeight);
    m_container->setFrame(m_target);
}

} // namespace ui
