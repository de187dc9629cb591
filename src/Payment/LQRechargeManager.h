#pragma once

#include "Guard.h"
#include "InAppStore.h"
#include "WechatPayStandin.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

class LQRechargeDataModel;

// Carries out a recharge of diamonds: an order of the accounts server, paid
// through the store (0), Alipay (1) or WeChat Pay (2; any other type takes the
// store's road), confirmed by the server, and reported once to the caller as
// a code (1 paid) and a message.
//
// Each recharge keeps its own order id, road and callback. A pay app's answer
// goes to the recharge of the order it names; one for no waiting recharge or
// for another order is logged and ignored, and a URL alone never counts as
// paid: Alipay and WeChat Pay are paid when the order query says so, the
// store when the service accepted the receipt. A new recharge ends one still
// waiting for its app: the earlier one reports nothing more.
class LQRechargeManager : public platform::WechatApiDelegate
{
public:
    using PayBlock = std::function<void(int code, const QString &msg)>;
    static constexpr int kQueryRetries = 3;
    // The pay app said paid but the service never confirmed the order: it
    // may still be credited. Reported with kUnconfirmedText, never as code 1,
    // which is the confirmed payment alone.
    static constexpr int kUnconfirmed = -1100;
    static inline const QString kUnconfirmedText = QStringLiteral("订单确认中，请稍后查看余额");
    static inline const QString kAlipayScheme = QStringLiteral("lqalipay");

    static LQRechargeManager *getInstance();
    // Tests: a fresh manager.
    static void resetInstance();

    void doRechargeWithModel(
        const std::shared_ptr<LQRechargeDataModel> &model, quint32 payType, PayBlock payBlock);
    // Alipay's result dictionary (its own callback or an opened URL).
    void aliPayResultWithDict(const QVariantMap &dict);
    void onResp(const platform::WechatResp &resp) override;
    // An opened payment URL (Alipay's "safepay"/"platformapi", WeChat's "pay").
    bool handleOpenURL(const QUrl &url);
    // After sign-in: the store's unfinished transactions go over with their
    // own order ids; balanceChanged runs after one was accepted.
    void startStoreObserver(std::function<void()> balanceChanged = {});

    QString orderid() const;

private:
    struct Recharge;
    using RechargePtr = std::shared_ptr<Recharge>;

    LQRechargeManager() = default;
    // Wraps a reply handler so that it does nothing once the manager is gone.
    template <class F> auto guarded(F f) { return m_guard.bind(std::move(f)); }
    void report(const RechargePtr &recharge, int code, const QString &msg);
    std::function<void(const QString &msg, int code)> failureOf(const RechargePtr &recharge);
    void createOrder(const RechargePtr &recharge, const std::shared_ptr<LQRechargeDataModel> &model,
        std::function<void(const QVariantMap &reply)> next);
    void doAppStoreRechargeWithModel(
        const RechargePtr &recharge, const std::shared_ptr<LQRechargeDataModel> &model);
    void appStorePayResultWithTransaction(const platform::InAppStore::Transaction &transaction);
    void doAliPayRechargeWithModel(
        const RechargePtr &recharge, const std::shared_ptr<LQRechargeDataModel> &model);
    void aliPayResult(const RechargePtr &recharge, const QVariantMap &dict);
    void doWechatRechargeWithModel(
        const RechargePtr &recharge, const std::shared_ptr<LQRechargeDataModel> &model);
    void queryOrder(const RechargePtr &recharge);
    // The recharge waiting for its app with that order (empty: the waiting one).
    RechargePtr waitingFor(const QString &orderid) const;

    RechargePtr m_current;
    quint64 m_serial = 0;
    bool m_observing = false;
    std::function<void()> m_balanceChanged;
    platform::Guard m_guard;

public:
    ~LQRechargeManager() override;
};
