#pragma once

#include "LQPushFrame.h"

#include <QList>

#include <functional>

// Files the official-message (2031) and notification (2034) frames of a
// batch into "OfficialMessageTable" and reports each arrival to the server.
class LQOfficialCacheOperate
{
public:
    // Reports one arrival by its push id (the server's push statistics).
    using ArrivalReporter = std::function<void(const QString &pushid)>;
    static void setArrivalReporter(ArrivalReporter reporter);

    // msgType "0" official, "1" notification.
    static bool writeDataToOfficialMessageTableWithModelArray(
        const QList<LQPushFrame> &frames, const QString &msgType);
};
