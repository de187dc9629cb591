/*
 * Converts text to and from Base64 in a configured alphabet: text becomes UTF-8 bytes for the
 * codec, and decoding runs the same path backwards, giving nothing if either step fails. inst()
 * rebuilds the one shared codec when a setting has changed, so a reference from it must not be
 * kept across calls.
 */
#include "ObfuseTableBase64.h"

#include "Settings.h"

#include <QStringDecoder>

#include <memory>

ObfuseTableBase64::ObfuseTableBase64(const QByteArray &alphabet, char padding)
    : m_codec(alphabet, padding)
    , m_alphabet(alphabet)
    , m_padding(padding)
{
}

ObfuseTableBase64 &ObfuseTableBase64::inst()
{
    static std::unique_ptr<ObfuseTableBase64> shared;
    const auto &settings = platform::Settings::shared();
    const QByteArray alphabet = settings.value("base64-alphabet").toLatin1();
    const QByteArray padding = settings.value("base64-padding").toLatin1();
    const char pad = padding.isEmpty() ? '=' : padding.at(0);
    // Settings are read once at start; tests that switch them get a new codec.
    if (!shared || shared->m_alphabet != alphabet || shared->m_padding != pad)
        shared.reset(new ObfuseTableBase64(alphabet, pad));
    return *shared;
}

QString ObfuseTableBase64::encode(const QString &text) const
{
    return QString::fromLatin1(m_codec.encode(text.toUtf8()));
}

std::optional<QString> ObfuseTableBase64::decode(const QString &text) const
{
    const std::optional<QByteArray> bytes = m_codec.decode(text.toLatin1());
    if (!bytes)
        return std::nullopt;
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(*bytes);
    if (utf8.hasError())
        return std::nullopt;
    return decoded;
}

QString ObfuseTableBase64::discardNonBase64Chars(const QString &text) const
{
    QString kept;
    for (const QChar c : text) {
        // The range test must precede the narrowing to char: U+0141 would otherwise shrink to 0x41
        // and be tested as 'A'.
        if (c.unicode() < 128 && m_codec.isValidByte(char(c.unicode())))
            kept.append(c);
    }
    return kept;
}

bool ObfuseTableBase64::isValidBase64Byte(const QString &character) const
{
    const QByteArray bytes = character.toUtf8();
    // Only the first byte decides, so "AB" gets the answer for 'A'.
    return !bytes.isEmpty() && m_codec.isValidByte(bytes.at(0));
}
