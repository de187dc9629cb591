#pragma once

#include <QString>

namespace platform
{

// The usage-analytics stand-in's device identifier: a stable random id per
// data folder, known to the service as "driverid".
class AnalyticsId
{
public:
    static QString deviceId();
};

} // namespace platform
