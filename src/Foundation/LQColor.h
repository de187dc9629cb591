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

    // What a text of this colour needs under it to read over any picture: a
    // black or a white veil, the one that needs less, at the least opacity
    // that keeps the text at kReadableContrast (or more) against it, whatever
    // the picture shows through. Opaque when neither reaches it.
    static constexpr double kReadableContrast = 4.6;
    static QColor scrimUnder(const QColor &text);
};
