#pragma once

#include <QString>
#include <QUrl>

namespace platform
{

// A response the WeChat stand-in hands its delegate; only a pay response
// carries a payment's outcome.
struct WechatResp {
    enum class Kind { Pay, Other };
    Kind kind = Kind::Other;
    int errCode = 0;
    QString prepayId;
};

class WechatApiDelegate
{
public:
    virtual ~WechatApiDelegate() = default;
    virtual void onResp(const WechatResp &) { }
};

struct WechatPayReq {
    QString partnerId;
    QString prepayId;
    QString nonceStr;
    quint32 timeStamp = 0;
    QString package;
    QString sign;
};

// The WeChat Pay stand-in: the installed test ("wechat-installed"), the
// registration by app id, the pay request handed to the stand-in's WeChat
// app (lq-standin "payapp/weixin"), and its return URL
// ("<appid>://pay/?ret=<code>&prepayid=...") turned into a pay response.
class WechatPayStandin
{
public:
    static bool isWXAppInstalled();
    static bool registerApp(const QString &appid, const QString &description);
    static QString registeredAppId();
    // False when no app is registered or WeChat is not installed.
    static bool sendReq(const WechatPayReq &request);
    // False for a URL that is not WeChat's answer.
    static bool handleOpenURL(const QUrl &url, WechatApiDelegate *delegate);
};

} // namespace platform
