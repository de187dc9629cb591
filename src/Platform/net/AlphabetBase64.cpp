/*
 * Turns bytes into text and back, three bytes to four characters, over an alphabet chosen by the
 * caller. The constructor checks that alphabet and fills the reverse table in which isValidByte()
 * and decode() look characters up; the other methods only read it. A rejected alphabet leaves
 * m_valid false, and then encode() gives an empty array and decode() gives nullopt.
 */
#include "AlphabetBase64.h"

namespace platform
{

AlphabetBase64::AlphabetBase64(const QByteArray &alphabet, char padding)
    : m_alphabet(alphabet)
    , m_padding(padding)
{
    m_reverse.fill(kInvalid);
    if (alphabet.size() != 64 || uchar(padding) >= 128)
        return;
    for (int i = 0; i < 64; ++i) {
        const uchar c = uchar(alphabet.at(i));
        // A slot already filled means the character came earlier in the alphabet; with two indices
        // for one character, decoding would be ambiguous.
        if (c >= 128 || m_reverse[c] != kInvalid || char(c) == padding)
            return;
        m_reverse[c] = quint8(i);
    }
    m_valid = true;
}

bool AlphabetBase64::isValidByte(char c) const
{
    const uchar u = uchar(c);
    return m_valid && (c == m_padding || (u < 128 && m_reverse[u] != kInvalid));
}

QByteArray AlphabetBase64::encode(const QByteArray &bytes) const
{
    if (!m_valid)
        return {};
    const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    QByteArray out;
    out.reserve((n + 2) / 3 * 4);
    // The mask drops bits that belong to the previous index: a lone byte 77 gives 77 >> 2 = 19,
    // then 77 << 4 = 1232, masked to 16.
    const auto put = [&](unsigned index) { out.append(m_alphabet.at(index & 63)); };
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        put(in[i] >> 2);
        put((in[i] << 4) | (in[i + 1] >> 4));
        put((in[i + 1] << 2) | (in[i + 2] >> 6));
        put(in[i + 2]);
    }
    if (n - i == 1) {
        put(in[i] >> 2);
        put(in[i] << 4);
        out.append(m_padding).append(m_padding);
    } else if (n - i == 2) {
        put(in[i] >> 2);
        put((in[i] << 4) | (in[i + 1] >> 4));
        put(in[i + 1] << 2);
        out.append(m_padding);
    }
    return out;
}

std::optional<QByteArray> AlphabetBase64::decode(const QByteArray &text) const
{
    if (!m_valid)
        return std::nullopt;
    QByteArray kept;
    kept.reserve(text.size());
    for (char c : text) {
        if (isValidByte(c))
            kept.append(c);
    }
    const qsizetype m = kept.size();
    if (m == 0 || m % 4 != 0)
        return std::nullopt;
    QByteArray out;
    out.reserve(m / 4 * 3);
    for (qsizetype i = 0; i < m; i += 4) {
        const bool last = i + 4 == m;
        // With '=' as padding, "A===" counts 2 and "AB=C" counts 1; both are refused below, where
        // the loop meets a padding among the digits.
        const int pads = last ? (kept.at(m - 1) == m_padding) + (kept.at(m - 2) == m_padding) : 0;
        quint8 e[4] = { 0, 0, 0, 0 };
        for (int k = 0; k < 4 - pads; ++k) {
            const char c = kept.at(i + k);
            if (c == m_padding)
                return std::nullopt; // padding only closes the last group
            e[k] = m_reverse[uchar(c)];
        }
        out.append(char((e[0] << 2) | (e[1] >> 4)));
        if (pads < 2)
            out.append(char((e[1] << 4) | (e[2] >> 2)));
        if (pads < 1)
            out.append(char((e[2] << 6) | e[3]));
    }
    return out;
}

} // namespace platform
