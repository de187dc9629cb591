// The wallet's requests against the stand-in's accounts server and pay services.
#include "LQAliPayConfigModel.h"
#include "LQPaymentHttpRequest.h"
#include "LQWechatConfigModel.h"
#include "ObfuseTableBase64.h"
#include "Settings.h"
#include "SignedInStandinTest.h"
#include "StandinApi.h"

#include <QJsonDocument>

namespace
{

using Pay = LQPaymentHttpRequest;

// What one operation answered: its success values, or {msg, code}.
struct PayAnswer {
    // Answers are counted instead of flagged, so a second callback raises the sum to 2 and
    // settle() can report it.
    int successes = 0;
    int failures = 0;
    // Both outcomes share this list: a success stores what its callback delivered, a failure
    // stores the message and then the code as text. A check on values alone therefore also shows
    // which of the two came.
    QStringList values;
};

// The returned callback holds a reference, so the PayAnswer must outlive the request. The tests
// keep it on the stack and settle it before it goes out of scope.
Pay::Failure payFailure(PayAnswer &a)
{
    return [&a](const QString &msg, int code) {
        ++a.failures, a.values = { msg, QString::number(code) };
    };
}

// The helpers below start one request and write its outcome into a PayAnswer; the test then calls
// settle(), or settleRefusal() when no request may leave, before it looks at the values.
class PaymentHttpRequestTest : public SignedInStandinTest
{
protected:
    void SetUp() override
    {
        SignedInStandinTest::SetUp();
        // The payment requests use a base address of their own, separate from the api-base that
        // the base fixture sets. The base SetUp() must run first because it starts the service
        // whose address is taken here.
        platform::Settings::shared().set("accounts-base", service.httpBase());
    }

    // Drives the sockets and the hand clock (the 1 s retries) until the answer
    // came, then a while longer to see that it came once.
    void settle(const PayAnswer &a)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its
        // own checks with an empty answer.
        ASSERT_TRUE(pumpUntil([&a] { return a.successes + a.failures > 0; }, 10000));
        // The condition is never true, so the pump runs its full time. That gives a retry still
        // pending after the answer a chance to fire and be counted.
        pumpUntil([] { return false; }, 1500);
        EXPECT_EQ(a.successes + a.failures, 1) << "answered more than once";
    }

    // Drives without waiting for an answer: for refusals made in the call.
    void settleRefusal(const PayAnswer &a)
    {
        // There is nothing to wait for, but a request sent by mistake needs time to arrive before
        // the received list is read.
        pumpUntil([] { return false; }, 200);
        EXPECT_EQ(a.failures, 1);
        EXPECT_EQ(a.successes, 0);
        // signIn() emptied this list, so whatever is in it was sent by the call under test.
        EXPECT_TRUE(service.api().received().isEmpty());
    }

    // On success values holds the order id at 0 and the payInfo text at 1. On failure position 0
    // is the message, so tests that read the id depend on the order having succeeded.
    void createOrder(PayAnswer &a, qint64 amount, quint32 paytype, const QString &shadowCid = {})
    {
        Pay::payCreateOrderWithAmount(
            amount, paytype, shadowCid,
            [&a](const QString &orderid, const QVariantMap &reply) {
                ++a.successes, a.values = { orderid, reply.value("payInfo").toString() };
            },
            payFailure(a));
    }

    // retries counts the repeats after the first request: 3 allows up to four requests, 0 allows
    // one.
    void query(PayAnswer &a, const QString &orderid, int retries)
    {
        Pay::payOrderQueryWithOrderid(
            orderid, retries, [&a](const QString &id) { ++a.successes, a.values = { id }; },
            payFailure(a));
    }

    // The receipt is passed as raw bytes; the request itself turns it into Base64 for the wire.
    void notify(PayAnswer &a, const QString &orderid, const QByteArray &receipt)
    {
        Pay::payNotifyHandleWithOrderid(
            orderid, receipt,
            [&a](const QString &id, int code) {
                ++a.successes, a.values = { id, QString::number(code) };
            },
            payFailure(a));
    }

    // Reads the profile held by the service, not the client's copy, so a credit is seen where it
    // is booked. It relies on 10001 being a seeded user.
    QString balance()
    {
        return service.users().byUid("10001")->profile.value("diamond").toString();
    }
};

TEST_F(PaymentHttpRequestTest, AnOrderCarriesTheNineMembersInTheSharedAlphabet)
{
    PayAnswer a;
    createOrder(a, 6, 1);
    settle(a);
    // After a failure values holds the message and code, so joining them explains a failed
    // assertion.
    ASSERT_EQ(a.successes, 1) << a.values.join(' ').toStdString();
    EXPECT_EQ(a.values.value(0), service.pay().lastOrderId());
    EXPECT_FALSE(a.values.value(1).isEmpty()) << "the signed Alipay order text";
    const QList<QVariantMap> params = sent("lq/pay.do");
    ASSERT_EQ(params.size(), 1);
    EXPECT_EQ(params[0].value("appid").toString(), "12");
    // The data member is JSON encoded with the shared table. decode() gives an optional, which has
    // to be checked before it is dereferenced below.
    const std::optional<QString> json
        = ObfuseTableBase64::inst().decode(params[0].value("data").toString());
    ASSERT_TRUE(json);
    const QVariantMap order = QJsonDocument::fromJson(json->toUtf8()).toVariant().toMap();
    // The values are compared as text further down, because a number read from JSON does not come
    // back as the same variant type as the int 6 written here.
    const QVariantMap expected { { "partnerid", "12" }, { "userid", "10001" },
        { "product", "橙钻充值" }, { "desc", "橙钻充值" }, { "amount", 6 },
        { "paytype", "COOP_ALIPAY_EASY" }, { "channelid", "gf" }, { "os", "ios" },
        { "extrData", "unknow" } };
    // Both maps keep their keys sorted, so this finds missing and extra members alike, whatever
    // their order in the JSON.
    EXPECT_EQ(order.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(order.value(it.key()).toString(), it.value().toString())
            << it.key().toStdString();
    // The text comparison above would accept "6" as well as 6, so the raw JSON is searched for the
    // unquoted number.
    EXPECT_TRUE(json->contains(QStringLiteral("\"amount\":6"))) << "a number, not text";
    for (const QString &line : logLines)
        EXPECT_FALSE(line.contains("COOP_ALIPAY_EASY")) << "the order record is never logged";
}

TEST_F(PaymentHttpRequestTest, RefusalsSendNothing)
{
    // Each case makes one call that must fail inside the client, and names the message and code
    // expected from it.
    const struct {
        const char *name;
        std::function<void(PayAnswer &)> call;
        QStringList failure;
    } cases[] = {
        { "amount 0", [this](PayAnswer &a) { createOrder(a, 0, 1); },
            { "创建支付订单失败", "-1000" } },
        { "amount -5", [this](PayAnswer &a) { createOrder(a, -5, 0); },
            { "创建支付订单失败", "-1000" } },
        { "pay type 3", [this](PayAnswer &a) { createOrder(a, 6, 3); },
            { "创建支付订单失败", "-1000" } },
        { "no signed-in user",
            [this](PayAnswer &a) {
                // Drops the account that the loop has just signed in. The next round signs in
                // again, so the later cases are not affected.
                LQCacheDataShare::resetShareStore();
                createOrder(a, 6, 1);
            },
            { "创建支付订单失败", "-1000" } },
        { "empty receipt", [this](PayAnswer &a) { notify(a, "LQ1", {}); },
            { "支付通知回调失败", "-1000" } },
        { "empty order id", [this](PayAnswer &a) { notify(a, "", "r"); },
            { "支付通知回调失败", "-1000" } },
        { "query without order id", [this](PayAnswer &a) { query(a, "", 3); },
            { "支付通知回调失败", "-1000" } },
        { "diamonds 0",
            [](PayAnswer &a) {
                Pay::bondsExchangeDiamondWithDiamond(
                    0, [&a](const QVariantMap &, int) { ++a.successes; }, payFailure(a));
            },
            { "兑换橙钻数量小于等于0", "-1000" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Signing in every round restores the account after the "no signed-in user" case and
        // empties the received list that settleRefusal() inspects.
        signIn("10001");
        PayAnswer a;
        c.call(a);
        settleRefusal(a);
        EXPECT_EQ(a.values, c.failure);
    }
}

TEST_F(PaymentHttpRequestTest, AnOrderReplyWithoutOrderIdFails)
{
    // The reply has the code 1 but no order id, so the -1000 expected below comes from the
    // client's own check and not from the server.
    service.api().addHandler("lq/pay.do", [](const StandinHttpRequest &) {
        return QVariantMap { { "code", 1 } };
    });
    PayAnswer a;
    createOrder(a, 6, 0);
    settle(a);
    EXPECT_EQ(a.values, (QStringList { "创建支付订单失败", "-1000" }));
}

// One order is paid with one receipt, which is reported twice and then once more in altered form.
// The balance on the service may rise only by the first report.
TEST_F(PaymentHttpRequestTest, AStoreReceiptCreditsItsOrderOnceAndAForgedOneNothing)
{
    PayAnswer order;
    createOrder(order, 6, 0);
    settle(order);
    const QString orderid = order.values.value(0);
    // The purchase hands out the receipt as Base64 text. It is decoded here because notify() takes
    // the raw bytes and the request encodes them again.
    const QByteArray receipt = QByteArray::fromBase64(
        service.pay().buy("standin.diamond.6").value("receipt").toString().toLatin1());
    const QString before = balance();
    // The second round repeats the same order and receipt. It is answered with code 1 like the
    // first, yet the balance ends at before + 42 and not before + 84.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        PayAnswer a;
        notify(a, orderid, receipt);
        settle(a);
        EXPECT_EQ(a.values, (QStringList { orderid, "1" }));
    }
    EXPECT_EQ(balance().toLongLong(), before.toLongLong() + 42) << "credited once";
    const QString sentReceipt
        = sent("payhandle/appstore/notify.do").value(0).value("receipt").toString();
    // Comparing with Qt's default encoding, which inserts no line breaks, also proves that the
    // bytes arrive unchanged.
    EXPECT_EQ(sentReceipt, QString::fromLatin1(receipt.toBase64())) << "one-line Base64";

    QByteArray forged = receipt;
    // The product name in the paid receipt is swapped for another one, so its content no longer
    // matches what was bought.
    forged.replace("standin.diamond.6", "standin.diamond.30");
    PayAnswer refused;
    notify(refused, orderid, forged);
    settle(refused);
    // Success and failure both store the code second, so this position can be read whichever
    // callback came.
    EXPECT_EQ(refused.values.value(1).toInt(), StandinPay::kBadReceipt);
    EXPECT_EQ(balance().toLongLong(), before.toLongLong() + 42);
}

TEST_F(PaymentHttpRequestTest, TheOrderQueryAsksAgainOneSecondApartWhileRetriesLast)
{
    PayAnswer order;
    createOrder(order, 6, 1);
    settle(order);
    const QString orderid = order.values.value(0);
    // Codes 1 and 6 mean asking again, 2 and 5 count as paid, and 4 and 22000 end the chain at
    // once. With answers 1, 1, 2 and three retries the third request succeeds; with 1, 1, 1, 1 the
    // fourth uses up the retries and its code is reported.
    const struct {
        const char *name;
        QList<int> answers;
        int retries;
        // Also equals the number of queued answers in each case, so no answer is left over for the
        // next one.
        int requests;
        QStringList values;
    } cases[] = {
        { "waiting four times", { 1, 1, 1, 1 }, 3, 4, { "支付失败", "1" } },
        { "waiting, then paid", { 1, 1, 2 }, 3, 3, { orderid } },
        { "paid by code 5", { 5 }, 3, 1, { orderid } },
        { "refused with the server's text", { 4 }, 3, 1, { "订单状态4", "4" } },
        { "refused 22000", { 22000 }, 3, 1, { "订单状态22000", "22000" } },
        { "no retries left", { 6 }, 0, 1, { "支付失败", "6" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the requests of earlier cases would be counted in the size check below.
        service.api().clearReceived();
        service.pay().queueQueryAnswers(c.answers);
        PayAnswer a;
        query(a, orderid, c.retries);
        settle(a);
        EXPECT_EQ(a.values, c.values);
        EXPECT_EQ(sent("order/query.do").size(), c.requests);
    }
}

TEST_F(PaymentHttpRequestTest, TransportFailuresAreRetriedToo)
{
    // Replaces the address set in SetUp() with one where no server is expected to answer. With no
    // reply there is no server code, so the chain ends with -1000.
    platform::Settings::shared().set("accounts-base", "http://127.0.0.1:1/");
    PayAnswer a;
    query(a, "LQ1", 3);
    settle(a);
    EXPECT_EQ(a.values, (QStringList { "支付失败", "-1000" }));
    // One line is logged before each repeat, so three lines stand for the first attempt plus three
    // retries.
    EXPECT_EQ(logLines.filter("1秒后重新尝试").size(), 3) << "four attempts";
}

TEST_F(PaymentHttpRequestTest, TwoQueryChainsDoNotMeet)
{
    PayAnswer first;
    PayAnswer second;
    // The two chains draw from one queue. When their requests alternate, each gets a 1 first and a
    // 2 on its repeat, so both must keep their own order id and retry count while they wait.
    service.pay().queueQueryAnswers({ 1, 1, 2, 2 });
    query(first, "A", 3);
    query(second, "B", 3);
    settle(first);
    // The second chain may have been answered while the first was settling; the wait then ends at
    // once and the count is still checked.
    settle(second);
    EXPECT_EQ(first.values, QStringList { "A" });
    EXPECT_EQ(second.values, QStringList { "B" });
}

TEST_F(PaymentHttpRequestTest, AlipayConfigurationBodies)
{
    // Decodes to valid JSON that lacks the expected members, while the next value decodes to text
    // that is not JSON at all.
    const QString field = ObfuseTableBase64::inst().encode("{\"other\":1}");
    const QString notJson = ObfuseTableBase64::inst().encode("partner");
    const struct {
        const char *name;
        // nullopt leaves the service's own body in place. An empty body has its own message; the
        // other bad bodies share one. The lone quote opens like the quoted bodies but has no
        // closing quote.
        std::optional<QByteArray> body;
        QStringList values;
    } cases[] = {
        { "the service's", std::nullopt, { "standin-partner", "pay@standin.local" } },
        { "empty", QByteArray(), { "解析数据为空", "-1000" } },
        { "not JSON", '"' + notJson.toLatin1() + '"', { "获取阿里支付配置失败", "-1000" } },
        { "no field", '"' + field.toLatin1() + '"', { "获取阿里支付配置失败", "-1000" } },
        { "one character", QByteArray("\""), { "获取阿里支付配置失败", "-1000" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service.pay().setAliPayConfigBody(c.body);
        logLines.clear();
        PayAnswer a;
        Pay::getAliPayConfigWithSuccess(
            [&a](std::shared_ptr<LQAliPayConfigModel> config) {
                ++a.successes, a.values = { config->partner, config->seller };
            },
            payFailure(a));
        settle(a);
        EXPECT_EQ(a.values, c.values);
        // The received list is not cleared between rounds, so the latest request is the one that
        // belongs to this case.
        EXPECT_EQ(sent("pay/conf/alipay.do").last().value("ver").toString(), "2");
        for (const QString &line : logLines)
            EXPECT_FALSE(line.contains("standin-partner")) << "the configuration is never logged";
    }
}

TEST_F(PaymentHttpRequestTest, WechatConfigurationAndTheRechargeCount)
{
    PayAnswer a;
    Pay::getWechatConfigWithSuccess(
        [&a](std::shared_ptr<LQWechatConfigModel> config) {
            ++a.successes, a.values = { config->appid, config->mchid };
        },
        payFailure(a));
    settle(a);
    EXPECT_EQ(a.values, (QStringList { "wxstandin", "1900000109" }));
    // value(0) gives an empty map when nothing was sent, so a missing request shows up as a failed
    // comparison and not as an access out of range.
    EXPECT_EQ(sent("pay/conf/weixin/lq.do").value(0).value("plat").toString(), "12");

    // From here on the same path answers with code 1 and no configuration, which the client has to
    // turn into a failure by itself.
    service.api().addHandler("pay/conf/weixin/lq.do", [](const StandinHttpRequest &) {
        return QVariantMap { { "code", 1 } };
    });
    PayAnswer empty;
    Pay::getWechatConfigWithSuccess(
        [&empty](std::shared_ptr<LQWechatConfigModel>) { ++empty.successes; }, payFailure(empty));
    settle(empty);
    EXPECT_EQ(empty.values, (QStringList { "获取微信支付配置失败", "-1000" }));

    PayAnswer counted;
    // This request reports failure without message or code, so both callbacks only count.
    Pay::doStartRechargePageStatisticsWithSuccess(
        [&counted] { ++counted.successes; }, [&counted] { ++counted.failures; });
    settle(counted);
    EXPECT_EQ(counted.successes, 1);
    EXPECT_EQ(sent("stat/torecharge").size(), 1);
}

} // namespace
