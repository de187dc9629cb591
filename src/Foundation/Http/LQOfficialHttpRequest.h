#pragma once

#include <QString>

#include <functional>

// The service's push statistics: an official push has arrived on the device
// (type 1) or the user has opened it (type 2). Fire and forget: nothing is
// retried or stored.
class LQOfficialHttpRequest
{
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(const QString &msg, int code)>;

    static inline const QString kFailedMessage = QStringLiteral("推送到达统计失败");

    // A type below 1 or an empty push id fails at once (-1000); nothing is sent.
    static void doPushMessageStaticsWithPushId(
        const QString &pushId, qint64 type, Success success = {}, Failure failure = {});
};
