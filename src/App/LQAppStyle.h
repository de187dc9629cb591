#pragma once

#include <QColor>

// Colours and sizes the shell's screens share.
namespace LQAppStyle
{
inline const QColor kTabBarBackground { Qt::white };
inline const QColor kBadgeTitle { Qt::white };
constexpr int kBadgeFontSize = 11;
inline const QColor kDrawerBackground { 0xF8, 0xF8, 0xF8 };
inline const QColor kMenuTitle { 0x33, 0x33, 0x33 };
constexpr int kMenuFontSize = 16;
constexpr int kMenuButtonFontSize = 15;
} // namespace LQAppStyle
