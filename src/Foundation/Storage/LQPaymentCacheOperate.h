#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

// The bonds exchange with the new balances put into the cached details.
class LQPaymentCacheOperate
{
public:
    using Success = std::function<void(const QVariantMap &reply)>;
    using Failure = std::function<void(const QString &msg, int code)>;

    // An exchange the server made always reports success: the balances of
    // its reply go onto the cached details when they can be had; when they
    // cannot, the details are reloaded from the server once more later, and
    // the caller is not invited to exchange a second time.
    static void bondsExchangeDiamondWithDiamond(qint64 diamond, Success success, Failure failure);
};
