#include "LQColor.h"

#include <algorithm>
#include <cmath>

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

// Relative luminance, and the grey level (0-1, as drawn) of a luminance.
double channelLuminance(double v)
{
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double luminance(const QColor &c)
{
    return 0.2126 * channelLuminance(c.redF()) + 0.7152 * channelLuminance(c.greenF())
        + 0.0722 * channelLuminance(c.blueF());
}
double greyOfLuminance(double l)
{
    return l <= 0.03928 / 12.92 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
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

QColor LQColor::scrimUnder(const QColor &text)
{
    const double l = luminance(text);
    // A black veil over white, the lightest picture, leaves grey 1 - alpha; a
    // white one over black leaves grey alpha. Each must keep the contrast.
    const double darkest = (l + 0.05) / kReadableContrast - 0.05;
    const double lightest = kReadableContrast * (l + 0.05) - 0.05;
    const double blackAlpha = darkest >= 0 ? 1 - greyOfLuminance(darkest) : 2;
    const double whiteAlpha = lightest <= 1 ? greyOfLuminance(lightest) : 2;
    const bool black = blackAlpha <= whiteAlpha;
    // Up to the next step a picture's channel takes.
    const double alpha = std::min(1.0, std::ceil(std::min(blackAlpha, whiteAlpha) * 255) / 255);
    QColor scrim(black ? Qt::black : Qt::white);
    scrim.setAlphaF(float(alpha));
    return scrim;
}
