#include "LQColor.h"

namespace
{
constexpr int kHexDigits = 6;

// A pair's leading hexadecimal digits (a pair without any reads as 0).
int readPair(const QString &pair)
{
    int value = 0;
    for (const QChar c : pair) {
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}
} // namespace

QColor LQColor::colorWithHex(const QString &text)
{
    return colorWithHex(text, 1.0);
}

QColor LQColor::colorWithHex(const QString &text, qreal alpha)
{
    QString hex = text.trimmed().toUpper();
    if (hex.size() < kHexDigits)
        return QColor(Qt::transparent);
    if (hex.startsWith(QLatin1String("0X")))
        hex = hex.mid(2);
    if (hex.startsWith(QLatin1Char('#')))
        hex = hex.mid(1);
    if (hex.size() != kHexDigits)
        return QColor(Qt::transparent);
    return colorWithRedValue(
        readPair(hex.mid(0, 2)), readPair(hex.mid(2, 2)), readPair(hex.mid(4, 2)), alpha);
}

QColor LQColor::colorWithRedValue(qreal red, qreal green, qreal blue)
{
    return colorWithRedValue(red, green, blue, 1.0);
}

QColor LQColor::colorWithRedValue(qreal red, qreal green, qreal blue, qreal alpha)
{
    QColor color;
    color.setRgbF(float(std::clamp(red / 255.0, 0.0, 1.0)),
        float(std::clamp(green / 255.0, 0.0, 1.0)), float(std::clamp(blue / 255.0, 0.0, 1.0)),
        float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}
