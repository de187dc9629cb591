#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace platform
{

// Base64 over a caller-given 64-character alphabet and padding character.
// With the standard alphabet and '=' it is plain Base64.
class AlphabetBase64
{
public:
    // An alphabet that is not 64 distinct ASCII characters, or a padding that
    // is inside it, leaves the codec invalid: it then encodes and decodes nothing.
    AlphabetBase64(const QByteArray &alphabet, char padding);

    bool isValid() const { return m_valid; }
    QByteArray encode(const QByteArray &bytes) const;
    // Characters outside the alphabet (and not the padding) are dropped first.
    // Nothing when what remains is not a whole number of 4-character groups.
    std::optional<QByteArray> decode(const QByteArray &text) const;
    bool isValidByte(char c) const;

private:
    static constexpr quint8 kInvalid = 255;
    QByteArray m_alphabet;
    char m_padding = '=';
    std::array<quint8, 128> m_reverse {};
    bool m_valid = false;
};

} // namespace platform
