/*
 * Answers questions about the device from three sources: IdentityStore for the two identifiers,
 * QSysInfo and uname for the hardware and system, and the nmcli tool for the Wi-Fi name. Nothing
 * is cached here, so each call asks its source again. wifiSsid() blocks its caller while nmcli
 * runs.
 */
#include "DeviceInfo.h"

#include "IdentityStore.h"

#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>

#include <sys/utsname.h>

namespace platform
{

namespace
{
constexpr int kWifiQueryTimeoutMs = 500;
}

QString DeviceInfo::advertisingId()
{
    return IdentityStore::idFor(QStringLiteral("advertising"));
}

QString DeviceInfo::vendorId()
{
    return IdentityStore::idFor(QStringLiteral("vendor"));
}

QString DeviceInfo::model()
{
    return QSysInfo::currentCpuArchitecture();
}

QString DeviceInfo::machine()
{
    utsname names {};
    if (uname(&names) != 0)
        return QSysInfo::currentCpuArchitecture();
    return QString::fromUtf8(names.machine);
}

QString DeviceInfo::systemName()
{
    return QSysInfo::productType();
}

QString DeviceInfo::systemVersion()
{
    return QSysInfo::productVersion();
}

QString DeviceInfo::wifiSsid()
{
    const QString nmcli = QStandardPaths::findExecutable(QStringLiteral("nmcli"));
    if (nmcli.isEmpty())
        return {};
    QProcess process;
    process.start(nmcli, { "-t", "-f", "ACTIVE,SSID", "device", "wifi" });
    if (!process.waitForFinished(kWifiQueryTimeoutMs)) {
        // Killing only asks for the end; waiting again keeps the QProcess from being destroyed
        // while its child still runs.
        process.kill();
        process.waitForFinished();
        return {};
    }
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
    for (const QString &line : lines) {
        // Terse output has one "ACTIVE,SSID" pair a line, so "yes:Home" is the active network and
        // mid(4) leaves "Home".
        if (line.startsWith(QLatin1String("yes:")))
            return line.mid(4);
    }
    return {};
}

} // namespace platform
