#pragma once

#include <QString>

namespace platform
{

// What the device tells about itself: identifiers, model and system, Wi-Fi.
class DeviceInfo
{
public:
    static QString advertisingId();
    static QString vendorId();
    // The model name; a desktop reports its architecture ("x86_64").
    static QString model();
    // The hardware machine name as uname reports it.
    static QString machine();
    static QString systemName();
    static QString systemVersion();
    // The SSID of the active Wi-Fi connection (from NetworkManager), or empty.
    static QString wifiSsid();
};

} // namespace platform
