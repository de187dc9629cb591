/*
 * Gives the recommended-anchor views one shared set of image names, the follow success text and
 * their colours.
 */
#pragma once

#include <QColor>
#include <QString>

// Values the recommended-anchor views share.
namespace LQRecommendStyle
{

inline const QString kFacePlaceholder = QStringLiteral("icon_vevozev_default");
inline const QString kHeartImage = QStringLiteral("yaoxin_collection_icon_");
inline const QString kChosenImage = QStringLiteral("YaoXin_Recommended_Chosen");
inline const QString kTitleBig = QStringLiteral("VevOzev_recommended_title_bg_big");
inline const QString kTitleSmall = QStringLiteral("VevOzev_recommended_title_bg_small");
inline const QString kFollowed = QStringLiteral("关注成功");
// The grid's follow button starts gold; after a tap it turns dark while any uid is chosen, grey
// otherwise.
const QColor kFollowGold { 0xF9, 0xC2, 0x0A };
const QColor kFollowDark { 0x21, 0x22, 0x23 };
const QColor kFollowOff { 0xD3, 0xD3, 0xD3 };
const QColor kChosenBorder { 0x8F, 0x8F, 0xA7 };

} // namespace LQRecommendStyle
