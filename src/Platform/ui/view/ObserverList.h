/*
 * Keeps a list of callbacks whose registrations end with the Subscription objects handed out for
 * them. List, subscriptions and a running notify meet in one shared State: the list and notify own
 * it, subscriptions only watch it. So a callback may add or remove observers, or destroy the list
 * itself, while the list is being told.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ui
{

// Ends one observation when destroyed (move-only); keep it in the lifetime of
// the object the callback captures.
class Subscription
{
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel)
        : m_cancel(std::move(cancel))
    {
    }
    Subscription(Subscription &&other) noexcept
        : m_cancel(std::exchange(other.m_cancel, {}))
    {
    }
    Subscription &operator=(Subscription &&other) noexcept
    {
        if (this != &other) {
            // The observation held until now ends before the other's is taken over.
            cancel();
            m_cancel = std::exchange(other.m_cancel, {});
        }
        return *this;
    }
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription() { cancel(); }

    void cancel()
    {
        // Emptied before the call, so a second cancel, or one made from inside the callback, finds
        // nothing to do.
        if (auto cancel = std::exchange(m_cancel, {}))
            cancel();
    }

private:
    std::function<void()> m_cancel;
};

// Callbacks told in the order they were added. An observer removed while the
// list is being told is skipped; one added then is told from the next time.
template <class... Args> class ObserverList
{
public:
    using Callback = std::function<void(Args...)>;

    ObserverList() = default;
    ObserverList(const ObserverList &) = delete;
    ObserverList &operator=(const ObserverList &) = delete;
    // A notify still running holds the state itself and reads this flag after each callback.
    ~ObserverList() { m_state->alive = false; }

    [[nodiscard]] Subscription add(Callback callback)
    {
        const uint64_t id = m_state->nextId++;
        m_state->entries.push_back({ id, std::make_shared<Callback>(std::move(callback)) });
        // The weak reference lets a subscription outlive the list: its cancel then does nothing.
        return Subscription([weak = std::weak_ptr<State>(m_state), id] {
            if (auto state = weak.lock())
                std::erase_if(state->entries, [id](const Entry &e) { return e.id == id; });
        });
    }

    void notify(Args... args) const
    {
        // Telling a copy keeps the loop valid when a callback changes the entries, and its shared
        // pointers keep a callback alive that removes itself while running.
        const auto snapshot = m_state->entries;
        const auto state = m_state;
        for (const Entry &entry : snapshot) {
            const bool stillThere = std::any_of(state->entries.begin(), state->entries.end(),
                [&](const Entry &e) { return e.id == entry.id; });
            if (stillThere)
                (*entry.callback)(args...);
            // From here on the list itself may be gone, so the loop uses only its locals.
            if (!state->alive)
                return;
        }
    }

    bool isEmpty() const { return m_state->entries.empty(); }

private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<Callback> callback;
    };
    struct State {
        std::vector<Entry> entries;
        // Ids are not reused, so a stale subscription cannot remove a later observer.
        uint64_t nextId = 1;
        bool alive = true;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace ui
