#pragma once

#include "AlphabetBase64.h"

#include <QString>

#include <optional>

// Base64 with the client's own alphabet and padding character, both taken
// from the settings ("base64-alphabet", "base64-padding") and shared with the
// service. Encodes the request certificate and payment orders, decodes replies.
class ObfuseTableBase64
{
public:
    static ObfuseTableBase64 &inst();

    QString encode(const QString &text) const;
    // Nothing when the text holds no whole groups or the bytes are not UTF-8.
    std::optional<QString> decode(const QString &text) const;
    QString discardNonBase64Chars(const QString &text) const;
    bool isValidBase64Byte(const QString &character) const;

private:
    ObfuseTableBase64(const QByteArray &alphabet, char padding);
    platform::AlphabetBase64 m_codec;
    QByteArray m_alphabet;
    char m_padding;
};
