#pragma once

#include "LQHttpTypes.h"
#include "RunLoop.h"

// One request of the facade across its attempts. Its owner may cancel it (a
// screen that goes away): then neither the transfer, nor a scheduled retry,
// nor any callback runs afterwards. Dropping the handle does not cancel.
class LQHttpRequest
{
public:
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    // The transport task of the current attempt (none while waiting to retry).
    LQHttpTaskPtr currentTask() const { return m_task; }

private:
    friend class LQHttpHelper;
    friend class LQHttpDownloader;
    LQHttpTaskPtr m_task;
    platform::TimerHandle m_retry;
    std::function<void()> m_onCancel;
    bool m_cancelled = false;
};

using LQHttpRequestPtr = std::shared_ptr<LQHttpRequest>;
