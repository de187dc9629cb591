#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

namespace platform
{

// How the payment stand-ins reach their counterparts in lq-standin (the
// store's backend, the Alipay and WeChat apps): a form post to a path under
// "pay-apps-base" (empty: the API server's address). The reply is the
// JSON object that came back, or empty for a transport failure or a body
// that is not one.
class PayAppLink
{
public:
    using Reply = std::function<void(const QVariantMap &reply)>;

    static void post(const QString &path, const QVariantMap &form, Reply reply);
};

} // namespace platform
