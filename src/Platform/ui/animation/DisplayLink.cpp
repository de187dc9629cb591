/*
 * Calls a list of callbacks in turn from one repeating timer on the main run loop. Subscribing,
 * unsubscribing and the end of a frame each recheck whether the timer is still wanted. While a
 * frame runs, the list may grow but does not shrink.
 */
#include "DisplayLink.h"

#include <algorithm>

namespace ui
{

DisplayLink::Subscription &DisplayLink::Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        // Gives up the subscription held so far; overwriting its id would leave that callback
        // subscribed for good.
        reset();
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

void DisplayLink::Subscription::reset()
{
    if (m_id != 0) {
        DisplayLink::shared().unsubscribe(m_id);
        m_id = 0;
    }
}

DisplayLink &DisplayLink::shared()
{
    // Never destroyed, like the animations that leave it at exit.
    static DisplayLink *const link = new DisplayLink;
    return *link;
}

qreal DisplayLink::nowSec()
{
    return qreal(platform::RunLoop::main().nowMs()) / 1000.0;
}

DisplayLink::Subscription DisplayLink::subscribe(std::function<void(qreal)> callback)
{
    const uint64_t id = m_nextId++;
    m_clients.push_back({ id, std::move(callback) });
    updateTimer();
    return Subscription(id);
}

void DisplayLink::unsubscribe(uint64_t id)
{
    const auto it = std::find_if(
        m_clients.begin(), m_clients.end(), [id](const Client &c) { return c.id == id; });
    if (it == m_clients.end())
        return;
    // Erasing now would shift the clients under the loop in fire() and could destroy the callback
    // that is running.
    if (m_firing)
        it->id = 0; // swept after the frame
    else
        m_clients.erase(it);
    updateTimer();
}

int DisplayLink::subscriberCount() const
{
    return int(std::count_if(
        m_clients.begin(), m_clients.end(), [](const Client &c) { return c.id != 0; }));
}

void DisplayLink::fire()
{
    // A callback that calls fire() gets no nested frame.
    if (m_firing)
        return;
    m_firing = true;
    const qreal now = nowSec();
    // Clients that subscribe during the frame start at the next one.
    const size_t count = m_clients.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_clients[i].id != 0)
            m_clients[i].callback(now);
    }
    m_firing = false;
    std::erase_if(m_clients, [](const Client &c) { return c.id == 0; });
    updateTimer();
}

void DisplayLink::updateTimer()
{
    // Clients marked with id 0 no longer count, so the last one to leave stops the timer even in
    // mid-frame.
    const bool wanted = subscriberCount() > 0;
    if (wanted && !m_timer.active())
        m_timer = platform::RunLoop::main().every(kFrameIntervalMs, [this] { fire(); });
    else if (!wanted && m_timer.active())
        m_timer.cancel();
}

} // namespace ui
