#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class LQAliPayConfigModel;
class LQWechatConfigModel;

// The wallet's requests: recharge orders, receipts and order queries on the
// accounts server, the pay apps' configurations, the recharge page's count
// and the bonds exchange on the API server. Each checks its arguments first
// (a refusal sends nothing and fails with -1000) and answers on the main
// thread through exactly one of its callbacks.
class LQPaymentHttpRequest
{
public:
    using ReplySuccess = std::function<void(const QVariantMap &reply, int code)>;
    using Failure = std::function<void(const QString &msg, int code)>;
    using OrderSuccess = std::function<void(const QString &orderid, const QVariantMap &reply)>;
    using NotifySuccess = std::function<void(const QString &orderid, int code)>;
    using QuerySuccess = std::function<void(const QString &orderid)>;
    using AliPayConfigSuccess = std::function<void(std::shared_ptr<LQAliPayConfigModel> config)>;
    using WechatConfigSuccess = std::function<void(std::shared_ptr<LQWechatConfigModel> config)>;
    using Done = std::function<void()>;

    // The order query's answers and its own pause between attempts.
    static constexpr int kQueryRetryDelayMs = 1000;

    // The pay type indexes: 0 the App Store, 1 Alipay, 2 WeChat Pay.
    static QString payTypeName(quint32 paytype);

    // What the requests read out of the replies, apart from sending, so any
    // reply can be read the same way. What one order-query answer means, by
    // its code:
    enum class QueryOutcome { Paid, Refused, Undecided };
    static QueryOutcome queryOutcome(int code);
    // The Alipay configuration from its quoted, own-alphabet body; null when
    // the body holds no object with a field of the configuration.
    static std::shared_ptr<LQAliPayConfigModel> aliPayConfig(const QString &body);
    // The WeChat Pay configuration; null when the reply has none of its fields.
    static std::shared_ptr<LQWechatConfigModel> wechatConfig(const QVariantMap &reply);

    // "/lq/pay.do": a recharge order of amount yuan for the signed-in user.
    static void payCreateOrderWithAmount(qint64 amount, quint32 paytype, const QString &shadowCid,
        OrderSuccess success, Failure failure);
    // "/payhandle/appstore/notify.do": the store's receipt for an order.
    static void payNotifyHandleWithOrderid(
        const QString &orderid, const QByteArray &receipt, NotifySuccess success, Failure failure);
    // "/order/query.do", asked again 1 s after every undecided answer while
    // retryTimes last.
    static void payOrderQueryWithOrderid(
        const QString &orderid, int retryTimes, QuerySuccess success, Failure failure);
    // Whether a query's failure code is the service refusing the order (as
    // against an order it never decided on).
    static bool isOrderRefused(int code);
    static void getAliPayConfigWithSuccess(AliPayConfigSuccess success, Failure failure);
    static void getWechatConfigWithSuccess(WechatConfigSuccess success, Failure failure);
    // "stat/torecharge": the recharge screen was opened.
    static void doStartRechargePageStatisticsWithSuccess(Done success, Done failure);

    // "user/exchangediamond.html" with "diamond"; 0 or less fails at once.
    static void bondsExchangeDiamondWithDiamond(
        qint64 diamond, ReplySuccess success, Failure failure);
};
