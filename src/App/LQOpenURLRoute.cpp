/*
 * Picks a route by the URL's lower-cased host alone; an invalid URL or a host not listed gives
 * Other.
 */
#include "LQOpenURLRoute.h"

LQOpenURLRoute::Kind LQOpenURLRoute::routeFor(const QUrl &url)
{
    if (!url.isValid())
        return Kind::Other;
    const QString host = url.host().toLower();
    if (host == QLatin1String("safepay"))
        return Kind::AlipayPayment;
    if (host == QLatin1String("platformapi"))
        return Kind::AlipayAuth;
    if (host == QLatin1String("pay"))
        return Kind::WeChat;
    return Kind::Other;
}
