#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

// Payment requests of the API server. So far the bonds exchange; the
// payment orders join it with the payments feature.
class LQPaymentHttpRequest
{
public:
    using ReplySuccess = std::function<void(const QVariantMap &reply, int code)>;
    using Failure = std::function<void(const QString &msg, int code)>;

    // "user/exchangediamond.html" with "diamond"; 0 or less fails at once.
    static void bondsExchangeDiamondWithDiamond(
        qint64 diamond, ReplySuccess success, Failure failure);
};
