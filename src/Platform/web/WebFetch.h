#pragma once

#include "RunLoop.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkReply;

namespace ui
{

// One GET of a page or a picture through the client's HTTP client. Bodies
// beyond the byte limit and transfers past the time limit fail; redirects are
// handed back, not followed, so that the caller can ask before going on.
// Destroying the fetch cancels it without calling back.
class WebFetch
{
public:
    struct Result {
        QUrl url;
        int status = 0;
        QByteArray contentType;
        QByteArray body;
        QUrl redirect; // resolved; set for a 3xx with a location
        QString error; // empty on success

        bool ok() const { return error.isEmpty() && redirect.isEmpty(); }
    };
    using Done = std::function<void(const Result &result)>;

    static constexpr qint64 kTimeoutMs = 30'000;

    static std::unique_ptr<WebFetch> start(const QUrl &url, qint64 maxBytes, Done done);
    ~WebFetch();

    WebFetch(const WebFetch &) = delete;
    WebFetch &operator=(const WebFetch &) = delete;

private:
    WebFetch(const QUrl &url, qint64 maxBytes, Done done);
    void readSome();
    void finish();
    void fail(const QString &error);

    QUrl m_url;
    qint64 m_maxBytes;
    Done m_done;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    platform::TimerHandle m_timeout;
};

} // namespace ui
