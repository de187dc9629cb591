/*
 * Sends a payment request as a form post and turns an incoming URL into a response for the
 * delegate. registerApp() has to come first, since sending needs a stored app id and an incoming
 * URL is recognised by having that id as its scheme.
 */
#include "WechatPayStandin.h"

#include "PayAppLink.h"
#include "Settings.h"

#include <QUrlQuery>

namespace platform
{

namespace
{

QString &wechatRegisteredAppId()
{
    static QString appid;
    return appid;
}

} // namespace

bool WechatPayStandin::isWXAppInstalled()
{
    // Any value other than exactly "no" counts as installed, an empty one too.
    return Settings::shared().value("wechat-installed") != "no";
}

bool WechatPayStandin::registerApp(const QString &appid, const QString &)
{
    wechatRegisteredAppId() = appid;
    return !appid.isEmpty();
}

QString WechatPayStandin::registeredAppId()
{
    return wechatRegisteredAppId();
}

bool WechatPayStandin::sendReq(const WechatPayReq &request)
{
    if (wechatRegisteredAppId().isEmpty() || !isWXAppInstalled())
        return false;
    PayAppLink::post(QStringLiteral("payapp/weixin"),
        { { "appid", wechatRegisteredAppId() }, { "partnerid", request.partnerId },
            { "prepayid", request.prepayId }, { "noncestr", request.nonceStr },
            { "timestamp", request.timeStamp }, { "package", request.package },
            { "sign", request.sign } },
        {});
    // True means the request was posted, not that it was paid; the empty callback above discards
    // the reply.
    return true;
}

bool WechatPayStandin::handleOpenURL(const QUrl &url, WechatApiDelegate *delegate)
{
    if (url.scheme().isEmpty() || url.scheme() != wechatRegisteredAppId())
        return false;
    WechatResp response;
    const QUrlQuery query(url);
    // A URL with another host still reaches the delegate, with the response's fields left at their
    // defaults.
    if (url.host() == "pay") {
        response.kind = WechatResp::Kind::Pay;
        response.errCode = query.queryItemValue("ret").toInt();
        response.prepayId = query.queryItemValue("prepayid");
    }
    if (delegate)
        delegate->onResp(response);
    return true;
}

} // namespace platform
