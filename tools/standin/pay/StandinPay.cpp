/*
 * Plays both sides of a payment: the service that creates and answers for orders, and the pay apps
 * and store that pay them. createOrder files an order and signs what the client hands to an app;
 * alipayApp and wechatApp check that signature, settle the order as the chosen outcome says and
 * open the return URL. A store purchase goes from buy, which signs a receipt, to notifyReceipt,
 * which checks it and settles. All paths credit the user through settle, and queryOrder reports
 * the state they leave in m_orders.
 */
#include "StandinPay.h"
#include "StandinStateStore.h"

#include "StandinApi.h"
#include "StandinContext.h"
#include "StandinUsers.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace
{

// The pay type picks the product list in productFor and the kind of reply in createOrder;
// notifyReceipt takes orders of this type alone.
const QString kStorePay = QStringLiteral("COOP_APPSTORE");
const QString kAliPay = QStringLiteral("COOP_ALIPAY_EASY");
const QString kWechatPay = QStringLiteral("COOP_WEIXIN");
const QString kWechatAppId = QStringLiteral("wxstandin");
// The codes queryOrder answers with, where other replies use 1 for success: here 1 means still
// waiting and 2 means paid.
constexpr int kOrderPaid = 2;
constexpr int kOrderWaiting = 1;
constexpr int kOrderUnknown = 3;

QVariantMap payOk(QVariantMap reply = {})
{
    reply.insert("code", 1);
    reply.insert("msg", "");
    return reply;
}

// The buffer starts uninitialized and is filled over its whole length. keepIn does not store the
// keys, so a signature holds for the life of the object that made it.
QByteArray payRandomKey()
{
    QByteArray key(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(key.begin(), key.end());
    return key;
}

QString payParam(const StandinHttpRequest &request, const char *key)
{
    return request.params.value(QString::fromLatin1(key)).toString();
}

// key="value" entries joined by "&", as the Alipay order text writes them.
QHash<QString, QString> payOrderTextFields(const QString &text)
{
    QHash<QString, QString> fields;
    for (const QString &entry : text.split('&', Qt::SkipEmptyParts)) {
        // Splits at the first "=", so a value may contain more of them, as Base64 padding does. An
        // entry with no "=" or no name before it is skipped.
        const qsizetype at = entry.indexOf('=');
        if (at <= 0)
            continue;
        QString value = entry.mid(at + 1);
        // The size check spares a value that is one lone quote, which both starts and ends with
        // it. Example: sign="ab" gives ab.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        fields.insert(entry.left(at), value);
    }
    return fields;
}

// Diamonds bought plus the bonus, with a negative bonus counted as none: diamond 60 and addnum 6
// give 66, addnum -1 gives 60.
qint64 payCreditOf(const QVariantMap &product)
{
    return product.value("diamond").toLongLong()
        + std::max<qint64>(0, product.value("addnum").toLongLong());
}

// The coins a product promises ("送N耀币"): its "freenum", offered where it
// gives no bonus diamonds.
qint64 payBonusCoinsOf(const QVariantMap &product)
{
    // A product gives either bonus diamonds or coins: with addnum 6 and freenum 100 the coins are
    // 0, with addnum 0 they are 100.
    if (product.value("addnum").toLongLong() > 0)
        return 0;
    return std::max<qint64>(0, product.value("freenum").toLongLong());
}

// Balances are stored as decimal strings, so the sum is written back as one; a missing balance
// counts as 0. An amount of 0 leaves the profile untouched and creates no key.
void payAdd(QVariantMap &profile, const QString &key, qint64 amount)
{
    if (amount != 0)
        profile[key] = QString::number(profile.value(key).toLongLong() + amount);
}

} // namespace

StandinPay::StandinPay(
    const QVariantMap &rechargeSeed, StandinUsers &users, StandinContext &context)
    : m_users(users)
    , m_context(context)
    , m_storeList(rechargeSeed.value("iosData").toList())
    , m_thirdList(rechargeSeed.value("thirdData").toList())
    , m_merchantKey(payRandomKey())
    , m_receiptKey(payRandomKey())
{
}

// HMAC-SHA256 in lower-case hex. Order texts and prepay ids use the merchant key and store
// receipts the receipt key, so one kind cannot pass for the other.
QString StandinPay::sign(const QByteArray &key, const QString &text) const
{
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(text.toUtf8(), key, QCryptographicHash::Sha256).toHex());
}

void StandinPay::open(const QString &url) const
{
    // Without an opener the payment still runs its course and the return URL is dropped.
    if (m_opener)
        m_opener(url);
}

// The product is found by price, since the order names no product id. The first entry with that
// amount wins, so two products at one price in a list would hide the second. An empty map means
// none, which createOrder turns into kUnknownProduct.
QVariantMap StandinPay::productFor(const QString &paytype, qint64 amount) const
{
    const QVariantList &list = paytype == kStorePay ? m_storeList : m_thirdList;
    for (const QVariant &entry : list) {
        const QVariantMap product = entry.toMap();
        if (product.value("amount").toLongLong() == amount)
            return product;
    }
    return {};
}

QVariantMap StandinPay::order(const QString &orderid) const
{
    const auto it = m_orders.constFind(orderid);
    if (it == m_orders.cend())
        return {};
    return { { "uid", it->uid }, { "paytype", it->paytype }, { "amount", it->amount },
        { "reid", it->product.value("reid") }, { "paid", it->paid } };
}

// The single place where an order is credited. The paid flag makes it run once per order, so an
// app that pays the same order again adds nothing. An order whose user is not found is marked paid
// all the same, with no balance changed.
void StandinPay::settle(Order &order)
{
    if (order.paid)
        return;
    order.paid = true;
    if (StandinUsers::User *user = m_users.byUid(order.uid)) {
        payAdd(user->profile, QStringLiteral("diamond"), payCreditOf(order.product));
        payAdd(user->profile, QStringLiteral("gold"), payBonusCoinsOf(order.product));
    }
}

// Reads the order from the encoded data parameter, checks that it belongs to the caller, fixes its
// product and files it, then adds what the chosen pay app needs.
QVariantMap StandinPay::createOrder(const StandinHttpRequest &request)
{
    const std::optional<QByteArray> json
        = m_context.encoder.codec().decode(payParam(request, "data").toLatin1());
    // Data that cannot be decoded or parsed leaves an empty record, whose empty paytype is refused
    // below with -19.
    const QVariantMap record
        = json ? QJsonDocument::fromJson(*json).toVariant().toMap() : QVariantMap();
    const QString paytype = record.value("paytype").toString();
    // The order is the signed-in user's own, of a known pay type.
    if (record.value("userid").toString() != payParam(request, "uid")
        || !QStringList { kStorePay, kAliPay, kWechatPay }.contains(paytype))
        return StandinApi::failure(-19);
    Order order { payParam(request, "uid"), paytype, record.value("amount").toLongLong() };
    // The product is copied into the order, so settle and the record page credit what was on offer
    // when it was placed.
    order.product = productFor(paytype, order.amount);
    if (order.product.isEmpty())
        return StandinApi::failure(kUnknownProduct, QStringLiteral("没有这个商品"));
    // Pads the counter to eight digits: 12 gives LQ00000012. The counter is kept across restarts,
    // so ids of restored orders are not given out again.
    const QString orderid = QStringLiteral("LQ%1").arg(m_nextOrder++, 8, 10, QLatin1Char('0'));
    m_orders.insert(orderid, order);
    m_lastOrderId = orderid;
    QVariantMap reply = payOk({ { "orderid", orderid } });
    const QString amount = QString::number(order.amount);
    // With m_omitPayInfo set the order is still filed and answered as a success, just without
    // payInfo.
    if (paytype == kAliPay && !m_omitPayInfo) {
        // The signature covers id and amount joined by a bar, such as LQ00000012|30. alipayApp
        // rebuilds that text from out_trade_no and total_fee, so both places must change together.
        const QString text
            = QStringLiteral("partner=\"standin\"&out_trade_no=\"%1\"&subject=\"橙钻充值\""
                             "&total_fee=\"%2\"&sign=\"%3\"")
                  .arg(orderid, amount, sign(m_merchantKey, orderid + '|' + amount));
        reply.insert("payInfo", QString::fromLatin1(text.toUtf8().toBase64()));
    } else if (paytype == kWechatPay) {
        // The prepay id is the order id behind a two-letter prefix, which wechatApp cuts off to
        // find the order. For LQ00000012 the noncestr is 000012.
        const QString prepayid = QStringLiteral("wx") + orderid;
        reply.insert("wx",
            QVariantMap { { "prepayid", prepayid }, { "noncestr", orderid.right(6) },
                { "sign", sign(m_merchantKey, prepayid) } });
    }
    return reply;
}

// Takes a store receipt for an order of the caller. The checks run from the order to the receipt's
// signature to the product, and nothing changes until all have passed.
QVariantMap StandinPay::notifyReceipt(const StandinHttpRequest &request)
{
    const auto it = m_orders.find(payParam(request, "orderid"));
    if (it == m_orders.end() || it->uid != payParam(request, "uid") || it->paytype != kStorePay)
        return StandinApi::failure(-19);
    // A receipt that is not Base64 JSON becomes an empty map and fails on its empty transaction
    // id.
    const QVariantMap receipt
        = QJsonDocument::fromJson(QByteArray::fromBase64(payParam(request, "receipt").toLatin1()))
              .toVariant()
              .toMap();
    const QString transaction = receipt.value("transactionId").toString();
    const QString productId = receipt.value("productId").toString();
    if (transaction.isEmpty()
        || receipt.value("signature").toString()
            != sign(m_receiptKey, transaction + '|' + productId))
        return StandinApi::failure(kBadReceipt, QStringLiteral("收据无效"));
    // The signature proves that buy made the receipt; this ties it to the product the order was
    // placed for.
    if (productId != it->product.value("appleid").toString())
        return StandinApi::failure(kBadReceipt, QStringLiteral("收据与订单不符"));
    // A transaction credits once. Sending it again, even with another order, answers success
    // without settling, so a client may repeat a notice whose reply it lost.
    if (!m_credited.contains(transaction)) {
        m_credited.insert(transaction);
        settle(*it);
    }
    return payOk();
}

QVariantMap StandinPay::queryOrder(const StandinHttpRequest &request)
{
    // Queued answers go out first, one per query, before the order is looked up, so they apply to
    // any order id.
    if (!m_queryAnswers.isEmpty()) {
        const int code = m_queryAnswers.takeFirst();
        return { { "code", code }, { "msg", "" },
            { "errormsg",
                code == kOrderPaid ? QString() : QStringLiteral("订单状态%1").arg(code) } };
    }
    const auto it = m_orders.find(payParam(request, "orderid"));
    // Another user's order gets the same answer as one that does not exist.
    if (it == m_orders.end() || it->uid != payParam(request, "uid"))
        return { { "code", kOrderUnknown }, { "errormsg", QStringLiteral("订单不存在") } };
    // Plays a late notice: the order is settled but reported as waiting for a while. With
    // waitingQueries at 2 the queries answer 1, 1 and then 2.
    if (it->paid && it->waitingQueries > 0) {
        --it->waitingQueries;
        return { { "code", kOrderWaiting } };
    }
    return { { "code", it->paid ? kOrderPaid : kOrderWaiting } };
}

// Checks the order text the client passes on, acts out the chosen outcome and reports it both in
// the return URL and in the direct reply.
QVariantMap StandinPay::alipayApp(const StandinHttpRequest &request)
{
    const QHash<QString, QString> fields = payOrderTextFields(payParam(request, "order"));
    const QString orderid = fields.value("out_trade_no");
    const auto it = m_orders.find(orderid);
    // The iterator is tested before it is read. The amount is compared with the order as well as
    // signed, so the text has to match what was filed.
    const bool signedByUs = it != m_orders.end()
        && fields.value("sign") == sign(m_merchantKey, orderid + '|' + fields.value("total_fee"))
        && fields.value("total_fee").toLongLong() == it->amount;
    // The result for a text that fails the check, and for the Fail and NoAnswer outcomes.
    int status = 4000;
    if (signedByUs && (m_outcome == AppOutcome::Pay || m_outcome == AppOutcome::LateNotice)) {
        settle(*it);
        // Set on each payment, so a plain Pay clears a wait left by an earlier LateNotice.
        it->waitingQueries = m_outcome == AppOutcome::LateNotice ? m_lateQueries : 0;
        status = 9000;
    } else if (signedByUs && m_outcome == AppOutcome::Unconfirmed) {
        // The app reports success but settle is not called, so queryOrder goes on answering that
        // the order is waiting.
        status = 9000;
    } else if (m_outcome == AppOutcome::Cancel) {
        // Cancelling does not depend on the signature: an unknown order can be cancelled too.
        status = 6001;
    }
    const QVariantMap result { { "resultStatus", QString::number(status) },
        { "result", QStringLiteral("out_trade_no=\"%1\"").arg(orderid) }, { "memo", "" } };
    if (m_outcome != AppOutcome::NoAnswer) {
        QUrlQuery query;
        for (auto entry = result.cbegin(); entry != result.cend(); ++entry)
            query.addQueryItem(entry.key(), entry.value().toString());
        // The result value holds quotes, which must be percent-encoded to travel in the URL's
        // query.
        open(payParam(request, "scheme") + QStringLiteral("://safepay/?")
            + query.toString(QUrl::FullyEncoded));
    }
    return payOk({ { "result", result } });
}

// The same outcomes as alipayApp with this app's codes: 0 for paid, -2 for cancelled, -1 for the
// rest. The outcome travels in the return URL alone; the reply is a plain success whatever
// happened.
QVariantMap StandinPay::wechatApp(const StandinHttpRequest &request)
{
    const QString prepayid = payParam(request, "prepayid");
    // Cuts off the two-letter prefix, whatever it is; the check below makes sure it was "wx".
    const auto it = m_orders.find(prepayid.mid(2));
    const bool signedByUs = prepayid.startsWith("wx") && it != m_orders.end()
        && payParam(request, "sign") == sign(m_merchantKey, prepayid);
    int errCode = -1;
    if (signedByUs && (m_outcome == AppOutcome::Pay || m_outcome == AppOutcome::LateNotice)) {
        settle(*it);
        it->waitingQueries = m_outcome == AppOutcome::LateNotice ? m_lateQueries : 0;
        errCode = 0;
    } else if (signedByUs && m_outcome == AppOutcome::Unconfirmed) {
        errCode = 0;
    } else if (m_outcome == AppOutcome::Cancel) {
        errCode = -2;
    }
    if (m_outcome != AppOutcome::NoAnswer)
        open(QStringLiteral("%1://pay/?ret=%2&prepayid=%3")
                 .arg(payParam(request, "appid"))
                 .arg(errCode)
                 .arg(prepayid));
    return payOk();
}

QVariantMap StandinPay::storeProducts(const StandinHttpRequest &request) const
{
    if (m_storeFails)
        return StandinApi::failure(-1, QStringLiteral("无法连接到商店"));
    // Ids the store does not know are left out silently, and products come in the store list's
    // order, not the request's.
    const QStringList ids = payParam(request, "ids").split(',', Qt::SkipEmptyParts);
    QVariantList products;
    for (const QVariant &entry : m_storeList) {
        const QVariantMap product = entry.toMap();
        const QString id = product.value("appleid").toString();
        if (ids.contains(id))
            products << QVariantMap { { "productId", id },
                { "title", QStringLiteral("%1橙钻").arg(product.value("diamond").toString()) },
                { "price", QStringLiteral("¥%1").arg(product.value("amount").toString()) } };
    }
    return payOk({ { "products", products } });
}

// Sells a product without touching any order: it hands out a signed receipt, and the credit comes
// when the client sends that to notifyReceipt with its order id.
QVariantMap StandinPay::buy(const QString &productId)
{
    bool known = false;
    for (const QVariant &entry : m_storeList)
        known = known || entry.toMap().value("appleid").toString() == productId;
    if (!known || m_storeFails)
        return StandinApi::failure(-1, QStringLiteral("无法购买"));
    // A counter of 7 gives T000007. It is kept with the credited set, so a new purchase after a
    // restart does not reuse a transaction already credited.
    const QString transaction
        = QStringLiteral("T%1").arg(m_nextTransaction++, 6, 10, QLatin1Char('0'));
    // The signed text, such as T000007 and the product id joined by a bar, must stay the same as
    // the one notifyReceipt rebuilds.
    const QByteArray receipt = QJsonDocument::fromVariant(
        QVariantMap { { "transactionId", transaction }, { "productId", productId },
            { "signature", sign(m_receiptKey, transaction + '|' + productId) } })
                                   .toJson(QJsonDocument::Compact);
    return payOk({ { "transactionId", transaction }, { "productId", productId },
        { "receipt", QString::fromLatin1(receipt.toBase64()) } });
}

QString StandinPay::recordPage(const QString &title, const QString &uid) const
{
    QString rows;
    for (auto it = m_orders.cbegin(); it != m_orders.cend(); ++it) {
        // Lists settled orders alone, so an unconfirmed payment does not appear.
        if (it->uid == uid && it->paid)
            rows += QStringLiteral("<p>%1 ¥%2 橙钻%3</p>")
                        .arg(it.key())
                        .arg(it->amount)
                        .arg(payCreditOf(it->product));
    }
    if (rows.isEmpty())
        rows = QStringLiteral("<p>暂无记录</p>");
    // The two-argument form fills both places in one pass, so a percent sign in the rows is not
    // taken for a placeholder.
    return QStringLiteral("<html><head><title>%1</title></head><body><h3>%1</h3>%2</body></html>")
        .arg(title, rows);
}

QByteArray StandinPay::aliPayConfigBody() const
{
    // A body set beforehand is sent as it is, without encoding or quotes.
    if (m_aliPayBody)
        return *m_aliPayBody;
    const QByteArray json = QJsonDocument::fromVariant(
        QVariantMap { { "partner", "standin-partner" }, { "seller", "pay@standin.local" },
            { "callbackurl", "http://127.0.0.1/payhandle/alipay/notify.do" } })
                                .toJson(QJsonDocument::Compact);
    // The body is the encoded JSON between double quotes, not a JSON object.
    return '"' + m_context.encoder.codec().encode(json) + '"';
}

// Names are matched exactly, in lower case. The --pay-outcome option and the payoutcome route both
// use this table, and main's help and error texts repeat its names.
std::optional<StandinPay::AppOutcome> StandinPay::outcomeNamed(const QString &name)
{
    static const QHash<QString, AppOutcome> outcomes { { "pay", AppOutcome::Pay },
        { "cancel", AppOutcome::Cancel }, { "fail", AppOutcome::Fail },
        { "noanswer", AppOutcome::NoAnswer }, { "latenotice", AppOutcome::LateNotice },
        { "unconfirmed", AppOutcome::Unconfirmed } };
    const auto it = outcomes.constFind(name);
    return it == outcomes.cend() ? std::nullopt : std::optional(*it);
}

void StandinPay::install(StandinApi &api)
{
    using Access = StandinApi::Access;
    // Binds a member function to this object, so the object must outlive the api's handlers.
    const auto add = [this, &api](const char *path,
                         QVariantMap (StandinPay::*handler)(const StandinHttpRequest &),
                         Access access) {
        api.addHandler(
            QString::fromLatin1(path),
            [this, handler](const StandinHttpRequest &r) { return (this->*handler)(r); }, access);
    };
    add("lq/pay.do", &StandinPay::createOrder, Access::SignedIn);
    add("payhandle/appstore/notify.do", &StandinPay::notifyReceipt, Access::SignedIn);
    add("order/query.do", &StandinPay::queryOrder, Access::SignedIn);
    // The pay apps need no sign-in; what links a call to an order is the signature createOrder
    // gave out.
    add("payapp/alipay", &StandinPay::alipayApp, Access::Open);
    add("payapp/weixin", &StandinPay::wechatApp, Access::Open);
    api.addHandler(
        "standin/payoutcome.html",
        [this](const StandinHttpRequest &r) {
            const auto outcome = outcomeNamed(payParam(r, "outcome"));
            if (!outcome)
                return StandinApi::failure(-3, QStringLiteral("unknown outcome"));
            // Holds for every payment from now on, orders already created included, because the
            // apps read it when they pay.
            m_outcome = *outcome;
            return payOk();
        },
        Access::Control);
    api.addHandler(
        "storeapp/buy",
        [this](const StandinHttpRequest &r) { return buy(payParam(r, "productId")); },
        Access::Open);
    api.addHandler(
        "storeapp/products", [this](const StandinHttpRequest &r) { return storeProducts(r); },
        Access::Open);
    api.addHandler(
        "pay/conf/weixin/lq.do",
        [](const StandinHttpRequest &) {
            // The timestamp is taken per request; the other values are fixed.
            return payOk({ { "appid", kWechatAppId }, { "mchid", "1900000109" },
                { "notifyurl", "http://127.0.0.1/payhandle/weixin/notify.do" },
                { "packinfo", "Sign=WXPay" }, { "returnmsg", "OK" },
                { "timestamp", QString::number(QDateTime::currentSecsSinceEpoch()) } });
        },
        Access::SignedIn);
    // The record pages the wallet opens, for the signed-in user.
    const QList<QPair<QString, QString>> pages { { "withdraw/recharge.html", "充值记录" },
        { "withdraw/trade.html", "消费记录" }, { "withdraw/coin.html", "耀币兑换" },
        { "withdraw/record.html", "提现记录" } };
    for (const auto &[path, title] : pages) {
        api.addRawHandler(
            path,
            [this, heading = title](const StandinHttpRequest &r) {
                // The heading is copied into the handler because the page list ends with install,
                // and a structured binding cannot be captured by name in C++17.
                StandinHttpResponse response;
                response.body = recordPage(heading, payParam(r, "uid")).toUtf8();
                return response;
            },
            Access::SignedIn);
    }
    // No access is named here, so the default of addRawHandler applies. It is a raw handler
    // because the body is not the usual code and msg reply.
    api.addRawHandler("pay/conf/alipay.do", [this](const StandinHttpRequest &) {
        StandinHttpResponse response;
        response.contentType = "text/plain; charset=utf-8";
        response.body = aliPayConfigBody();
        return response;
    });
}

// Registers two groups of records, each with one function that saves and one that restores. The
// orders are kept by id; the counters and credited transactions go together under "pay". The
// functions hold this object, which must stay alive as long as the store calls them.
void StandinPay::keepIn(StandinStateStore &state)
{
    state.keep(
        QStringLiteral("order"),
        [this] {
            StandinStateStore::Records records;
            for (auto it = m_orders.cbegin(); it != m_orders.cend(); ++it)
                records.insert(it.key(),
                    QVariantMap { { "uid", it->uid }, { "paytype", it->paytype },
                        { "amount", it->amount }, { "product", it->product }, { "paid", it->paid },
                        { "waitingQueries", it->waitingQueries } });
            return records;
        },
        [this](const StandinStateStore::Records &records) {
            // Restoring replaces the orders held so far instead of adding to them.
            m_orders.clear();
            for (auto it = records.cbegin(); it != records.cend(); ++it) {
                const QVariantMap kept = it.value().toMap();
                // The values are given by position and must follow the order of Order's fields; a
                // key renamed here has to be renamed in the saving function too.
                m_orders.insert(it.key(),
                    Order { kept.value("uid").toString(), kept.value("paytype").toString(),
                        kept.value("amount").toLongLong(), kept.value("product").toMap(),
                        kept.value("paid").toBool(), kept.value("waitingQueries").toInt() });
            }
        });
    state.keep(
        QStringLiteral("pay"),
        [this] {
            return StandinStateStore::Records { { "credited",
                                                    StandinStateStore::listOf(m_credited) },
                { "lastOrderId", m_lastOrderId }, { "nextOrder", m_nextOrder },
                { "nextTransaction", m_nextTransaction } };
        },
        [this](const StandinStateStore::Records &records) {
            // With nothing kept the counters stay as constructed; reading the missing values would
            // set both to 0.
            if (records.isEmpty())
                return;
            m_credited = StandinStateStore::setOf(records.value("credited"));
            m_lastOrderId = records.value("lastOrderId").toString();
            // Goes on where the last run stopped: with 13 kept, the next order is LQ00000013 and
            // does not overwrite a restored one.
            m_nextOrder = records.value("nextOrder").toInt();
            m_nextTransaction = records.value("nextTransaction").toInt();
        });
}
