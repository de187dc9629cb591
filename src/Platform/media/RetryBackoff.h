#pragma once

#include <QtGlobal>

namespace media
{

// Delay before the next attempt after consecutive failures: the first retry at
// once, then growing to a cap, back to at once after a success (a picture or a
// connection). Keeps a dead server from being hammered in a tight loop.
class RetryBackoff
{
public:
    static constexpr qint64 kFirstDelayMs = 500;
    static constexpr qint64 kCapMs = 4000;

    // The delay for the failure being handled now, and counts it.
    qint64 nextDelayMs();
    void reset() { m_failures = 0; }
    int failures() const { return m_failures; }

private:
    int m_failures = 0;
};

} // namespace media
