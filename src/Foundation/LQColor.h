#pragma once

#include <QColor>
#include <QString>

// Colours from the hexadecimal texts in which the server, the configuration
// and the code give them. Anything unreadable is the clear colour, never a
// failure.
class LQColor
{
public:
    // Six hexadecimal digits, alone or after "#" or "0X", any case, blanks
    // around allowed; otherwise transparent.
    static QColor colorWithHex(const QString &text);
    static QColor colorWithHex(const QString &text, qreal alpha);
    // Channels 0-255.
    static QColor colorWithRedValue(qreal red, qreal green, qreal blue);
    static QColor colorWithRedValue(qreal red, qreal green, qreal blue, qreal alpha);
};
