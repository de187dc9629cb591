#pragma once

#include <functional>

namespace platform
{

// The shared reachability monitor. Status values: -1 not yet determined,
// 0 not reachable, 1 reachable over a cellular network, 2 reachable over Wi-Fi.
// Where the machine has no network-information backend, any usable interface
// (loopback included) counts as Wi-Fi: the stand-in service runs on loopback.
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
