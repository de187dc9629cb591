#pragma once

#include <QString>
#include <QVariant>

// Which device and which build of the client talks to the service. Stateless:
// every answer is read afresh from the platform and the settings.
class LQDeviceHelper
{
public:
    static QString getIDFV();
    static QString getAppDeviceID(); // the advertising identifier
    static QString getDriverSystemName();
    static QString getDriverSystemVersion();
    static QString getDriverSystemNameAddSystemVersion();
    static QString getDriverModel();
    static QString getDriverMachine(); // the hardware name ("device")
    static QVariant getDriverToken(); // user defaults "driverToken"; nothing writes it
    static QString getAppVersionSting();
    static int getAppVersionNumber();
    // The "channel" setting, "appstore" when empty.
    static QString getChannelId();
    // The analytics device identifier, sent as "driverid".
    static QString getTalkingDeviceID();
    // Own-alphabet Base64 of the lower-case MD5 of channel, analytics device
    // id, "ios" and the version number.
    static QString getCertificate();
    static QString currentWifiSSID();
    // "WiFi", "WWAN", "NotReachable" or "Unknown".
    static QString currentNetwork();
};
