/*
 * Answers come from the platform wrappers, the settings and the network manager, and nothing is
 * kept between calls. Two answers build on others: system name and version are joined into one
 * text, and the certificate hashes channel, analytics id and version number together, so a change
 * in one of those getters changes the certificate too.
 */
#include "LQDeviceHelper.h"

#include "AnalyticsId.h"
#include "Conversions.h"
#include "DeviceInfo.h"
#include "LQHttpManager.h"
#include "ObfuseTableBase64.h"
#include "Reachability.h"
#include "Settings.h"
#include "UserDefaults.h"

namespace
{
const QString kDefaultChannel = QStringLiteral("appstore");
}

QString LQDeviceHelper::getIDFV()
{
    return platform::DeviceInfo::vendorId();
}

QString LQDeviceHelper::getAppDeviceID()
{
    return platform::DeviceInfo::advertisingId();
}

QString LQDeviceHelper::getDriverSystemName()
{
    return platform::DeviceInfo::systemName();
}

QString LQDeviceHelper::getDriverSystemVersion()
{
    return platform::DeviceInfo::systemVersion();
}

QString LQDeviceHelper::getDriverSystemNameAddSystemVersion()
{
    // No separator is put between the two: "iOS" and "17.0" give "iOS17.0".
    return getDriverSystemName() + getDriverSystemVersion();
}

QString LQDeviceHelper::getDriverModel()
{
    return platform::DeviceInfo::model();
}

QString LQDeviceHelper::getDriverMachine()
{
    return platform::DeviceInfo::machine();
}

QVariant LQDeviceHelper::getDriverToken()
{
    return platform::UserDefaults::standard().value(QStringLiteral("driverToken"));
}

QString LQDeviceHelper::getAppVersionSting()
{
    return platform::Settings::shared().value("app-version");
}

int LQDeviceHelper::getAppVersionNumber()
{
    return platform::Settings::shared().intValue("app-version-number");
}

QString LQDeviceHelper::getChannelId()
{
    // The fallback also enters the certificate, so an empty setting and "appstore" hash alike.
    const QString channel = platform::Settings::shared().value("channel");
    return channel.isEmpty() ? kDefaultChannel : channel;
}

QString LQDeviceHelper::getTalkingDeviceID()
{
    return platform::AnalyticsId::deviceId();
}

QString LQDeviceHelper::getCertificate()
{
    // Order and spelling of the parts decide the hash: channel "appstore", id "X" and version 12
    // give "appstoreXios12", with nothing between the parts.
    const QString source = getChannelId() + getTalkingDeviceID() + QStringLiteral("ios")
        + QString::number(getAppVersionNumber());
    return ObfuseTableBase64::inst().encode(Conversions::md5String(source));
}

QString LQDeviceHelper::currentWifiSSID()
{
    return platform::DeviceInfo::wifiSsid();
}

QString LQDeviceHelper::currentNetwork()
{
    switch (LQHttpManager::getNetworkStatus()) {
    case platform::Reachability::NotReachable:
        return QStringLiteral("NotReachable");
    case platform::Reachability::ViaWWAN:
        return QStringLiteral("WWAN");
    case platform::Reachability::ViaWiFi:
        return QStringLiteral("WiFi");
    // A status outside the three named ones still gives a text, never an empty string.
    default:
        return QStringLiteral("Unknown");
    }
}
