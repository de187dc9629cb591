/*
 * Works out how the machine is connected and tells one handler when that changes. monitor()
 * installs the handler and opens a kernel routing socket; a message there makes
 * reportReachability() compute the status afresh and compare it with the last one reported. The
 * state lives in one ReachabilityMonitor without a lock. A QCoreApplication must exist at the
 * first monitor() call, since it owns the socket's notifier.
 */
#include "Reachability.h"

#include <QCoreApplication>
#include <QNetworkInterface>
#include <QSocketNotifier>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform
{

namespace
{

struct ReachabilityMonitor {
    bool started = false;
    // Unknown means that nothing is simulated and the real interfaces decide.
    int simulated = Reachability::Unknown;
    int lastReported = Reachability::Unknown;
    Reachability::Handler handler;
};

ReachabilityMonitor &reachabilityState()
{
    static ReachabilityMonitor m;
    return m;
}

// Cellular links: point-to-point modems and the kernel's wwan devices.
bool isMobileLink(const QNetworkInterface &iface)
{
    return iface.type() == QNetworkInterface::Ppp || iface.type() == QNetworkInterface::Phonet
        || iface.name().startsWith(QLatin1String("wwan"));
}

// With loopback and wwan0 running, mobile is true and otherThanMobile false, which gives ViaWWAN;
// add a running wlan0 and the result is ViaWiFi.
int reachabilityOfInterfaces()
{
    bool usable = false;
    bool mobile = false;
    bool otherThanMobile = false;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp)
            || !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        usable = true;
        if (isMobileLink(iface))
            mobile = true;
        else if (!flags.testFlag(QNetworkInterface::IsLoopBack))
            otherThanMobile = true;
    }
    if (!usable)
        return Reachability::NotReachable;
    // Loopback alone still reaches a local service.
    return mobile && !otherThanMobile ? Reachability::ViaWWAN : Reachability::ViaWiFi;
}

// One change in the network can bring several kernel messages; comparing with lastReported lets
// the handler hear only of a different status.
void reportReachability()
{
    ReachabilityMonitor &m = reachabilityState();
    const int status = Reachability::status();
    if (status == m.lastReported)
        return;
    m.lastReported = status;
    if (m.handler)
        m.handler(status);
}

// The kernel tells of link and address changes on a routing socket: no
// service bus connection or thread of its own is needed to follow them.
void watchLinkChanges()
{
    if (!QCoreApplication::instance())
        return;
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd < 0)
        return;
    sockaddr_nl address {};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    // Without the subscription no changes are reported, but status() still works, as it reads the
    // interfaces when asked.
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return;
    }
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd] {
        char message[8192];
        // The messages serve only as a wake-up, so their content is dropped. The socket is
        // non-blocking: recv() fails once the queue is empty, and that ends the loop.
        while (::recv(fd, message, sizeof message, 0) > 0) { }
        reportReachability();
    });
    QObject::connect(notifier, &QObject::destroyed, [fd] { ::close(fd); });
}

} // namespace

void Reachability::monitor(Handler handler)
{
    ReachabilityMonitor &m = reachabilityState();
    m.handler = std::move(handler);
    if (m.started)
        return;
    // Must come before status(), which answers Unknown until started is set. The status found here
    // is only the baseline; the handler is not called with it.
    m.started = true;
    m.lastReported = status();
    // Static, so that monitoring again after resetForTests() does not open a second socket.
    static const bool watching = [] {
        watchLinkChanges();
        return true;
    }();
    Q_UNUSED(watching);
}

int Reachability::status()
{
    const ReachabilityMonitor &m = reachabilityState();
    if (!m.started)
        return Unknown;
    if (m.simulated != Unknown)
        return m.simulated;
    return reachabilityOfInterfaces();
}

void Reachability::resetForTests()
{
    ReachabilityMonitor &m = reachabilityState();
    m.started = false;
    m.simulated = Unknown;
    m.lastReported = Unknown;
    m.handler = {};
}

void Reachability::simulateStatusForTests(int status)
{
    ReachabilityMonitor &m = reachabilityState();
    m.started = true;
    m.simulated = status;
    // Storing the simulated value as reported keeps later kernel messages silent while the
    // simulation lasts; the handler is called here even if the value did not change.
    m.lastReported = status;
    if (m.handler)
        m.handler(status);
}

} // namespace platform
