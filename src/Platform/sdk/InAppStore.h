#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform
{

// The in-app store stand-in. Products and signed receipts come from the
// stand-in's store backend (lq-standin "storeapp/..."); a payment asks the
// user on a purchase sheet drawn with the kit. A bought transaction waits in
// a queue in the data folder (Store/transactions.json, 0600, written whole)
// until the client finishes it, so a transaction whose receipt never reached
// the service is handed to the observer again at the next start.
class InAppStore
{
public:
    enum class TransactionState { Purchasing = 0, Purchased = 1, Failed = 2, Restored = 3 };
    struct Product {
        QString productId;
        QString title;
        QString price;
    };
    struct Transaction {
        QString transactionId;
        QString productId;
        QString orderid; // the client's order the payment was made for
        TransactionState state = TransactionState::Purchased;
        QByteArray receipt;
    };
    using ProductsReply = std::function<void(const QList<Product> &products)>;
    using Failure = std::function<void(const QString &error)>;
    using Observer = std::function<void(const Transaction &transaction)>;
    // The purchase sheet; answer(true) buys.
    using Confirmation
        = std::function<void(const Product &product, std::function<void(bool buy)> answer)>;

    static InAppStore &defaultQueue();

    void requestProducts(const QStringList &ids, ProductsReply success, Failure failure);
    // Failure when the user cancels or the backend refuses; a bought
    // transaction goes to the observer.
    void addPayment(const QString &productId, const QString &orderid, Failure failure);
    void finishTransaction(const QString &transactionId);
    // Gets every unfinished transaction at once (on the next turn), then each new one.
    void setObserver(Observer observer);
    QList<Transaction> unfinishedTransactions();
    // Replaces the kit's sheet (tests answer at once); empty restores it.
    void setConfirmation(Confirmation confirmation) { m_confirmation = std::move(confirmation); }
    // Forgets what is in memory; the queue file is read again on next use.
    void reset();

private:
    InAppStore() = default;
    void load();
    void save() const;
    void confirm(const Product &product, std::function<void(bool buy)> answer) const;
    static QString queuePath();

    bool m_loaded = false;
    QList<Transaction> m_queue;
    QHash<QString, Product> m_products;
    Observer m_observer;
    Confirmation m_confirmation;
};

} // namespace platform
