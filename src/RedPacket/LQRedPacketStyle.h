/*
 * Holds the colours as inline constants, so all source files that include them share one object
 * for each instead of making their own copies.
 */
#pragma once

#include <QColor>

// Colours the red-packet views share.
namespace LQRedPacketStyle
{
inline const QColor kGold { 0xfe, 0xd6, 0x71 };
inline const QColor kInk { 0x21, 0x22, 0x23 };
inline const QColor kNamedGrey { 0x77, 0x77, 0x77 };
inline const QColor kConfirmReady { 0xe9, 0x05, 0x1f };
inline const QColor kConfirmPale { 0xef, 0x88, 0x94 };
inline const QColor kFieldBorder { 0xd1, 0xd1, 0xd1 };
inline const QColor kPageBackground { 0xf4, 0xf4, 0xf4 };
} // namespace LQRedPacketStyle
