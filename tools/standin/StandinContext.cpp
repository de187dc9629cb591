/*
 * Reads the seeded JSON documents and checks a uid and token against the session table. The
 * constructor fills that table once from users.json, while seed() opens its file again at each
 * call and turns a missing or unreadable one into an empty map.
 */
#include "StandinContext.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Members are built in declaration order, and files and streams both need seedDir, so it has to
// stay declared ahead of them.
StandinContext::StandinContext(QString seedFolder, StandinReplyEncoder replyEncoder)
    : seedDir(std::move(seedFolder))
    , encoder(std::move(replyEncoder))
    , files(seedDir)
    , streams(seed(QStringLiteral("rooms/streams.json")))
{
    const QVariantList users = seed(QStringLiteral("users.json")).value("users").toList();
    for (const QVariant &user : users) {
        const QVariantMap record = user.toMap();
        sessions.insert(record.value("uid").toString(), record.value("token").toString());
    }
}

QVariantMap StandinContext::seed(const QString &relativePath) const
{
    QFile file(seedDir + '/' + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
}

bool StandinContext::isSignedIn(const QString &uid, const QString &token) const
{
    // An unknown uid looks up as an empty string, which an empty token would equal, hence the test
    // for an empty token first.
    return !uid.isEmpty() && !token.isEmpty() && sessions.value(uid) == token;
}

QString StandinContext::certificate(
    const QString &cid, const QString &driverId, const QString &version) const
{
    const QByteArray digest = QCryptographicHash::hash(
        (cid + driverId + "ios" + version).toUtf8(), QCryptographicHash::Md5)
                                  .toHex();
    return QString::fromLatin1(encoder.codec().encode(digest));
}
