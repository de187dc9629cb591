// Addresses another app opens the client with, routed as the application
// routes them: a pay app's result goes on to the recharge manager (no
// recharge waits, so none is reported).
#include "FuzzSupport.h"
#include "LQOpenURLRoute.h"
#include "LQRechargeManager.h"
#include "Log.h"
#include "WechatPayStandin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lqfuzz::ensureApplication();
    platform::Log::setSink([](const QString &) {});
    static const bool registered
        = platform::WechatPayStandin::registerApp(QStringLiteral("wxstandin"), QString());
    (void)registered;
    const QUrl url(QString::fromUtf8(lqfuzz::bytes(data, size)));
    if (LQOpenURLRoute::routeFor(url) != LQOpenURLRoute::Kind::Other)
        LQRechargeManager::getInstance()->handleOpenURL(url);
    return 0;
}
