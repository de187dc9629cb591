/*
 * Takes a recharge from order to result by Alipay, WeChat Pay or the App Store. Each road creates
 * an order at the service, hands over to the payment app or store, and has the service confirm a
 * payment before success is reported. m_current holds the latest recharge, whose state decides
 * which replies still count. Callbacks keep their own pointer to the recharge they serve, so an
 * older one can finish after m_current has moved on. Outcomes leave through report, the one place
 * that calls the pay block.
 */
#include "LQRechargeManager.h"

#include "AlipayStandin.h"
#include "LQAliPayConfigModel.h"
#include "LQCacheDataShare.h"
#include "LQDeviceHelper.h"
#include "LQPaymentHttpRequest.h"
#include "LQRechargeDataModel.h"
#include "LQWechatConfigModel.h"
#include "Log.h"

#include <QRegularExpression>

namespace
{

const QString kPaidText = QStringLiteral("支付成功");
const QString kPayFailedText = QStringLiteral("支付失败");
constexpr int kAlipayPaid = 9000;
constexpr int kLocalFailure = -1000;

// Holding the manager in a resettable pointer lets getInstance build a new one after
// resetInstance. Pointers obtained before a reset must not be used after it.
std::unique_ptr<LQRechargeManager> &rechargeManagerInstance()
{
    static std::unique_ptr<LQRechargeManager> manager;
    return manager;
}

// The order an Alipay result names in its "result" text (empty: none).
QString rechargeAlipayOrderOf(const QVariantMap &dict)
{
    // A result containing out_trade_no="A12" yields A12. Without a match the capture is empty,
    // which waitingFor accepts as "no order named".
    static const QRegularExpression tradeNo(QStringLiteral("out_trade_no=\"([^\"]*)\""));
    return tradeNo.match(dict.value("result").toString()).captured(1);
}

QString rechargeAlipayMessage(int status)
{
    switch (status) {
    case 4000:
        return QStringLiteral("订单支付失败");
    case 6001:
        return QStringLiteral("用户中途取消");
    case 6002:
        return QStringLiteral("网络连接出错");
    default:
        return kPayFailedText;
    }
}

// WeChat Pay's response code as the code and message reported.
std::pair<int, QString> rechargeWechatFailure(int errCode)
{
    switch (errCode) {
    case -1:
        return { -1, QStringLiteral("微信错误") };
    case -2:
        return { -2, QStringLiteral("取消并返回") };
    case -3:
        return { -3, QStringLiteral("发送失败") };
    case -4:
        return { -4, QStringLiteral("授权失败") };
    case -5:
        return { -5, QStringLiteral("微信不支持") };
    // A code outside the list, such as -9, is reported as -1 with the general text, so this table
    // yields only -1 to -5.
    default:
        return { -1, kPayFailedText };
    }
}

} // namespace

// One recharge under way.
struct LQRechargeManager::Recharge {
    // The order matters: doRechargeWithModel compares with <= to find recharges that have not yet
    // reached Confirming.
    enum class State { Ordering, WaitingForApp, Confirming, Done };
    quint64 serial = 0;
    // 1 is Alipay, 2 is WeChat Pay and 0 is the App Store; the number is sent along when the order
    // is created.
    quint32 road = 0;
    QString orderid;
    QString prepayid; // WeChat Pay's
    State state = State::Ordering;
    PayBlock payBlock;
};

LQRechargeManager *LQRechargeManager::getInstance()
{
    auto &manager = rechargeManagerInstance();
    if (!manager)
        manager.reset(new LQRechargeManager());
    return manager.get();
}

void LQRechargeManager::resetInstance()
{
    rechargeManagerInstance().reset();
}

QString LQRechargeManager::orderid() const
{
    // Empty until the service has answered with an order. After the end it keeps the last order
    // until the next recharge replaces it.
    return m_current ? m_current->orderid : QString();
}

LQRechargeManager::~LQRechargeManager()
{
    m_guard.end();
}

std::function<void(const QString &msg, int code)> LQRechargeManager::failureOf(
    const RechargePtr &recharge)
{
    // Adapts the service's failure callback, which passes the message first, to report, which
    // takes the code first.
    return guarded([this, recharge](const QString &msg, int code) { report(recharge, code, msg); });
}

void LQRechargeManager::report(const RechargePtr &recharge, int code, const QString &msg)
{
    // Null stands for a store transaction without a recharge in this run; Done means it was
    // already reported or has been replaced. Neither has a block to call.
    if (!recharge || recharge->state == Recharge::State::Done) {
        LQLog(QStringLiteral("--->充值已结束, 结果只记录: %1").arg(code));
        return;
    }
    // Marked before the block runs, because the block may itself start another recharge and must
    // find this one closed.
    recharge->state = Recharge::State::Done;
    // The block is copied so that it survives its own call: starting a new recharge inside it can
    // release the object it came from.
    if (const PayBlock block = recharge->payBlock)
        block(code, msg);
}

LQRechargeManager::RechargePtr LQRechargeManager::waitingFor(const QString &orderid) const
{
    // Once a recharge is Confirming or Done it no longer matches, which filters out repeated
    // results.
    if (!m_current || m_current->state != Recharge::State::WaitingForApp)
        return nullptr;
    // An empty order matches whatever is waiting, but a named one must be equal: with A12 waiting,
    // a result for A11 finds nothing.
    if (!orderid.isEmpty() && orderid != m_current->orderid)
        return nullptr;
    return m_current;
}

void LQRechargeManager::doRechargeWithModel(
    const std::shared_ptr<LQRechargeDataModel> &model, quint32 payType, PayBlock payBlock)
{
    // Without a model the current recharge stays untouched and payBlock is not called.
    if (LQBaseModel::isNullWithModel(model)) {
        LQLog(QStringLiteral("--->调用充值失败, rechargeModel为空"));
        return;
    }
    // An earlier recharge still waiting for its app ends here, silently.
    if (m_current && m_current->state <= Recharge::State::WaitingForApp)
        m_current->state = Recharge::State::Done;
    // A predecessor in Confirming is not ended, as its payment may already have been made; its
    // callbacks still hold it and report to its own block. The values in braces follow the field
    // order of Recharge, so the two must change together.
    m_current = std::make_shared<Recharge>(
        Recharge { ++m_serial, payType, {}, {}, Recharge::State::Ordering, std::move(payBlock) });
    switch (payType) {
    case 1:
        return doAliPayRechargeWithModel(m_current, model);
    case 2:
        return doWechatRechargeWithModel(m_current, model);
    default:
        // Any type other than 1 and 2 lands here, and the order must carry 0 instead of the number
        // passed in.
        m_current->road = 0;
        return doAppStoreRechargeWithModel(m_current, model);
    }
}

void LQRechargeManager::createOrder(const RechargePtr &recharge,
    const std::shared_ptr<LQRechargeDataModel> &model,
    std::function<void(const QVariantMap &reply)> next)
{
    LQPaymentHttpRequest::payCreateOrderWithAmount(model->amount.toLongLong(), recharge->road,
        model->shadowCid,
        guarded([recharge, next](const QString &orderid, const QVariantMap &reply) {
            // The recharge may have been replaced while the order was being created; stopping here
            // keeps the old one from opening a payment app.
            if (recharge->state == Recharge::State::Done)
                return;
            // Stored before next runs, because the later steps pay for, query and match by this
            // order.
            recharge->orderid = orderid;
            next(reply);
        }),
        failureOf(recharge));
}

void LQRechargeManager::doAppStoreRechargeWithModel(
    const RechargePtr &recharge, const std::shared_ptr<LQRechargeDataModel> &model)
{
    // The observer has to be in place before a payment is queued. Handing the stored callback back
    // in leaves it unchanged.
    startStoreObserver(m_balanceChanged);
    createOrder(recharge, model, [this, recharge, model](const QVariantMap &) {
        QStringList ids;
        // Asks for the whole known product list, not just the chosen item, leaving out empty and
        // repeated ids.
        for (const auto &product : LQCacheDataShare::shareStore()->appStoreModelArray()) {
            const QString appleid = product->valueForKey("appleid").toString();
            if (!appleid.isEmpty() && !ids.contains(appleid))
                ids << appleid;
        }
        recharge->state = Recharge::State::WaitingForApp;
        auto &store = platform::InAppStore::defaultQueue();
        store.requestProducts(ids,
            guarded([this, recharge, model](const QList<platform::InAppStore::Product> &) {
                // A newer recharge may have ended this one while the products were loading, in
                // which case nothing may be charged.
                if (recharge->state == Recharge::State::Done)
                    return;
                // The order travels with the payment and comes back in the transaction, which is
                // how appStorePayResultWithTransaction finds the recharge.
                platform::InAppStore::defaultQueue().addPayment(
                    model->appleid, recharge->orderid, guarded([this, recharge](const QString &) {
                        report(recharge, -1, kPayFailedText);
                    }));
            }),
            guarded([this, recharge](const QString &) {
                report(recharge, -1, QStringLiteral("获取支付列表失败"));
            }));
    });
}

void LQRechargeManager::startStoreObserver(std::function<void()> balanceChanged)
{
    // An empty callback keeps the earlier one. The member is read when a payment is confirmed, so
    // a replacement works without registering the observer again.
    if (balanceChanged)
        m_balanceChanged = std::move(balanceChanged);
    if (m_observing)
        return;
    m_observing = true;
    platform::InAppStore::defaultQueue().setObserver(
        guarded([this](const platform::InAppStore::Transaction &t) {
            appStorePayResultWithTransaction(t);
        }));
}

void LQRechargeManager::appStorePayResultWithTransaction(
    const platform::InAppStore::Transaction &transaction)
{
    using State = platform::InAppStore::TransactionState;
    // A restored transaction of an earlier run has no recharge of its own.
    RechargePtr recharge
        = m_current && m_current->orderid == transaction.orderid ? m_current : nullptr;
    auto &store = platform::InAppStore::defaultQueue();
    // Nothing was bought, so there is no receipt to send: the transaction is finished at once and
    // its state number becomes the reported code.
    if (transaction.state != State::Purchased) {
        store.finishTransaction(transaction.transactionId);
        return report(recharge, int(transaction.state), kPayFailedText);
    }
    // From here on a new recharge no longer ends this one.
    if (recharge)
        recharge->state = Recharge::State::Confirming;
    const QString transactionId = transaction.transactionId;
    LQPaymentHttpRequest::payNotifyHandleWithOrderid(transaction.orderid, transaction.receipt,
        guarded([this, recharge, transactionId](const QString &, int) {
            // Finished only once the service has taken the receipt. Finishing earlier would lose
            // the payment if the upload failed, since the store does not deliver a finished
            // transaction again.
            platform::InAppStore::defaultQueue().finishTransaction(transactionId);
            // Also runs for a restored transaction, where report merely logs, so the balance
            // display can still be refreshed.
            if (m_balanceChanged)
                m_balanceChanged();
            report(recharge, 1, kPaidText);
        }),
        guarded([this, recharge, transactionId](const QString &msg, int code) {
            // Kept for the next start unless the service refused it for good.
            if (code != kLocalFailure)
                platform::InAppStore::defaultQueue().finishTransaction(transactionId);
            report(recharge, code, msg);
        }));
}

void LQRechargeManager::doAliPayRechargeWithModel(
    const RechargePtr &recharge, const std::shared_ptr<LQRechargeDataModel> &model)
{
    createOrder(recharge, model, [this, recharge](const QVariantMap &order) {
        // The configuration's content is not used; the step acts as a gate, and its failure ends
        // the recharge before Alipay opens.
        LQPaymentHttpRequest::getAliPayConfigWithSuccess(
            guarded([this, recharge, order](const std::shared_ptr<LQAliPayConfigModel> &) {
                if (recharge->state == Recharge::State::Done)
                    return;
                // The order's payInfo is Base64 and has to be decoded into the text that Alipay
                // takes.
                const QString orderText = QString::fromUtf8(
                    QByteArray::fromBase64(order.value("payInfo").toString().toLatin1()));
                // Set before the hand-over, because aliPayResult ignores results for a recharge
                // that is not waiting.
                recharge->state = Recharge::State::WaitingForApp;
                // The payment service keeps this callback for an unknown time; a weak pointer
                // stops it from holding on to a recharge that is over and replaced.
                const std::weak_ptr<Recharge> weak = recharge;
                platform::AlipayStandin::defaultService().payOrder(
                    orderText, kAlipayScheme, guarded([this, weak](const QVariantMap &dict) {
                        if (const RechargePtr r = weak.lock())
                            aliPayResult(r, dict);
                    }));
            }),
            failureOf(recharge));
    });
}

// Takes results that arrive through handleOpenURL. They carry no recharge, so it is looked up by
// order; the direct callback of payOrder already knows its own. Both then meet in aliPayResult,
// where the first to arrive counts.
void LQRechargeManager::aliPayResultWithDict(const QVariantMap &dict)
{
    if (dict.isEmpty()) {
        LQLog(QStringLiteral("--->支付宝支付结果为空"));
        return;
    }
    const RechargePtr recharge = waitingFor(rechargeAlipayOrderOf(dict));
    if (!recharge) {
        LQLog(QStringLiteral("--->支付宝支付结果无对应的充值, 已忽略"));
        return;
    }
    aliPayResult(recharge, dict);
}

void LQRechargeManager::aliPayResult(const RechargePtr &recharge, const QVariantMap &dict)
{
    if (dict.isEmpty()) {
        LQLog(QStringLiteral("--->支付宝支付结果为空"));
        return;
    }
    // The other road's copy of a result already taken.
    if (recharge->state != Recharge::State::WaitingForApp) {
        LQLog(QStringLiteral("--->支付宝支付结果已处理, 已忽略"));
        return;
    }
    // A missing resultStatus reads as 0 and is reported as a general failure.
    const int status = dict.value("resultStatus").toInt();
    // 9000 is only the app's word for it; success is reported after the service has confirmed the
    // order.
    if (status == kAlipayPaid)
        return queryOrder(recharge);
    report(recharge, status, rechargeAlipayMessage(status));
}

void LQRechargeManager::doWechatRechargeWithModel(
    const RechargePtr &recharge, const std::shared_ptr<LQRechargeDataModel> &model)
{
    // Checked before createOrder, so no order is left at the service when WeChat cannot be opened.
    if (!platform::WechatPayStandin::isWXAppInstalled())
        return report(recharge, -1, QStringLiteral("请安装微信客户端"));
    createOrder(recharge, model, [this, recharge](const QVariantMap &order) {
        LQPaymentHttpRequest::getWechatConfigWithSuccess(
            guarded([recharge, order](std::shared_ptr<LQWechatConfigModel> config) {
                if (recharge->state == Recharge::State::Done)
                    return;
                // The order's "wx" part is filled into the configuration before any field is read;
                // registering and sending rely on the merged values.
                config->setValueWithDict(order.value("wx"));
                platform::WechatPayStandin::registerApp(
                    config->appid, LQDeviceHelper::getChannelId());
                // The id and the state are set before the request goes out, since onResp needs
                // both to recognise the reply.
                recharge->prepayid = config->prepayid;
                recharge->state = Recharge::State::WaitingForApp;
                platform::WechatPayStandin::sendReq({ .partnerId = config->mchid,
                    .prepayId = config->prepayid,
                    .nonceStr = config->noncestr,
                    .timeStamp = config->timestamp.toUInt(),
                    .package = config->packinfo,
                    .sign = config->sign });
            }),
            failureOf(recharge));
    });
}

void LQRechargeManager::onResp(const platform::WechatResp &resp)
{
    if (resp.kind != platform::WechatResp::Kind::Pay)
        return;
    // The reply must belong to a WeChat recharge that is still waiting. If it names a prepay id,
    // that must match: a late reply for an earlier id is ignored, while one without an id goes to
    // the current recharge.
    const RechargePtr recharge = m_current && m_current->road == 2
            && m_current->state == Recharge::State::WaitingForApp
            && (resp.prepayId.isEmpty() || resp.prepayId == m_current->prepayid)
        ? m_current
        : nullptr;
    if (!recharge) {
        LQLog(QStringLiteral("--->微信支付结果无对应的充值, 已忽略"));
        return;
    }
    if (resp.errCode == 0)
        return queryOrder(recharge);
    const auto [code, msg] = rechargeWechatFailure(resp.errCode);
    report(recharge, code, msg);
}

void LQRechargeManager::queryOrder(const RechargePtr &recharge)
{
    // Changed before the query starts, so a second copy of the result is ignored and a new
    // recharge does not end this one.
    recharge->state = Recharge::State::Confirming;
    LQPaymentHttpRequest::payOrderQueryWithOrderid(recharge->orderid, kQueryRetries,
        guarded([this, recharge](const QString &) { report(recharge, 1, kPaidText); }),
        guarded([this, recharge](const QString &msg, int code) {
            // Only a definite refusal counts as failure. After any other error, such as an
            // unanswered query, the money may already have been paid, so the outcome is reported
            // as unconfirmed.
            if (LQPaymentHttpRequest::isOrderRefused(code))
                report(recharge, code, msg);
            else
                report(recharge, kUnconfirmed, kUnconfirmedText);
        }));
}

bool LQRechargeManager::handleOpenURL(const QUrl &url)
{
    // These two hosts mark Alipay's return. The URL counts as handled even if its result is later
    // ignored; every other URL goes to WeChat with this object as the receiver, which leads to
    // onResp.
    const QString host = url.host().toLower();
    if (host == "safepay" || host == "platformapi") {
        platform::AlipayStandin::defaultService().processOrderWithPaymentResult(
            url, [this](const QVariantMap &dict) { aliPayResultWithDict(dict); });
        return true;
    }
    return platform::WechatPayStandin::handleOpenURL(url, this);
}
