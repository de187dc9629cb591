#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

class StandinApi;
class StandinStateStore;
class StandinUsers;
struct StandinContext;
struct StandinHttpRequest;

// The accounts server's payments, the store's backend and the two pay apps.
// Orders are priced from the service's own product lists (config/recharge.json)
// and credited once: to the user's "diamond", and a product's bonus coins
// ("freenum") to the user's "gold"; the merchant and receipt keys are
// made at start and never leave this object. A pay app checks the order's
// signature, plays the run's outcome and opens the client's return URL
// through the opener (the demo's --url-opener, a hook in tests).
class StandinPay
{
public:
    // What the pay apps do with the next payment. Unconfirmed: the app says
    // paid but the vendor never tells the service, whose order keeps waiting.
    enum class AppOutcome { Pay, Cancel, Fail, NoAnswer, LateNotice, Unconfirmed };
    using UrlOpener = std::function<void(const QString &url)>;

    StandinPay(const QVariantMap &rechargeSeed, StandinUsers &users, StandinContext &context);

    void install(StandinApi &api);
    // Orders and the transactions credited outlive a restart.
    void keepIn(StandinStateStore &state);

    void setUrlOpener(UrlOpener opener) { m_opener = std::move(opener); }
    // Also the demo's "standin/payoutcome.html" {"outcome": "pay", "cancel",
    // "fail", "noanswer", "latenotice" or "unconfirmed"} and lq-standin's
    // --pay-outcome.
    void setAppOutcome(AppOutcome outcome) { m_outcome = outcome; }
    // The outcome of one of those names; none for another name.
    static std::optional<AppOutcome> outcomeNamed(const QString &name);
    // The store's product request fails while set.
    void setStoreFails(bool fails) { m_storeFails = fails; }
    // Orders answer without "payInfo".
    void setOmitPayInfo(bool omit) { m_omitPayInfo = omit; }
    // The Alipay configuration's raw body instead of the encoded one.
    void setAliPayConfigBody(std::optional<QByteArray> body) { m_aliPayBody = std::move(body); }
    // The next order queries answer these codes, whatever the order's state.
    void queueQueryAnswers(const QList<int> &codes) { m_queryAnswers += codes; }
    // Queries a late vendor notice keeps answering "waiting" after the payment.
    void setLateNoticeQueries(int queries) { m_lateQueries = queries; }

    // An order's record ({"uid", "paytype", "amount", "reid", "paid"}), or empty.
    QVariantMap order(const QString &orderid) const;
    QString lastOrderId() const { return m_lastOrderId; }
    // The store backend's purchase: a transaction with its signed receipt
    // ({"transactionId", "productId", "receipt": standard Base64}).
    QVariantMap buy(const QString &productId);

    static constexpr int kUnknownProduct = -2001;
    static constexpr int kBadReceipt = -21002;

private:
    struct Order {
        QString uid;
        QString paytype;
        qint64 amount = 0;
        QVariantMap product;
        bool paid = false;
        int waitingQueries = 0;
    };

    QVariantMap createOrder(const StandinHttpRequest &request);
    QVariantMap notifyReceipt(const StandinHttpRequest &request);
    QVariantMap queryOrder(const StandinHttpRequest &request);
    QVariantMap alipayApp(const StandinHttpRequest &request);
    QVariantMap wechatApp(const StandinHttpRequest &request);
    QVariantMap storeProducts(const StandinHttpRequest &request) const;
    QByteArray aliPayConfigBody() const;
    // A record page: the user's paid orders.
    QString recordPage(const QString &title, const QString &uid) const;
    // Marks the order paid and credits its product to its user.
    void settle(Order &order);
    QVariantMap productFor(const QString &paytype, qint64 amount) const;
    QString sign(const QByteArray &key, const QString &text) const;
    void open(const QString &url) const;

    StandinUsers &m_users;
    StandinContext &m_context;
    QVariantList m_storeList; // "iosData"
    QVariantList m_thirdList; // "thirdData"
    QByteArray m_merchantKey;
    QByteArray m_receiptKey;
    QHash<QString, Order> m_orders;
    QSet<QString> m_credited; // transactions credited
    QString m_lastOrderId;
    int m_nextOrder = 1;
    int m_nextTransaction = 1;
    UrlOpener m_opener;
    AppOutcome m_outcome = AppOutcome::Pay;
    bool m_storeFails = false;
    bool m_omitPayInfo = false;
    std::optional<QByteArray> m_aliPayBody;
    QList<int> m_queryAnswers;
    int m_lateQueries = 2;
};
