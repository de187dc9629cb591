#pragma once

#include <QColor>

// Colours and sizes the wallet screens share.
namespace LQPaymentStyle
{
inline const QColor kDark { 0x21, 0x22, 0x23 }; // "#212223": selected tab, review-mode bands
inline const QColor kOrange { 0xFF, 0x66, 0x00 }; // "ff6600": bonus diamonds
inline const QColor kGrayText { 0xAA, 0xAA, 0xAA }; // "aaaaaa": bonus coins
inline const QColor kHairline { 0xDD, 0xDD, 0xDD }; // "DDDDDD"
inline const QColor kPage { 0xF4, 0xF4, 0xF4 };
constexpr qreal kNavigationHeight = 64;
constexpr qreal kRowHeight = 60;
constexpr qreal kTabBarHeight = 40;
constexpr qreal kBandHeight = 200;
constexpr qint64 kOverlayMs = 6000;
} // namespace LQPaymentStyle
