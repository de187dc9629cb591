// Recharges end to end against the stand-in's accounts server, store backend
// and pay apps, on the hand clock.
#include "AlipayStandin.h"
#include "InAppStore.h"
#include "LQCacheDataShare.h"
#include "LQRechargeDataModel.h"
#include "LQRechargeManager.h"
#include "RunLoop.h"
#include "Settings.h"
#include "SignedInStandinTest.h"
#include "StandinApi.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace
{

// Every report a recharge made.
struct RechargeReports {
    // Reports are appended and not overwritten, so one delivered twice shows up as a second entry.
    QList<QPair<int, QString>> calls;
    LQRechargeManager::PayBlock block()
    {
        // The block keeps a pointer to this object, which must therefore stay in place until the
        // recharge can no longer report.
        return [this](int code, const QString &msg) { calls.append({ code, msg }); };
    }
};

std::shared_ptr<LQRechargeDataModel> rechargeProduct(const QString &list, const QString &reid)
{
    QFile file(lqtest::standinDataDir() + "/config/recharge.json");
    const QVariantMap seed = file.open(QIODevice::ReadOnly)
        ? QJsonDocument::fromJson(file.readAll()).toVariant().toMap()
        : QVariantMap();
    for (const QVariant &entry : seed.value(list).toList()) {
        if (entry.toMap().value("reid").toString() == reid)
            return LQBaseModel::initWithJsonDict<LQRechargeDataModel>(entry);
    }
    return nullptr;
}

class RechargeManagerStandinTest : public SignedInStandinTest
{
protected:
    void SetUp() override
    {
        SignedInStandinTest::SetUp();
        ASSERT_TRUE(m_dataDir.isValid());
        auto &settings = platform::Settings::shared();
        settings.set("accounts-base", service.httpBase());
        // The folder belongs to the fixture, so data saved there survives a stop and start of the
        // client within a test but does not reach the next test.
        settings.set("data-dir", m_dataDir.path());
        settings.set("wechat-installed", "yes");
        startClient();
        // The pay apps return to the client as an opened URL would.
        service.pay().setUrlOpener([this](const QString &url) {
            openedUrls << url;
            // The URL is handled on a later turn of the loop and not inside the opener's call. The
            // manager is looked up only then, so the result goes to the instance that exists at
            // that moment.
            platform::RunLoop::main()
                .post([url] { LQRechargeManager::getInstance()->handleOpenURL(QUrl(url)); })
                .detach();
        });
    }
    void TearDown() override
    {
        // The client is stopped before the base fixture goes. The callback setting belongs to a
        // shared service and is put back to false for the tests that follow.
        stopClient();
        platform::AlipayStandin::defaultService().setAnswersThroughCallback(false);
        SignedInStandinTest::TearDown();
    }

    // A client start: the store's products known, the purchase sheet bought.
    void startClient()
    {
        // These two products make up the whole store list, which is why a purchase of 301 alone
        // asks the store for both product ids.
        LQModelArray store;
        for (const QString &reid : { "301", "302" })
            store << rechargeProduct("iosData", reid);
        LQCacheDataShare::shareStore()->setAppStoreModelArray(store);
        // The purchase sheet is answered with yes at once, so no test has to tap it.
        platform::InAppStore::defaultQueue().setConfirmation(
            [](const platform::InAppStore::Product &, std::function<void(bool)> answer) {
                answer(true);
            });
    }
    void stopClient()
    {
        // Plays the end of the client process. Unfinished transactions outlast the queue's reset:
        // the interrupted purchase is found there again after startClient().
        LQRechargeManager::resetInstance();
        platform::InAppStore::defaultQueue().reset();
    }

    // Drives the sockets and the hand clock until the reports settle.
    void settle(const RechargeReports &reports, int expected = 1)
    {
        // Waits in two stages: first until the expected number of reports is in, at most 10000 ms,
        // then another 1500 ms in any case. The second stage gives a surplus report or query the
        // time to appear.
        pumpUntil([&] { return reports.calls.size() >= expected; }, 10000);
        pumpUntil([] { return false; }, 1500);
    }

    qint64 balance(const char *key = "diamond")
    {
        // Read from the service's own record of user 10001, not from the client, so it shows what
        // was really credited.
        return service.users().byUid("10001")->profile.value(key).toLongLong();
    }

    QStringList openedUrls;

private:
    QTemporaryDir m_dataDir;
};

using Reports = QList<QPair<int, QString>>;

// The one report, the one notice to the service, the credit of 42 and the empty queue are checked
// together, since a purchase left unfinished would be handed over again at the next start.
TEST_F(RechargeManagerStandinTest, AStorePurchaseIsCreditedOnceAndFinished)
{
    const qint64 before = balance();
    RechargeReports reports;
    LQRechargeManager::getInstance()->doRechargeWithModel(
        rechargeProduct("iosData", "301"), 0, reports.block());
    settle(reports);
    EXPECT_EQ(reports.calls, (Reports { { 1, "支付成功" } }));
    EXPECT_EQ(balance(), before + 42);
    EXPECT_EQ(sent("payhandle/appstore/notify.do").size(), 1);
    EXPECT_EQ(sent("storeapp/products").value(0).value("ids").toString(),
        "standin.diamond.6,standin.diamond.30")
        << "every product of the store's list is asked for";
    EXPECT_TRUE(platform::InAppStore::defaultQueue().unfinishedTransactions().isEmpty());
}

TEST_F(RechargeManagerStandinTest, AnInterruptedPurchaseGoesOverAtTheNextStartOnce)
{
    const qint64 before = balance();
    // The notice reaches the service but its answer is held back, which stops the purchase between
    // payment and confirmation.
    service.api().hold("payhandle/appstore/notify.do");
    RechargeReports reports;
    LQRechargeManager::getInstance()->doRechargeWithModel(
        rechargeProduct("iosData", "301"), 0, reports.block());
    ASSERT_TRUE(pumpUntil(
        [this] { return service.api().heldCount("payhandle/appstore/notify.do") == 1; }, 10000));
    // Kept from the first notice, to compare with the one sent after the restart.
    const QString orderid
        = sent("payhandle/appstore/notify.do").value(0).value("orderid").toString();
    // The client dies before the service's answer; the answer is lost.
    stopClient();
    // The answer is let go when no client is left to take it, so the first reports object must
    // stay empty.
    service.api().release("payhandle/appstore/notify.do");
    pumpUntil([] { return false; }, 500);
    EXPECT_TRUE(reports.calls.isEmpty());

    startClient();
    ASSERT_EQ(platform::InAppStore::defaultQueue().unfinishedTransactions().size(), 1);
    int refreshed = 0;
    // The new manager finds the unfinished transaction and hands it over; the callback runs once
    // that is done.
    LQRechargeManager::getInstance()->startStoreObserver([&refreshed] { ++refreshed; });
    ASSERT_TRUE(pumpUntil([&refreshed] { return refreshed == 1; }, 10000));
    // Both notices carry the same order and receipt, and the balance still rises by 42 and not by
    // 84.
    const QList<QVariantMap> notices = sent("payhandle/appstore/notify.do");
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[1].value("orderid").toString(), orderid) << "handed over with its own order";
    EXPECT_EQ(notices[1].value("receipt"), notices[0].value("receipt"));
    EXPECT_EQ(balance(), before + 42) << "credited once";
    EXPECT_TRUE(platform::InAppStore::defaultQueue().unfinishedTransactions().isEmpty());
}

// A paid result is reported only after the service has confirmed the order, so each successful
// case has at least one query. A cancel is reported with the pay app's own code and asks nothing.
TEST_F(RechargeManagerStandinTest, AlipayAndWechatPayAreConfirmedByTheOrderQuery)
{
    const struct {
        const char *name;
        // Chooses the way to pay: 1 is Alipay and 2 is WeChat; the store purchases above pass 0.
        quint32 payType;
        StandinPay::AppOutcome outcome;
        bool bothRoads;
        Reports reports;
        // One query is enough when the service already knows of the payment. With the late notice
        // the first two find the order still waiting and the third finds it paid.
        int queries;
        qint64 credit;
        qint64 coins; // the product's "送100耀币"
    } cases[] = {
        { "alipay by URL", 1, StandinPay::AppOutcome::Pay, false, { { 1, "支付成功" } }, 1, 60,
            100 },
        { "alipay by both roads", 1, StandinPay::AppOutcome::Pay, true, { { 1, "支付成功" } }, 1,
            60, 100 },
        { "alipay with a late vendor notice", 1, StandinPay::AppOutcome::LateNotice, false,
            { { 1, "支付成功" } }, 3, 60, 100 },
        { "alipay cancelled", 1, StandinPay::AppOutcome::Cancel, false,
            { { 6001, "用户中途取消" } }, 0, 0, 0 },
        { "wechat by URL", 2, StandinPay::AppOutcome::Pay, false, { { 1, "支付成功" } }, 1, 60,
            100 },
        { "wechat cancelled", 2, StandinPay::AppOutcome::Cancel, false, { { -2, "取消并返回" } }, 0,
            0, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the number of queries below belongs to this recharge alone.
        service.api().clearReceived();
        service.pay().setAppOutcome(c.outcome);
        platform::AlipayStandin::defaultService().setAnswersThroughCallback(c.bothRoads);
        // The credits add up over the cases, so both balances are taken anew each time: a paid
        // case adds 60 diamonds and 100 coins, a cancelled one nothing.
        const qint64 before = balance();
        const qint64 coinsBefore = balance("gold");
        RechargeReports reports;
        LQRechargeManager::getInstance()->doRechargeWithModel(
            rechargeProduct("thirdData", "201"), c.payType, reports.block());
        settle(reports);
        EXPECT_EQ(reports.calls, c.reports);
        EXPECT_EQ(sent("order/query.do").size(), c.queries);
        EXPECT_EQ(balance(), before + c.credit);
        EXPECT_EQ(balance("gold"), coinsBefore + c.coins);
    }
}

TEST_F(RechargeManagerStandinTest, WechatNotInstalledAndForeignResponsesChangeNothing)
{
    // The setting takes effect without a restart of the client: the same manager refuses the first
    // recharge and accepts the second once it says "yes".
    platform::Settings::shared().set("wechat-installed", "no");
    RechargeReports missing;
    LQRechargeManager::getInstance()->doRechargeWithModel(
        rechargeProduct("thirdData", "201"), 2, missing.block());
    settle(missing);
    EXPECT_EQ(missing.calls, (Reports { { -1, "请安装微信客户端" } }));
    // The refusal comes before any request, so no order is left behind at the service.
    EXPECT_TRUE(service.api().received().isEmpty());

    platform::Settings::shared().set("wechat-installed", "yes");
    service.pay().setAppOutcome(StandinPay::AppOutcome::NoAnswer);
    RechargeReports waiting;
    LQRechargeManager::getInstance()->doRechargeWithModel(
        rechargeProduct("thirdData", "201"), 2, waiting.block());
    ASSERT_TRUE(pumpUntil([this] { return sent("payapp/weixin").size() == 1; }, 10000));
    // A response of another kind must neither end the waiting recharge nor start an order query,
    // even though its code is 0.
    LQRechargeManager::getInstance()->onResp({ platform::WechatResp::Kind::Other, 0, {} });
    pumpUntil([] { return false; }, 500);
    EXPECT_TRUE(waiting.calls.isEmpty());
    EXPECT_TRUE(sent("order/query.do").isEmpty());
}

// A missing pay info does not stop the client: the pay app is still called, and the failure that
// is reported is 4000.
TEST_F(RechargeManagerStandinTest, AnOrderReplyWithoutPayInfoStillReachesTheApp)
{
    service.pay().setOmitPayInfo(true);
    RechargeReports reports;
    LQRechargeManager::getInstance()->doRechargeWithModel(
        rechargeProduct("thirdData", "201"), 1, reports.block());
    settle(reports);
    EXPECT_EQ(sent("payapp/alipay").size(), 1);
    EXPECT_EQ(reports.calls, (Reports { { 4000, "订单支付失败" } }));
}

TEST_F(RechargeManagerStandinTest, AForgedPayUrlIsNeverAResult)
{
    auto *manager = LQRechargeManager::getInstance();
    // arg() replaces only %1, the lowest-numbered marker, so the escapes stay intact and the same
    // text can be filled with different order numbers.
    const QString paid
        = QStringLiteral("lqalipay://safepay/?resultStatus=9000&result=out_trade_no%3D%22%1%22");
    // Nothing waiting: nothing sent.
    EXPECT_TRUE(manager->handleOpenURL(QUrl(paid.arg("LQ00000001"))));
    // The URL counts as handled even with no recharge waiting, but it must not cause a request;
    // the short run gives one time to show.
    pumpUntil([] { return false; }, 300);
    EXPECT_TRUE(service.api().received().isEmpty());

    service.pay().setAppOutcome(StandinPay::AppOutcome::NoAnswer);
    const qint64 before = balance();
    RechargeReports reports;
    manager->doRechargeWithModel(rechargeProduct("thirdData", "201"), 1, reports.block());
    ASSERT_TRUE(pumpUntil([this] { return sent("payapp/alipay").size() == 1; }, 10000));
    // Another order's result is ignored; the waiting order's forged one is
    // asked of the service, which never says paid.
    manager->handleOpenURL(QUrl(paid.arg("LQ99999999")));
    pumpUntil([] { return false; }, 300);
    EXPECT_TRUE(sent("order/query.do").isEmpty());
    // Now the number matches the waiting order, so the claim is checked with the service. Four
    // queries bring no confirmation, and the recharge ends as unconfirmed with the balance
    // unchanged.
    manager->handleOpenURL(QUrl(paid.arg(service.pay().lastOrderId())));
    settle(reports);
    EXPECT_EQ(reports.calls,
        (Reports { { LQRechargeManager::kUnconfirmed, LQRechargeManager::kUnconfirmedText } }))
        << "never code 1, which says paid";
    EXPECT_EQ(sent("order/query.do").size(), 4);
    EXPECT_EQ(balance(), before);
}

TEST_F(RechargeManagerStandinTest, AnEarlierRechargesLateResultNeverReachesTheNext)
{
    auto *manager = LQRechargeManager::getInstance();
    service.pay().setAppOutcome(StandinPay::AppOutcome::NoAnswer);
    RechargeReports first;
    manager->doRechargeWithModel(rechargeProduct("thirdData", "201"), 1, first.block());
    ASSERT_TRUE(pumpUntil([this] { return sent("payapp/alipay").size() == 1; }, 10000));
    // Has to be read before the second recharge, after which lastOrderId() gives the newer order.
    const QString firstOrder = service.pay().lastOrderId();
    RechargeReports second;
    manager->doRechargeWithModel(rechargeProduct("thirdData", "202"), 1, second.block());
    ASSERT_TRUE(pumpUntil([this] { return sent("payapp/alipay").size() == 2; }, 10000));
    // A cancel for the first order arrives while the second is waiting. The order number tells
    // them apart, so neither recharge gets a report.
    manager->handleOpenURL(
        QUrl(QStringLiteral("lqalipay://safepay/?resultStatus=6001&result=out_trade_no%3D%22%1%22")
                 .arg(firstOrder)));
    pumpUntil([] { return false; }, 500);
    EXPECT_TRUE(first.calls.isEmpty()) << "ended by the second recharge";
    EXPECT_TRUE(second.calls.isEmpty());
    // The manager still waits for the second order after the stray result.
    EXPECT_EQ(manager->orderid(), service.pay().lastOrderId());
}

} // namespace
