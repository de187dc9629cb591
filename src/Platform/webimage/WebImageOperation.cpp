/*
 * Ends a load once: the flag goes up first, then its transfer stops.
 */
#include "WebImageOperation.h"

namespace ui
{

void WebImageOperation::cancel()
{
    if (m_cancelled || m_finished)
        return;
    m_cancelled = true;
    if (auto stop = std::exchange(m_stopTransfer, nullptr))
        stop();
}

} // namespace ui
