#include "Reachability.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace platform
{

namespace
{

struct Monitor {
    bool started = false;
    bool hasBackend = false;
    int simulated = Reachability::Unknown;
    Reachability::Handler handler;
};

Monitor &monitorState()
{
    static Monitor m;
    return m;
}

bool anyUsableInterface()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning))
            return true;
    }
    return false;
}

int statusFromBackend(const QNetworkInformation &info)
{
    switch (info.reachability()) {
    case QNetworkInformation::Reachability::Unknown:
        return anyUsableInterface() ? Reachability::ViaWiFi : Reachability::Unknown;
    case QNetworkInformation::Reachability::Disconnected:
        // Loopback still reaches a local service.
        return anyUsableInterface() ? Reachability::ViaWiFi : Reachability::NotReachable;
    default:
        return info.transportMedium() == QNetworkInformation::TransportMedium::Cellular
            ? Reachability::ViaWWAN
            : Reachability::ViaWiFi;
    }
}

void notify()
{
    if (monitorState().handler)
        monitorState().handler(Reachability::status());
}

} // namespace

void Reachability::monitor(Handler handler)
{
    Monitor &m = monitorState();
    m.handler = std::move(handler);
    if (m.started)
        return;
    m.started = true;
    static const bool backend = [] {
        if (!QNetworkInformation::loadDefaultBackend())
            return false;
        QNetworkInformation *info = QNetworkInformation::instance();
        QObject::connect(info, &QNetworkInformation::reachabilityChanged, info, [] { notify(); });
        QObject::connect(
            info, &QNetworkInformation::transportMediumChanged, info, [] { notify(); });
        return true;
    }();
    m.hasBackend = backend;
}

int Reachability::status()
{
    const Monitor &m = monitorState();
    if (!m.started)
        return Unknown;
    if (m.simulated != Unknown)
        return m.simulated;
    if (m.hasBackend && QNetworkInformation::instance())
        return statusFromBackend(*QNetworkInformation::instance());
    return anyUsableInterface() ? ViaWiFi : NotReachable;
}

void Reachability::resetForTests()
{
    Monitor &m = monitorState();
    m.started = false;
    m.simulated = Unknown;
    m.handler = {};
}

void Reachability::simulateStatusForTests(int status)
{
    Monitor &m = monitorState();
    m.started = true;
    m.simulated = status;
    notify();
}

} // namespace platform
