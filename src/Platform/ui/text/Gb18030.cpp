/*
 * Measures text in GB 18030 bytes and cuts it to a byte limit. Pure ASCII is answered from the
 * string's length; other text goes through an encoder, whole for a count and character by
 * character for a prefix.
 */
#include "Gb18030.h"

#include <QStringEncoder>

#include <algorithm>

namespace ui
{

namespace
{

// ASCII is one byte each in GB 18030: phone numbers and passwords are
// counted without loading the codec's tables (a megabyte once loaded).
bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

qsizetype charBytes(QStringEncoder &encoder, QStringView character)
{
    const QByteArray bytes = encoder.encode(character);
    return encoder.hasError() ? -1 : bytes.size();
}

} // namespace

qsizetype Gb18030::byteCount(const QString &text)
{
    if (isAscii(text))
        return text.size();
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid())
        return 0;
    const QByteArray bytes = encoder.encode(text);
    return encoder.hasError() ? 0 : bytes.size();
}

QString Gb18030::prefixWithin(const QString &text, qsizetype maxBytes)
{
    if (maxBytes <= 0)
        return text;
    if (isAscii(text))
        return text.left(maxBytes);
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid())
        return text;
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype width
            = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
            ? 2
            : 1;
        // A surrogate pair is encoded as one unit. With a limit of 3, "a中b" uses 1 + 2 and stops
        // before "b"; a character that cannot be encoded also ends the prefix.
        const qsizetype bytes = charBytes(encoder, QStringView(text).mid(i, width));
        // Clears the encoder's state so that each character is measured on its own.
        encoder.resetState();
        if (bytes < 0 || used + bytes > maxBytes)
            break;
        used += bytes;
        i += width;
    }
    return text.left(i);
}

} // namespace ui
