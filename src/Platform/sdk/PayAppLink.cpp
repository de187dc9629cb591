/*
 * Sends a map of fields as one url-encoded POST and hands the decoded JSON object to the callback
 * when the network reply finishes.
 */
#include "PayAppLink.h"

#include "NetworkAccess.h"
#include "Settings.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace platform
{

void PayAppLink::post(const QString &path, const QVariantMap &form, Reply reply)
{
    const Settings &settings = Settings::shared();
    QString base = settings.value("pay-apps-base");
    if (base.isEmpty())
        base = settings.value("api-base");
    if (!base.endsWith('/'))
        base += '/';
    QByteArray body;
    for (auto it = form.cbegin(); it != form.cend(); ++it) {
        if (!body.isEmpty())
            body += '&';
        // Key and value are both escaped, so an '&' inside a value cannot start a new field: a =
        // "1&2" goes out as a=1%262.
        body += QUrl::toPercentEncoding(it.key()) + '='
            + QUrl::toPercentEncoding(it.value().toString());
    }
    QNetworkRequest request(QUrl(base + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply *answer = NetworkAccess::post(request, body);
    // deleteLater() frees the reply only after this handler has returned, so readAll() below can
    // still use it.
    QObject::connect(answer, &QNetworkReply::finished, answer, [answer, reply = std::move(reply)] {
        answer->deleteLater();
        const QVariant value = answer->error() == QNetworkReply::NoError
            ? QJsonDocument::fromJson(answer->readAll()).toVariant()
            : QVariant();
        if (reply)
            reply(value.toMap());
    });
}

} // namespace platform
