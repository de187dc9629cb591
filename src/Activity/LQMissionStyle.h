#pragma once

#include <QColor>
#include <QString>

// What the mission hall's screen and its rows share.
namespace LQMissionStyle
{

inline const QColor kSeparator(0xDD, 0xDD, 0xDD);
inline const QColor kSecondaryText(0x5F, 0x64, 0x6E);
constexpr qreal kSeparatorHeight = 0.5;
inline const QString kDiamondPicture = QStringLiteral("common_assets_diamond_23x23");
inline const QString kCoinPicture = QStringLiteral("Task_icon_coin");
inline const QString kClaimPicture = QStringLiteral("Task_btn_Get");
inline const QString kClaimedPicture = QStringLiteral("Task_btn_Geted");

} // namespace LQMissionStyle
