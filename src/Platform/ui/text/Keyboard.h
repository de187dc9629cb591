#pragma once

#include "KeyboardNotification.h"
#include "ObserverList.h"

#include "RunLoop.h"

#include <QPointF>

#include <memory>
#include <optional>

namespace ui
{

class KeyboardClient;
class KeyboardView;
class View;

// The on-screen keyboard's stand-in. A desktop has no soft keyboard, but
// screens move their inputs above it, so when an input becomes first
// responder a keyboard area (the drawn keys, or the input's own input view)
// slides up at the bottom of its window and the keyboard notifications go
// out; resigning slides it down. Typing comes from the hardware keyboard,
// input methods, and taps on the drawn keys (sent as hardware key presses).
class Keyboard
{
public:
    static constexpr qreal kHeight = 216;
    static constexpr qint64 kAnimationMs = 250;

    static Keyboard &shared();

    [[nodiscard]] Subscription observe(std::function<void(const KeyboardNotification &)> observer);

    // Inputs call these as they gain and lose first responder. A hide waits
    // one turn of the run loop, so that moving from one input to the next
    // keeps the keyboard up.
    void show(KeyboardClient &client);
    void hide(KeyboardClient &client);
    // The client's input view or accessory changed: swap the panels.
    void reload(KeyboardClient &client);
    // A client going away while it is served.
    void forget(const KeyboardClient &client);

    KeyboardClient *client() const { return m_client; }
    // Up or going up.
    bool isVisible() const { return m_visible; }
    // Where the keyboard is (or is going), in screen points.
    QRectF frame() const { return m_target; }
    qreal height() const { return m_target.height(); }
    // The area in the window (the keys or the input view, with the accessory
    // on top); nullptr while nothing was shown yet.
    View *containerView() const { return m_container.get(); }
    bool isAnimating() const { return m_tick.active(); }
    // The drawn keys, and where the key with this title is in window points
    // (for the tour and tests, which tap it like a finger).
    KeyboardView *keysView() const { return m_keys.get(); }
    std::optional<QPointF> keyPoint(const QString &title) const;

    // Jumps the keyboard down and drops every client (tests, sign-out).
    void reset();

private:
    Keyboard();
    void present(KeyboardClient &client);
    void slideDown();
    void fillContainer(KeyboardClient &client);
    QRectF shownFrame(qreal height) const;
    QRectF hiddenFrame(qreal height) const;
    void transition(
        const QRectF &to, KeyboardNotification::Name will, KeyboardNotification::Name did);
    void step();
    void post(KeyboardNotification::Name name, const QRectF &begin, const QRectF &end) const;

    ObserverList<const KeyboardNotification &> m_observers;
    std::shared_ptr<View> m_container;
    std::shared_ptr<KeyboardView> m_keys;
    KeyboardClient *m_client = nullptr;
    bool m_visible = false;
    QRectF m_target;
    QRectF m_from;
    QRectF m_begin;
    qint64 m_startMs = 0;
    KeyboardNotification::Name m_didName = KeyboardNotification::Name::DidHide;
    platform::TimerHandle m_tick;
    platform::TimerHandle m_pendingHide;
};

} // namespace ui
