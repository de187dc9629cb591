#pragma once

#include <QColor>
#include <QString>

// Sizes, colours and texts the gift views share.
namespace LQGiftStyle
{

constexpr qreal kSenderFontSize = 15;
constexpr qreal kStripHeight = 32;
constexpr qreal kStripFace = 32;
// Left of the sender line in the strip, and what the strip adds around it.
constexpr qreal kStripTextX = 37;
constexpr qreal kStripPadding = 15;
constexpr qreal kStripLineY = 5;
constexpr qreal kStripLineHeight = 22;
// The gold of gift names and the charge button.
inline QColor goldColor()
{
    return QColor(0xf9, 0xc2, 0x0a);
}
inline const QString kSenderFormat = QStringLiteral("%1 送 %2");

} // namespace LQGiftStyle
