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
        if (decoded.size() <= kMaxLength)
            return;
        const bool pairAtCut = decoded.at(kMaxLength - 1).isHighSurrogate();
        text = decoded.left(pairAtCut ? kMaxLength - 1 : kMaxLength).toUtf8();
    }
};
