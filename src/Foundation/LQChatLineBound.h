#pragma once

#include <QByteArray>
#include <QString>

// The longest line the service takes into a chat, in characters. Received
// text that only a peer chose (a room line, a red packet's greeting) keeps to
// it as well: a longer one is as the service would never have sent it.
class LQChatLineBound
{
public:
    static constexpr int kMaxLength = 2048;

    // The UTF-8 text cut to kMaxLength characters (a surrogate pair is not
    // split); text within the bound is left as it is, not copied.
    static void boundUtf8(QByteArray &text)
    {
        // A character takes at least one byte.
        if (text.size() <= kMaxLength)
            return;
        const QString decoded = QString::fromUtf8(text);
        if (decoded.size() > kMaxLength)
            text = bounded(decoded).toUtf8();
    }
    // The same for text.
    static QString bounded(const QString &text)
    {
        if (text.size() <= kMaxLength)
            return text;
        const bool pairAtCut = text.at(kMaxLength - 1).isHighSurrogate();
        return text.left(pairAtCut ? kMaxLength - 1 : kMaxLength);
    }

    // A received line as it is kept and shown: without NUL characters, at
    // which a reader of C strings stops, losing what follows.
    static void dropNulUtf8(QByteArray &text)
    {
        if (text.contains('\0'))
            text.removeIf([](char c) { return c == '\0'; });
    }
    static QString withoutNul(QString text)
    {
        if (text.contains(QChar(0)))
            text.remove(QChar(0));
        return text;
    }
};
