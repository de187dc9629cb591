/*
 * Runs the wallet's requests on one pattern: check the arguments, post, then read the reply before
 * success is called, so an answered request whose body lacks the needed value still ends in
 * failure. The reading is done by queryOutcome, aliPayConfig and wechatConfig, which send nothing
 * themselves. An order id comes from payCreateOrderWithAmount and is what
 * payNotifyHandleWithOrderid and payOrderQueryWithOrderid need afterwards. No state is kept
 * between calls; the callbacks travel in the lambdas' captures.
 */
#include "LQPaymentHttpRequest.h"

#include "Conversions.h"
#include "LQAliPayConfigModel.h"
#include "LQCacheDataShare.h"
#include "LQHttpManager.h"
#include "LQHttpTask.h"
#include "LQRequestCallbacks.h"
#include "LQServerUrls.h"
#include "LQWechatConfigModel.h"
#include "ObfuseTableBase64.h"
#include "RunLoop.h"

namespace
{

// One value goes out under three names: "partnerid" inside the encoded order, "appid" beside it
// and in the receipt request, and "plat" for the WeChat configuration. A change here reaches all
// of them.
const QString kPayAppId = QStringLiteral("12");
const QString kRechargeProduct = QStringLiteral("橙钻充值");
const QString kOrderFailed = QStringLiteral("创建支付订单失败");
const QString kNotifyFailed = QStringLiteral("支付通知回调失败");
const QString kPayFailed = QStringLiteral("支付失败");
const QString kAliPayConfigFailed = QStringLiteral("获取阿里支付配置失败");
constexpr int kStatisticsRetries = 3;

using Refuse = LQRequestCallbacks::Failure;

} // namespace

// Codes outside both lists, 1 among them, are undecided, so an unknown code leads
// payOrderQueryWithOrderid to ask again instead of ending the order.
LQPaymentHttpRequest::QueryOutcome LQPaymentHttpRequest::queryOutcome(int code)
{
    switch (code) {
    case 2:
    case 5:
        return QueryOutcome::Paid;
    case 3:
    case 4:
    case 7:
    case 22000:
        return QueryOutcome::Refused;
    default:
        return QueryOutcome::Undecided;
    }
}

// Strips the outer characters, decodes, parses and fills the model; the first step that fails ends
// in null, so the caller has a single case to test.
std::shared_ptr<LQAliPayConfigModel> LQPaymentHttpRequest::aliPayConfig(const QString &body)
{
    // The first and last characters are dropped without being looked at: a body of 6 characters
    // gives mid(1, 4), the inner four. A body of 2 passes this test and hands an empty text to the
    // decoder, while a shorter one has no pair of quotes to remove.
    if (body.size() < 2)
        return nullptr;
    const std::optional<QString> json
        = ObfuseTableBase64::inst().decode(body.mid(1, body.size() - 2));
    if (!json)
        return nullptr;
    const QVariant object = Conversions::converToDictionary(*json);
    // Text that parses to something other than an object, such as a JSON array, stops here before
    // the model is built.
    if (object.typeId() != QMetaType::QVariantMap)
        return nullptr;
    auto config = LQBaseModel::initWithJsonDict<LQAliPayConfigModel>(object);
    // The model object can exist without having taken a field from the reply; turning that case
    // into null spares callers a second test.
    return LQBaseModel::isNullWithModel(config) ? nullptr : config;
}

std::shared_ptr<LQWechatConfigModel> LQPaymentHttpRequest::wechatConfig(const QVariantMap &reply)
{
    auto config = LQBaseModel::initWithJsonDict<LQWechatConfigModel>(reply);
    return LQBaseModel::isNullWithModel(config) ? nullptr : config;
}

// The position in the list is the pay type's index, so the order of the names must not change. The
// index is unsigned, which lets one comparison cover the range: 2 gives the last name, 3 gives an
// empty text, and payCreateOrderWithAmount refuses that.
QString LQPaymentHttpRequest::payTypeName(quint32 paytype)
{
    static const QStringList names = { QStringLiteral("COOP_APPSTORE"),
        QStringLiteral("COOP_ALIPAY_EASY"), QStringLiteral("COOP_WEIXIN") };
    return paytype < quint32(names.size()) ? names[int(paytype)] : QString();
}

// Checks amount, pay type and signed-in user in that order, and the first that fails decides which
// line is logged; the caller gets the same message for all three.
void LQPaymentHttpRequest::payCreateOrderWithAmount(
    qint64 amount, quint32 paytype, const QString &shadowCid, OrderSuccess success, Failure failure)
{
    if (amount <= 0)
        return LQRequestCallbacks::refuse(
            failure, kOrderFailed, QStringLiteral("--->创建支付订单失败, amount小于等于0"));
    const QString paytypeName = payTypeName(paytype);
    if (paytypeName.isEmpty())
        return LQRequestCallbacks::refuse(
            failure, kOrderFailed, QStringLiteral("--->创建支付订单失败, 未知的支付类型"));
    const QString uid = LQCacheDataShare::shareStore()->signedInUid();
    if (uid.isEmpty())
        return LQRequestCallbacks::refuse(
            failure, kOrderFailed, QStringLiteral("--->创建支付订单失败, userid未空"));
    // The user id is taken from the store at the time of the call, not from the caller. An empty
    // shadowCid is replaced by a fixed word, so "extrData" is never sent empty.
    const QVariantMap order { { "partnerid", kPayAppId }, { "userid", uid },
        { "product", kRechargeProduct }, { "desc", kRechargeProduct }, { "amount", amount },
        { "paytype", paytypeName }, { "channelid", "gf" }, { "os", "ios" },
        { "extrData", shadowCid.isEmpty() ? QStringLiteral("unknow") : shadowCid } };
    // The whole order becomes JSON text and is then encoded into the single "data" parameter; only
    // the app id travels beside it in plain form.
    const QString data = ObfuseTableBase64::inst().encode(Conversions::converToString(order));
    // Both callbacks are captured by copy because failure is needed twice, in the reply check and
    // in forward. Moving it into one of them could leave the other with nothing to call.
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::accounts("/lq/pay.do"), { { "appid", kPayAppId }, { "data", data } },
        [success, failure](const QVariantMap &reply, int) {
            // An accepted request is not yet an order: without an order id there is nothing to pay
            // or query, so this counts as a local failure with -1000.
            const QString orderid = reply.value("orderid").toString();
            if (orderid.isEmpty())
                return LQRequestCallbacks::refuse(failure, kOrderFailed,
                    QStringLiteral("--->创建支付订单失败, 没有获取到订单号"));
            if (success)
                success(orderid, reply);
        },
        LQRequestCallbacks::forward(failure));
}

void LQPaymentHttpRequest::payNotifyHandleWithOrderid(
    const QString &orderid, const QByteArray &receipt, NotifySuccess success, Failure failure)
{
    if (orderid.isEmpty() || receipt.isEmpty())
        return LQRequestCallbacks::refuse(failure, kNotifyFailed,
            QStringLiteral("--->AppStore支付通知回调失败, orderid或receipt为空"));
    // The receipt is binary data and goes out as Base64 text. The reply's content is not read;
    // success gets the order id back with the code, so one handler can serve several orders.
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::accounts("/payhandle/appstore/notify.do"),
        { { "orderid", orderid }, { "appid", kPayAppId },
            { "receipt", Conversions::base64Encoding(receipt) } },
        [orderid, success](const QVariantMap &, int code) {
            if (success)
                success(orderid, code);
        },
        LQRequestCallbacks::forward(std::move(failure)));
}

// Asks once and then repeats itself through a timer with one retry fewer. With retryTimes 2 and no
// decision at all, it sends three queries with two pauses between them and then fails; 0 or a
// negative number means a single query.
void LQPaymentHttpRequest::payOrderQueryWithOrderid(
    const QString &orderid, int retryTimes, QuerySuccess success, Failure failure)
{
    if (orderid.isEmpty())
        return LQRequestCallbacks::refuse(
            failure, kNotifyFailed, QStringLiteral("--->第三方支付订单查询失败, orderid为空"));
    // Success (code 1) and failure take the same judgement.
    const auto judge = [orderid, retryTimes, success, failure](const QVariantMap &reply, int code) {
        switch (queryOutcome(code)) {
        case QueryOutcome::Paid:
            if (success)
                success(orderid);
            return;
        case QueryOutcome::Refused:
            // The service's own text and code are passed on unchanged, which is what lets
            // isOrderRefused tell this ending from running out of retries.
            if (failure)
                failure(reply.value("errormsg").toString(), code);
            return;
        case QueryOutcome::Undecided:
            break;
        }
        // The last undecided code is reported with the general message. isOrderRefused answers
        // false for it, so the caller can treat the order as still open.
        if (retryTimes <= 0) {
            if (failure)
                failure(kPayFailed, code);
            return;
        }
        LQLog(QStringLiteral("--->POST请求失败, 网络错误, 1秒后重新尝试"));
        // The class keeps no handle to this wait, so a caller cannot cancel it here, and whatever
        // the callbacks capture must still be valid when a later answer arrives.
        platform::RunLoop::main()
            .after(kQueryRetryDelayMs,
                [orderid, retryTimes, success, failure] {
                    payOrderQueryWithOrderid(orderid, retryTimes - 1, success, failure);
                })
            .detach();
    };
    // The paid codes 2 and 5 differ from the success code 1, so the failure side must be judged
    // too; otherwise a paid order could be reported as failed.
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::accounts("/order/query.do"), { { "orderid", orderid } }, judge, judge);
}

bool LQPaymentHttpRequest::isOrderRefused(int code)
{
    return queryOutcome(code) == QueryOutcome::Refused;
}

// Works on LQHttpManager directly because the body is encoded text, not a JSON object that could
// arrive as a map. The address check and the fixed parameters therefore have to be applied here by
// hand.
void LQPaymentHttpRequest::getAliPayConfigWithSuccess(AliPayConfigSuccess success, Failure failure)
{
    // The checked address is used both for sending and for computing the fixed parameters, so the
    // two always refer to the same one.
    const QString url
        = LQHttpHelper::checkRequestUrl(LQServerUrls::accounts("/pay/conf/alipay.do"));
    LQHttpManager::httpPostRequestWithUrl(
        url, LQHttpHelper::addFixedParams({ { "ver", "2" } }, url), LQHttpResponseType::Raw,
        [success, failure](const LQHttpTaskPtr &, const QVariant &reply) {
            // An empty body and an unreadable one are told apart by message only; both carry
            // -1000.
            const QString body = QString::fromUtf8(reply.toByteArray());
            if (body.isEmpty())
                return LQRequestCallbacks::refuse(failure, QStringLiteral("解析数据为空"),
                    QStringLiteral("--->解析网络响应数据失败，响应数据转字符串为空"));
            auto config = aliPayConfig(body);
            if (!config)
                return LQRequestCallbacks::refuse(failure, kAliPayConfigFailed,
                    QStringLiteral("--->获取阿里支付配置失败, 解析的配置数据为空"));
            if (success)
                success(std::move(config));
        },
        [failure](const LQHttpTaskPtr &task, const LQHttpError &error) {
            // A network error is also reported with -1000, and its description goes to the log
            // alone. The task may be null, in which case request and response are logged as empty
            // texts.
            LQRequestCallbacks::refuse(failure, QStringLiteral("网络错误"),
                QStringLiteral("--->POST请求失败，error:%1;\n request:%2;\n response:%3")
                    .arg(error.description, task ? task->request() : QString(),
                        task ? task->response() : QString()));
        });
}

void LQPaymentHttpRequest::getWechatConfigWithSuccess(WechatConfigSuccess success, Failure failure)
{
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::accounts("/pay/conf/weixin/lq.do"), { { "plat", kPayAppId } },
        [success, failure](const QVariantMap &reply, int) {
            // The reply is already a map here, so unlike the Alipay configuration it needs no
            // decoding, only the test that some field was found.
            auto config = wechatConfig(reply);
            if (!config)
                return LQRequestCallbacks::refuse(failure, QStringLiteral("获取微信支付配置失败"),
                    QStringLiteral("--->获取微信支付配置失败, 解析的配置数据为空"));
            if (success)
                success(std::move(config));
        },
        LQRequestCallbacks::forward(failure));
}

// Hands the retry count to the helper instead of repeating the request itself as the order query
// does. Both callbacks drop the reply and the code, so the caller learns only whether it worked.
void LQPaymentHttpRequest::doStartRechargePageStatisticsWithSuccess(Done success, Done failure)
{
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::api("stat/torecharge"), {}, kStatisticsRetries,
        [success](const QVariantMap &, int) {
            if (success)
                success();
        },
        [failure](const QVariantMap &, int) {
            if (failure)
                failure();
        });
}

// The amount is checked before sending, and the whole reply is passed on unread, so the caller
// must take the new balances from it.
void LQPaymentHttpRequest::bondsExchangeDiamondWithDiamond(
    qint64 diamond, ReplySuccess success, Failure failure)
{
    if (diamond <= 0)
        return LQRequestCallbacks::refuse(failure, QStringLiteral("兑换橙钻数量小于等于0"),
            QStringLiteral("--->耀券兑换橙钻错误, diamond数量小于等于0"));
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::api("user/exchangediamond.html"), { { "diamond", diamond } },
        [success](const QVariantMap &reply, int code) {
            if (success)
                success(reply, code);
        },
        LQRequestCallbacks::forward(std::move(failure)));
}
