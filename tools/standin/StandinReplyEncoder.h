#pragma once

#include "AlphabetBase64.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

// How the service writes its JSON replies: as they are, as one quoted JSON
// string, or in the own-alphabet Base64. Switchable per run.
class StandinReplyEncoder
{
public:
    enum class Encoding { Plain, Quoted, OwnBase64 };

    StandinReplyEncoder(Encoding encoding, const QByteArray &alphabet, char padding);

    static std::optional<Encoding> encodingNamed(const QString &name); // plain|quoted|base64
    Encoding encoding() const { return m_encoding; }
    void setEncoding(Encoding encoding) { m_encoding = encoding; }
    const platform::AlphabetBase64 &codec() const { return m_codec; }

    QByteArray encode(const QVariantMap &reply) const;

private:
    Encoding m_encoding;
    platform::AlphabetBase64 m_codec;
};
