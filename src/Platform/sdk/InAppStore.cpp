/*
 * Runs purchases from product list to finished transaction, with a queue that is mirrored in a
 * file. A payment passes through confirm, then a request to the store backend, then the queue and
 * its file, and last the observer. finishTransaction takes the entry out again; until then
 * setObserver hands it over anew. The queue is read lazily, so code that touches m_queue calls
 * load first.
 */
#include "InAppStore.h"

#include "AlertView.h"
#include "Log.h"
#include "PayAppLink.h"
#include "PrivateFiles.h"
#include "RunLoop.h"
#include "Settings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace platform
{

InAppStore &InAppStore::defaultQueue()
{
    static InAppStore store;
    return store;
}

QString InAppStore::queuePath()
{
    return Settings::shared().dataDir() + QStringLiteral("/Store/transactions.json");
}

void InAppStore::reset()
{
    m_loaded = false;
    m_queue.clear();
    m_products.clear();
    m_observer = {};
    m_confirmation = {};
}

void InAppStore::load()
{
    if (m_loaded)
        return;
    // Set before the file is opened, so a missing or unreadable file counts as an empty queue and
    // is not tried again until reset.
    m_loaded = true;
    QFile file(queuePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Text that is no JSON list gives an empty array, and the loop does nothing.
    for (const QJsonValue &entry : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject o = entry.toObject();
        Transaction t { o.value("transactionId").toString(), o.value("productId").toString(),
            o.value("orderid").toString(), TransactionState(o.value("state").toInt()),
            QByteArray::fromBase64(o.value("receipt").toString().toLatin1()) };
        // finishTransaction finds entries by id, so one without an id could not be singled out and
        // is dropped.
        if (!t.transactionId.isEmpty())
            m_queue << t;
    }
}

void InAppStore::save() const
{
    QJsonArray entries;
    for (const Transaction &t : m_queue)
        entries.append(QJsonObject { { "transactionId", t.transactionId },
            { "productId", t.productId }, { "orderid", t.orderid }, { "state", int(t.state) },
            { "receipt", QString::fromLatin1(t.receipt.toBase64()) } });
    // Cuts off the last path section: "/d/Store/transactions.json" gives the folder "/d/Store".
    const QString path = queuePath();
    // QSaveFile writes to a temporary file and replaces the old queue only on commit. If an
    // earlier step in the chain fails, commit is not reached and the previous file stays. The
    // permissions are set before commit, so the queue never appears under its own name with wider
    // ones.
    QSaveFile file(path);
    if (!PrivateFiles::makeFolder(path.section('/', 0, -2)) || !file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(entries).toJson(QJsonDocument::Compact)) < 0
        || !file.setPermissions(PrivateFiles::kFileMode) || !file.commit())
        LQLog(QStringLiteral("the store's transaction queue was not saved: %1")
                  .arg(file.errorString()));
}

void InAppStore::requestProducts(const QStringList &ids, ProductsReply success, Failure failure)
{
    PayAppLink::post(QStringLiteral("storeapp/products"), { { "ids", ids.join(',') } },
        [this, success = std::move(success), failure = std::move(failure)](
            const QVariantMap &reply) {
            // A reply without a code reads as 0 and so counts as a refusal.
            if (reply.value("code").toInt() != 1) {
                if (failure)
                    failure(reply.value("msg").toString());
                return;
            }
            QList<Product> products;
            for (const QVariant &entry : reply.value("products").toList()) {
                const QVariantMap p = entry.toMap();
                products << Product { p.value("productId").toString(), p.value("title").toString(),
                    p.value("price").toString() };
                // Kept for addPayment, which looks up title and price here; a later reply replaces
                // the entry with the same id.
                m_products.insert(products.last().productId, products.last());
            }
            if (success)
                success(products);
        });
}

void InAppStore::confirm(const Product &product, std::function<void(bool buy)> answer) const
{
    if (m_confirmation)
        return m_confirmation(product, std::move(answer));
    auto sheet = std::make_shared<ui::AlertView>(
        product.title.isEmpty() ? product.productId : product.title, product.price,
        QStringLiteral("取消"), QStringList { QStringLiteral("购买") });
    sheet->setClickHandler([answer = std::move(answer)](ui::AlertView &alert, int index) {
        // Any button other than cancel means buy.
        answer(index != alert.cancelButtonIndex());
    });
    if (!sheet->show())
        answer(false);
}

void InAppStore::addPayment(const QString &productId, const QString &orderid, Failure failure)
{
    // A product that was never requested can still be bought; the sheet then shows its id as the
    // title and an empty price.
    const Product product = m_products.value(productId, Product { productId, {}, {} });
    confirm(product, [this, productId, orderid, failure](bool buy) {
        if (!buy) {
            if (failure)
                failure(QStringLiteral("cancelled"));
            return;
        }
        PayAppLink::post(QStringLiteral("storeapp/buy"), { { "productId", productId } },
            [this, orderid, failure](const QVariantMap &reply) {
                const QByteArray receipt
                    = QByteArray::fromBase64(reply.value("receipt").toString().toLatin1());
                // Success without a receipt is treated as a failure, so nothing enters the queue
                // that the service could not check.
                if (reply.value("code").toInt() != 1 || receipt.isEmpty()) {
                    if (failure)
                        failure(reply.value("msg").toString());
                    return;
                }
                // Must come before the append: save writes the whole queue, and without the stored
                // entries in memory it would overwrite them with just the new one.
                load();
                const Transaction t { reply.value("transactionId").toString(),
                    reply.value("productId").toString(), orderid, TransactionState::Purchased,
                    receipt };
                m_queue << t;
                // Saved before the observer is told, so the transaction is already on disk if the
                // program ends during the call. The observer may also finish it right away, which
                // needs it in the queue.
                save();
                if (m_observer)
                    m_observer(t);
            });
    });
}

void InAppStore::finishTransaction(const QString &transactionId)
{
    load();
    // The sizes are compared so that an unknown id, or one finished twice, causes no file write.
    const qsizetype before = m_queue.size();
    m_queue.removeIf([&](const Transaction &t) { return t.transactionId == transactionId; });
    if (m_queue.size() != before)
        save();
}

QList<InAppStore::Transaction> InAppStore::unfinishedTransactions()
{
    load();
    return m_queue;
}

void InAppStore::setObserver(Observer observer)
{
    m_observer = std::move(observer);
    if (!m_observer)
        return;
    RunLoop::main()
        .post([this] {
            // The loop runs over a returned copy, so the observer may call finishTransaction
            // meanwhile. m_observer is tested again on each pass because the observer may be
            // cleared during the loop or before this turn runs.
            for (const Transaction &t : unfinishedTransactions()) {
                if (m_observer)
                    m_observer(t);
            }
        })
        .detach();
}

} // namespace platform
