#pragma once

#include "RunLoop.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>

class QNetworkReply;

namespace ui
{

// Fetches picture bytes over http and https on the main thread. Requests for
// the same address share one transfer; a cancelled request is never answered,
// and the transfer stops when nobody waits for it any more. A picture longer
// than kMaxBytes fails as soon as that shows: it is never held whole.
class ImageDownloader
{
public:
    using Done = std::function<void(const QByteArray &bytes, const QString &error)>;
    static constexpr qint64 kTimeoutMs = 15'000;
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

    ImageDownloader() = default;
    ~ImageDownloader();
    ImageDownloader(const ImageDownloader &) = delete;
    ImageDownloader &operator=(const ImageDownloader &) = delete;

    // Only http and https addresses with a host are fetched.
    static bool isFetchable(const QUrl &url);

    // Returns a token for cancel(); 0 when the address is refused (done is
    // then called at once with an error).
    quint64 download(const QUrl &url, unsigned options, Done done);
    void cancel(quint64 token);
    int activeTransfers() const { return int(m_transfers.size()); }

private:
    struct Transfer {
        QNetworkReply *reply = nullptr;
        QByteArray body; // gathered so far
        std::map<quint64, Done> waiting;
        platform::TimerHandle timeout;
    };
    void start(const QUrl &url, unsigned options);
    void finish(const QUrl &url, const QByteArray &bytes, const QString &error);

    QHash<QUrl, std::shared_ptr<Transfer>> m_transfers;
    QHash<quint64, QUrl> m_tokens;
    quint64 m_nextToken = 1;
};

} // namespace ui
