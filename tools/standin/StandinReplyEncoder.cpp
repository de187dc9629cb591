/*
 * Turns a reply map into the bytes a client receives: the map becomes compact JSON first, then the
 * current encoding decides how that text is wrapped.
 */
#include "StandinReplyEncoder.h"

#include <QJsonDocument>
#include <QJsonObject>

StandinReplyEncoder::StandinReplyEncoder(
    Encoding encoding, const QByteArray &alphabet, char padding)
    : m_encoding(encoding)
    , m_codec(alphabet, padding)
{
}

std::optional<StandinReplyEncoder::Encoding> StandinReplyEncoder::encodingNamed(const QString &name)
{
    if (name == QLatin1String("plain"))
        return Encoding::Plain;
    if (name == QLatin1String("quoted"))
        return Encoding::Quoted;
    if (name == QLatin1String("base64"))
        return Encoding::OwnBase64;
    // The match is exact and case-sensitive, so "Plain" or an empty name gives no value and the
    // caller has to choose the fallback.
    return std::nullopt;
}

QByteArray StandinReplyEncoder::encode(const QVariantMap &reply) const
{
    const QByteArray json
        = QJsonDocument(QJsonObject::fromVariantMap(reply)).toJson(QJsonDocument::Compact);
    switch (m_encoding) {
    case Encoding::Plain:
        return json;
    case Encoding::Quoted:
        return '"' + QByteArray(json).replace("\"", "\\\"") + '"';
    case Encoding::OwnBase64:
        return m_codec.encode(json);
    }
    return json;
}
