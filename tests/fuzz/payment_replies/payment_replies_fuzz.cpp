// Payment replies as the accounts server, a pay app or anything in between
// may send them: the input is read as a reply body (the order query's answer,
// the WeChat Pay configuration), as the Alipay configuration's own-alphabet
// body, and as the query of the addresses the pay apps hand their results
// back with (no recharge waits, so none is reported).
#include "FuzzSupport.h"
#include "LQHttpReplyDecoder.h"
#include "LQPaymentHttpRequest.h"
#include "LQRechargeManager.h"
#include "Log.h"
#include "WechatPayStandin.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lqfuzz::ensureApplication();
    platform::Log::setSink([](const QString &) {});
    static const bool registered
        = platform::WechatPayStandin::registerApp(QStringLiteral("wxstandin"), QString());
    (void)registered;
    const QByteArray input = lqfuzz::bytes(data, size);

    const QVariantMap reply = LQHttpReplyDecoder::parse(input).toMap();
    LQPaymentHttpRequest::queryOutcome(reply.value(QStringLiteral("code")).toInt());
    LQPaymentHttpRequest::wechatConfig(reply);

    const QString text = QString::fromUtf8(input);
    LQPaymentHttpRequest::aliPayConfig(text);

    LQRechargeManager &recharge = *LQRechargeManager::getInstance();
    for (const char *prefix :
        { "lqalipay://safepay/?", "lqalipay://platformapi/startapp?", "wxstandin://pay/?" })
        recharge.handleOpenURL(QUrl(QString::fromLatin1(prefix) + text));
    return 0;
}
