#pragma once

#include "RunLoop.h"

#include <QtGlobal>

#include <cstdint>
#include <deque>
#include <functional>

namespace ui
{

// The one frame clock of the kit: about 60 frames a second on the main run
// loop, running only while someone is subscribed (nothing animates, nothing
// ticks). Subscribers are told in the order they subscribed.
class DisplayLink
{
public:
    static constexpr qint64 kFrameIntervalMs = 16;

    // Unsubscribes when destroyed or reset; move-only.
    class Subscription
    {
    public:
        Subscription() = default;
        Subscription(Subscription &&other) noexcept
            : m_id(other.m_id)
        {
            other.m_id = 0;
        }
        Subscription &operator=(Subscription &&other) noexcept;
        Subscription(const Subscription &) = delete;
        Subscription &operator=(const Subscription &) = delete;
        ~Subscription() { reset(); }
        void reset();
        explicit operator bool() const { return m_id != 0; }

    private:
        friend class DisplayLink;
        explicit Subscription(uint64_t id)
            : m_id(id)
        {
        }
        uint64_t m_id = 0;
    };

    static DisplayLink &shared();

    // The callback gets the frame's time in seconds on the run loop's clock.
    [[nodiscard]] Subscription subscribe(std::function<void(qreal nowSec)> callback);
    // Runs one frame now (tests and off-screen renders read the result).
    void fire();
    bool isRunning() const { return m_timer.active(); }
    int subscriberCount() const;
    static qreal nowSec();

private:
    DisplayLink() = default;
    void unsubscribe(uint64_t id);
    void updateTimer();

    struct Client {
        uint64_t id = 0;
        std::function<void(qreal)> callback;
    };
    std::deque<Client> m_clients; // stable while a frame adds clients
    uint64_t m_nextId = 1;
    bool m_firing = false;
    platform::TimerHandle m_timer;
};

} // namespace ui
