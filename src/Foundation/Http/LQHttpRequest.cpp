/*
 * Empties the task and callback members before calling them, so a re-entrant cancel finds nothing.
 */
#include "LQHttpRequest.h"

#include "LQHttpTask.h"

void LQHttpRequest::cancel()
{
    m_cancelled = true;
    m_retry.cancel();
    if (auto task = std::exchange(m_task, nullptr))
        task->cancel();
    if (auto onCancel = std::exchange(m_onCancel, nullptr))
        onCancel();
}
