#pragma once

#include <QColor>

// Sizes and colours the chat cells share.
namespace LQChatStyle
{
constexpr qreal kBubbleRadius = 18;
constexpr qreal kRowMargin = 5;
inline const QColor kPeerBubble { 0xe5, 0xed, 0xf7 };
inline const QColor kOwnBubble { 0xff, 0x95, 0x18 };
inline const QColor kDarkText { 0x21, 0x22, 0x23 };
inline const QColor kPeerLink { 0x22, 0x55, 0x99 };
inline const QColor kOwnLink { 255, 255, 255, 204 };
} // namespace LQChatStyle
