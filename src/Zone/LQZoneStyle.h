#pragma once

#include <QColor>
#include <QString>

// What the personal space's screens and popups share: the piece sizes the
// page lays out, the popups' timing and the review-mode switch.
namespace LQZoneStyle
{

inline constexpr qreal kTopBarHeight = 64;
inline constexpr qreal kHeaderExtraHeight = 65; // the header is the width plus this
inline constexpr qreal kCharmRichHeight = 120;
inline constexpr qreal kPhotosHeight = 135;
inline constexpr qreal kGiftsHeight = 60;
inline constexpr qreal kBottomBarHeight = 50;
inline constexpr qreal kTabBarRoom = 49;
inline constexpr qreal kPieceGap = 10;
inline constexpr qreal kPopupSec = 0.25;
inline constexpr qreal kFooterFontSize = 13;
inline const QColor kFooterColor { 0x89, 0x89, 0x89 };
inline const QColor kDarkText { 0x21, 0x22, 0x23 };
inline const QColor kHighlight { 0xFF, 0xF0, 0x00 };
inline constexpr auto kHeadPlaceholder = "icon_head_default";
inline constexpr auto kPhotoPlaceholder = "icon_vevozev_default";

// "AppStoreReviewStatus" read as true: the page's money and board entries rest.
bool isReviewMode();

} // namespace LQZoneStyle
