#pragma once

#include <functional>

namespace platform
{

// The shared reachability monitor. Status values: -1 not yet determined,
// 0 not reachable, 1 reachable over a cellular network, 2 reachable over Wi-Fi.
// Status comes from the interfaces that are up and running: a cellular link
// alone is WWAN, any other (loopback included: the stand-in service runs on
// loopback) counts as Wi-Fi. The handler hears of changes the kernel reports.
class Reachability
{
public:
    enum Status { Unknown = -1, NotReachable = 0, ViaWWAN = 1, ViaWiFi = 2 };
    using Handler = std::function<void(int status)>;

    // Starts monitoring (once) and makes handler the one change handler.
    static void monitor(Handler handler);
    // -1 until monitor() has been called.
    static int status();

    // Tests: forget the monitor, or pretend a status change.
    static void resetForTests();
    static void simulateStatusForTests(int status);
};

} // namespace platform
