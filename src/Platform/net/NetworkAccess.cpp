#include "NetworkAccess.h"

#include <QCoreApplication>
#include <QEvent>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <cstring>

namespace platform
{

namespace
{

// A body that cannot be rewound: Qt's silent resend needs a reset and fails.
class ReadOnceBody : public QIODevice
{
public:
    explicit ReadOnceBody(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override
    {
        return m_bytes.size() - m_at + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>(maxSize, m_bytes.size() - m_at);
        std::memcpy(data, m_bytes.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
    qint64 m_at = 0;
};

QList<QPointer<QNetworkReply>> runningReplies()
{
    QList<QPointer<QNetworkReply>> replies;
    for (QNetworkReply *reply :
        NetworkAccess::manager().findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly)) {
        if (reply->isRunning())
            replies << reply;
    }
    return replies;
}

QPointer<QNetworkAccessManager> &kept()
{
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

// The manager's own thread would outlive the application otherwise and could
// start a host lookup after it is gone, which Qt cannot survive at exit. The
// transfers still under way are let go as they stand: nothing more reaches
// their callers, and what they hold stays with them until the process ends.
void endWithTheApplication()
{
    QNetworkAccessManager *manager = kept().data();
    if (!manager)
        return;
    static auto *const letGo = new QList<QNetworkReply *>;
    for (QNetworkReply *reply :
        manager->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly)) {
        reply->setParent(nullptr);
        letGo->append(reply);
    }
    delete manager;
}

} // namespace

QNetworkAccessManager &NetworkAccess::manager()
{
    QPointer<QNetworkAccessManager> &manager = kept();
    if (!manager) {
        manager = new QNetworkAccessManager();
        // Replies are judged by the caller; redirects are not followed silently.
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        if (QCoreApplication::instance())
            qAddPostRoutine(endWithTheApplication);
    }
    return *manager;
}

QNetworkReply *NetworkAccess::post(QNetworkRequest request, const QByteArray &body)
{
    auto *device = new ReadOnceBody(body);
    // Unbuffered, so that Qt reads the device itself instead of a copy it could rewind.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    QNetworkReply *reply = manager().post(request, device);
    device->setParent(reply);
    return reply;
}

QList<QUrl> NetworkAccess::running()
{
    QList<QUrl> urls;
    for (const QPointer<QNetworkReply> &reply : runningReplies())
        urls << reply->url();
    return urls;
}

void NetworkAccess::abort(QNetworkReply *reply)
{
    if (!reply || reply->isFinished())
        return;
    const QPointer<QNetworkReply> alive(reply);
    QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
    // One that failed already has its end on the way: a cancel now would be
    // its second failure.
    if (alive && !alive->isFinished() && alive->error() == QNetworkReply::NoError)
        alive->abort();
}

int NetworkAccess::abortRunning()
{
    int aborted = 0;
    // A caller told of its end may start or end other transfers: go by pointers that notice.
    for (const QPointer<QNetworkReply> &reply : runningReplies()) {
        if (reply && reply->isRunning()) {
            abort(reply);
            ++aborted;
        }
    }
    return aborted;
}

} // namespace platform
