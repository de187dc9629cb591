#pragma once

#include "Guard.h"
#include "LQYaoYouDBOperate.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>

// Values the friends screens share.
namespace LQYaoYouStyle
{

// The four friend groups, ids 1 to 4, in their fixed order.
constexpr int kGroupCount = 4;
inline const QStringList kGroupTitles { QStringLiteral("亲密"), QStringLiteral("好友"),
    QStringLiteral("熟人"), QStringLiteral("初识") };

constexpr qreal kTableHeaderHeight = 70;
constexpr qreal kSectionHeaderHeight = 60;
constexpr qreal kFriendRowHeight = 60;
constexpr qreal kChooserRowHeight = 40;
constexpr qreal kApplyRowHeight = 70;
constexpr qreal kBlackRowHeight = 65;
constexpr qreal kNavigationHeight = 64;

const QColor kListBackground { 0xF4, 0xF4, 0xF4 };
const QColor kHeaderBackground { 0x21, 0x22, 0x23 };
const QColor kSeparator { 0xDD, 0xDD, 0xDD };
const QColor kHintText { 0x89, 0x89, 0x89 };
const QColor kReasonText { 0x99, 0x99, 0x99 };
const QColor kAccent { 0xFF, 0x66, 0x00 };

inline const QString kHeadDefault = QStringLiteral("icon_head_default");
inline const QString kHeadBoy = QStringLiteral("icon_head_boy");
inline const QString kHeadGirl = QStringLiteral("icon_head_girl");
inline const QString kConfirm = QStringLiteral("确定");

// The signed-in user's uid: from the details, else from the session.
QString signedInUid();
// The shared alert with the message alone and "确定".
void showMessage(const QString &msg);
// The friend groups at a cache level (1 memory, 2 tables, 3 server); a
// failure is the alert. Neither answer runs once alive has gone.
void loadGroupList(quint32 level, platform::Guard::Token alive,
    std::function<void(const LQFriendSetList &)> loaded);

} // namespace LQYaoYouStyle
