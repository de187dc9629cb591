/*
 * Runs one GET and reports its outcome through a callback that is moved out before it is called.
 * Data gathers in m_body until finish() builds the result, or fail() ends the transfer on size or
 * time. Both drop the reply and the timer before calling back, so neither can report a second
 * time.
 */
#include "WebFetch.h"

#include "NetworkAccess.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace ui
{

std::unique_ptr<WebFetch> WebFetch::start(const QUrl &url, qint64 maxBytes, Done done)
{
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<WebFetch>(new WebFetch(url, maxBytes, std::move(done)));
}

WebFetch::WebFetch(const QUrl &url, qint64 maxBytes, Done done)
    : m_url(url)
    , m_maxBytes(maxBytes)
    , m_done(std::move(done))
{
    QNetworkRequest request(url);
    // Pages are never served from a cache.
    request.setAttribute(
        QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    m_reply = platform::NetworkAccess::manager().get(request);
    // The handlers capture this but live as long as the reply, so whoever lets the reply go
    // disconnects it first.
    QObject::connect(m_reply, &QNetworkReply::readyRead, m_reply, [this] { readSome(); });
    QObject::connect(m_reply, &QNetworkReply::finished, m_reply, [this] { finish(); });
    m_timeout = platform::RunLoop::main().after(
        kTimeoutMs, [this] { fail(QStringLiteral("timed out")); });
}

WebFetch::~WebFetch()
{
    if (m_reply) {
        // Aborting a reply emits finished(), which would run finish() on a fetch being destroyed
        // if it were still connected.
        m_reply->disconnect();
        platform::NetworkAccess::abort(m_reply);
        m_reply->deleteLater();
    }
}

void WebFetch::readSome()
{
    m_body += m_reply->readAll();
    // Checked as data arrives, so an oversized body stops early; exactly m_maxBytes still passes.
    // The callback may destroy this fetch, so fail() comes last.
    if (m_body.size() > m_maxBytes)
        fail(QStringLiteral("too large"));
}

void WebFetch::finish()
{
    QNetworkReply *reply = m_reply;
    m_body += reply->readAll();
    Result result;
    result.url = m_url;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    result.body = std::move(m_body);
    const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    // A redirect is tested before the error; a relative location such as "/b" is resolved against
    // the fetched address.
    if (result.status >= 300 && result.status < 400 && location.isValid())
        result.redirect = m_url.resolved(location);
    else if (reply->error() != QNetworkReply::NoError)
        result.error = reply->errorString();
    else if (result.body.size() > m_maxBytes)
        result.error = QStringLiteral("too large");
    reply->disconnect();
    reply->deleteLater();
    m_reply = nullptr;
    m_timeout = {};
    // The caller may destroy this fetch from its callback: nothing runs after it.
    Done done = std::move(m_done);
    done(result);
}

void WebFetch::fail(const QString &error)
{
    if (m_reply) {
        m_reply->disconnect();
        platform::NetworkAccess::abort(m_reply);
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    m_timeout = {};
    Result result;
    result.url = m_url;
    result.error = error;
    Done done = std::move(m_done);
    done(result);
}

} // namespace ui
