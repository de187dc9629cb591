#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace media
{

// A small bounded queue between two threads. When full, push drops the oldest
// item (a live picture or sound chunk is worth less than the next one), and
// counts what it dropped.
template <typename T> class FrameQueue
{
public:
    explicit FrameQueue(size_t capacity)
        : m_capacity(capacity)
    {
    }

    void push(T item)
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_items.size() >= m_capacity) {
                m_items.pop_front();
                ++m_dropped;
            }
            m_items.push_back(std::move(item));
        }
        m_ready.notify_one();
    }

    std::optional<T> tryPop()
    {
        std::lock_guard lock(m_mutex);
        if (m_items.empty())
            return std::nullopt;
        T item = std::move(m_items.front());
        m_items.pop_front();
        return item;
    }

    // The newest item; older ones are dropped.
    std::optional<T> popLatest()
    {
        std::lock_guard lock(m_mutex);
        if (m_items.empty())
            return std::nullopt;
        T item = std::move(m_items.back());
        m_dropped += m_items.size() - 1;
        m_items.clear();
        return item;
    }

    // Waits up to timeoutMs; wake() ends every wait early.
    std::optional<T> waitPop(int timeoutMs)
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait_for(lock, std::chrono::milliseconds(timeoutMs),
            [&] { return !m_items.empty() || m_woken; });
        m_woken = false;
        if (m_items.empty())
            return std::nullopt;
        T item = std::move(m_items.front());
        m_items.pop_front();
        return item;
    }

    void wake()
    {
        {
            std::lock_guard lock(m_mutex);
            m_woken = true;
        }
        m_ready.notify_all();
    }

    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_items.clear();
    }

    size_t size() const
    {
        std::lock_guard lock(m_mutex);
        return m_items.size();
    }

    size_t dropped() const
    {
        std::lock_guard lock(m_mutex);
        return m_dropped;
    }

private:
    const size_t m_capacity;
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<T> m_items;
    size_t m_dropped = 0;
    bool m_woken = false;
};

} // namespace media
