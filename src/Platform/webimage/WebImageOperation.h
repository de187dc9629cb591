#pragma once

#include <functional>

namespace ui
{

// One load of the image manager. Cancelling it means its completion never
// runs; the transfer stops when no other load waits for the same address.
class WebImageOperation
{
public:
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    bool isFinished() const { return m_finished; }

private:
    friend class WebImageManager;
    bool m_cancelled = false;
    bool m_finished = false;
    std::function<void()> m_stopTransfer;
};

} // namespace ui
