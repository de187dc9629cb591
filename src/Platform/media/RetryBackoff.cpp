/*
 * Counts failures and maps the count to a delay: 0, 500, 1000, 2000, then 4000 ms.
 */
#include "RetryBackoff.h"

#include <algorithm>

namespace media
{

qint64 RetryBackoff::nextDelayMs()
{
    const int n = m_failures++;
    if (n == 0)
        return 0;
    qint64 delay = kFirstDelayMs;
    for (int i = 1; i < n && delay < kCapMs; ++i)
        delay *= 2;
    return std::min(delay, kCapMs);
}

} // namespace media
