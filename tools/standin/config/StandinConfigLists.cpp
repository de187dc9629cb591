/*
 * Loads one JSON object per kind and holds it beside an MD5 of its compact form. The constructor
 * and later changes both go through setContent(), which writes content and checksum together so
 * that they cannot drift apart.
 */
#include "StandinConfigLists.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

StandinConfigLists::StandinConfigLists(const QString &seedDir)
{
    for (const QString &kind : kinds()) {
        QFile file(seedDir + QStringLiteral("/config/") + kind + QStringLiteral(".json"));
        // A file that is missing or holds no JSON object leaves an empty map, which still gets a
        // checksum.
        const QVariantMap content = file.open(QIODevice::ReadOnly)
            ? QJsonDocument::fromJson(file.readAll()).object().toVariantMap()
            : QVariantMap();
        setContent(kind, content);
    }
}

const QStringList &StandinConfigLists::kinds()
{
    static const QStringList list { "recharge", "gift", "motoring", "expression", "level", "banner",
        "splash" };
    return list;
}

QString StandinConfigLists::checksumKey(const QString &kind)
{
    return kind == QLatin1String("motoring") ? QStringLiteral("motringMd5")
                                             : kind + QStringLiteral("Md5");
}

void StandinConfigLists::setContent(const QString &kind, const QVariantMap &content)
{
    m_content.insert(kind, content);
    // The map is serialised again, so spacing in the seed file does not affect the checksum.
    const QByteArray json
        = QJsonDocument(QJsonObject::fromVariantMap(content)).toJson(QJsonDocument::Compact);
    m_checksums.insert(
        kind, QString::fromLatin1(QCryptographicHash::hash(json, QCryptographicHash::Md5).toHex()));
}
