#pragma once

#include <QColor>

// Colours and sizes every base screen and common view shares.
namespace LQBaseStyle
{
inline const QColor kPageBackground { 0xF4, 0xF4, 0xF4 };
inline const QColor kNavigationBarColor { 0x21, 0x22, 0x23 };
inline const QColor kToastBackground { 0x2C, 0x2C, 0x2C };
constexpr int kNavigationTitleFontSize = 18;
constexpr int kNavigationRightFontSize = 16;
} // namespace LQBaseStyle
