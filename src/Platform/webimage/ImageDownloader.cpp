/*
 * Keeps one network transfer for each address and hands its bytes, or an error, to the callers
 * waiting for it. download() joins or starts a transfer, the reply's signals gather the body, and
 * a timer bounds the whole. A transfer ends in finish(), which answers the waiters, or in
 * cancel(), which answers nobody; both take it out of m_transfers, so a later ending finds nothing
 * to do.
 */
#include "ImageDownloader.h"

#include "NetworkAccess.h"
#include "WebImageTypes.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace ui
{

namespace
{
constexpr qint64 kReadBufferBytes = 256 * 1024;
} // namespace

ImageDownloader::~ImageDownloader()
{
    for (const auto &transfer : std::as_const(m_transfers)) {
        QNetworkReply *reply = std::exchange(transfer->reply, nullptr);
        if (reply) {
            // Disconnected before the abort: a finished signal raised by it would run handlers
            // that hold this.
            reply->disconnect();
            platform::NetworkAccess::abort(reply);
            reply->deleteLater();
        }
    }
}

bool ImageDownloader::isFetchable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

quint64 ImageDownloader::download(const QUrl &url, unsigned options, Done done)
{
    if (!isFetchable(url)) {
        done({}, QStringLiteral("only http and https image addresses are fetched"));
        return 0;
    }
    const quint64 token = m_nextToken++;
    // Options count only for the caller who starts the transfer; one who joins it gets the
    // priority already set.
    if (!m_transfers.contains(url))
        start(url, options);
    m_transfers[url]->waiting.emplace(token, std::move(done));
    m_tokens.insert(token, url);
    return token;
}

void ImageDownloader::start(const QUrl &url, unsigned options)
{
    auto transfer = std::make_shared<Transfer>();
    QNetworkRequest request(url);
    if (options & WebImageOption::HighPriority)
        request.setPriority(QNetworkRequest::HighPriority);
    else if (options & WebImageOption::LowPriority)
        request.setPriority(QNetworkRequest::LowPriority);
    QNetworkReply *reply = platform::NetworkAccess::manager().get(request);
    transfer->reply = reply;
    // The body is gathered here as it comes, the reply holding little at a
    // time, so that a body past the limit is stopped as soon as it shows.
    reply->setReadBufferSize(kReadBufferBytes);
    // Weak, because the handlers live as long as the reply: a shared pointer would keep the body
    // in memory until the reply is deleted.
    const std::weak_ptr<Transfer> weak = transfer;
    const auto tooLong = [this, url](qint64 bytes) {
        // A body of exactly 16777216 bytes passes; one byte more ends the transfer, and true tells
        // the caller so.
        if (bytes <= kMaxBytes)
            return false;
        finish(url, {}, QStringLiteral("image longer than %1 bytes").arg(kMaxBytes));
        return true;
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, tooLong] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            tooLong(length.toLongLong());
    });
    // False means that the transfer is gone or has just failed for its length, so nothing more may
    // be reported for it.
    const auto gather = [weak, reply, tooLong] {
        const auto alive = weak.lock();
        if (!alive)
            return false;
        alive->body += reply->readAll();
        return !tooLong(alive->body.size());
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, gather);
    // Bytes may still wait in the reply when it finishes, hence the last gather() before success
    // is reported. The reply is released here because finish() leaves a finished one alone.
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, url, reply, weak, gather] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError)
            finish(url, {}, reply->errorString());
        else if (status < 200 || status > 299)
            finish(url, {}, QStringLiteral("HTTP status %1").arg(status));
        else if (const auto alive = weak.lock(); alive && gather())
            finish(url, std::exchange(alive->body, {}), {});
    });
    transfer->timeout = platform::RunLoop::main().after(
        kTimeoutMs, [this, url] { finish(url, {}, QStringLiteral("image download timed out")); });
    m_transfers.insert(url, transfer);
}

void ImageDownloader::finish(const QUrl &url, const QByteArray &bytes, const QString &error)
{
    // Taken out before the callbacks run, so that one asking for the same address again starts a
    // new transfer.
    const std::shared_ptr<Transfer> transfer = m_transfers.take(url);
    if (!transfer)
        return;
    transfer->timeout.cancel();
    if (QNetworkReply *reply = std::exchange(transfer->reply, nullptr);
        reply && !reply->isFinished()) {
        reply->disconnect();
        platform::NetworkAccess::abort(reply);
        reply->deleteLater();
    }
    for (const auto &[token, done] : transfer->waiting)
        m_tokens.remove(token);
    // Callbacks may start or cancel other downloads; they run on a copy.
    for (const auto &[token, done] : transfer->waiting)
        done(bytes, error);
}

void ImageDownloader::cancel(quint64 token)
{
    // An unknown or answered token gives an empty address, which download() refuses to enter, so
    // the lookup finds nothing.
    const QUrl url = m_tokens.take(token);
    const auto it = m_transfers.constFind(url);
    if (it == m_transfers.constEnd())
        return;
    const std::shared_ptr<Transfer> transfer = *it;
    transfer->waiting.erase(token);
    if (!transfer->waiting.empty())
        return;
    m_transfers.remove(url);
    transfer->timeout.cancel();
    if (QNetworkReply *reply = std::exchange(transfer->reply, nullptr)) {
        reply->disconnect();
        platform::NetworkAccess::abort(reply);
        reply->deleteLater();
    }
}

} // namespace ui
