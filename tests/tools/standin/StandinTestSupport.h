#pragma once

#include "StandinService.h"
#include "TestSupport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace standintest
{

inline QNetworkAccessManager &manager()
{
    static QNetworkAccessManager shared;
    return shared;
}

// A form POST with the common parameters and a valid certificate, as the
// client sends it, to the service at httpBase; a session (uid and token) when
// `signedInUid` is given.
inline QVariantMap postFormTo(const QString &httpBase, const QString &certificate,
    const QString &path, QVariantMap params, const QString &signedInUid = {})
{
    // Inserting a map overwrites equal keys, so these values win over a caller's own "os" or
    // "cid".
    params.insert(
        { { "os", "ios" }, { "cid", "appstore" }, { "driverid", "D1" }, { "appversion", "382" },
            { "idfa", "A" }, { "idfv", "V" }, { "model", "m" }, { "device", "d" } });
    if (!signedInUid.isEmpty())
        params.insert({ { "uid", signedInUid }, { "token", "standin-token-" + signedInUid } });
    params.insert("cert", certificate);
    QUrlQuery form;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        form.addQueryItem(it.key(), it.value().toString());
    QNetworkRequest request(QUrl(httpBase + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply *reply = manager().post(request, form.toString(QUrl::FullyEncoded).toUtf8());
    lqtest::waitUntil([reply] { return reply->isFinished(); });
    // Deletion waits for the event loop, so the reply can still be read on the next line. A body
    // that is not a JSON object gives an empty map.
    reply->deleteLater();
    return QJsonDocument::fromJson(reply->readAll()).object().toVariantMap();
}

inline QVariantMap postForm(StandinService &service, const QString &path, QVariantMap params,
    const QString &signedInUid = {})
{
    // The certificate's arguments repeat the cid, driverid and appversion that postFormTo sends;
    // change them together.
    return postFormTo(service.httpBase(), service.context().certificate("appstore", "D1", "382"),
        path, std::move(params), signedInUid);
}

// A running stand-in, asked over real HTTP as the client asks it.
class StandinTest : public ::testing::Test
{
protected:
    // A failed start is a fatal failure here, so gtest skips the test body.
    void SetUp() override { ASSERT_TRUE(service.start()); }

    QVariantMap post(const QString &path, QVariantMap params, const QString &signedInUid = {})
    {
        return postForm(service, path, std::move(params), signedInUid);
    }

    struct Answer {
        // Stays 0 when no HTTP response arrived, as the missing attribute converts to 0.
        int status = 0;
        QByteArray body;
    };
    static Answer get(const QString &url)
    {
        QNetworkReply *reply = manager().get(QNetworkRequest(QUrl(url)));
        lqtest::waitUntil([reply] { return reply->isFinished(); });
        Answer answer { reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            reply->readAll() };
        reply->deleteLater();
        return answer;
    }

    StandinService service;
};

} // namespace standintest
