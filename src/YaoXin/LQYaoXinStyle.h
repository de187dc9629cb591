#pragma once

#include <QColor>
#include <QString>

// Values the message centre's screens share.
namespace LQYaoXinStyle
{

constexpr qreal kConversationRowHeight = 70;
constexpr qreal kGiftRowHeight = 60;
const QColor kListBackground { 0xF4, 0xF4, 0xF4 };
const QColor kSeparator { 0xDD, 0xDD, 0xDD };
const QColor kDraftMark { Qt::red };
const QColor kPreviewText { 0x99, 0x99, 0x99 };
const QColor kTimeText { 0xAA, 0xAA, 0xAA };
inline const QString kHeadPlaceholder = QStringLiteral("icon_head_default");
inline const QString kServiceHead = QStringLiteral("YaoXin_Cell_My_Service");
inline const QString kOfficialHead = QStringLiteral("YaoXin_Cell_Official");
inline const QString kNotificationHead = QStringLiteral("YaoXin_Cell_Notification");
inline const QString kOfficialMark = QStringLiteral("YaoXin_Cell_Official_Mark");
inline const QString kServiceTitle = QStringLiteral("我的客服");
inline const QString kGiftTitle = QStringLiteral("礼物消息");
inline const QString kDraftPrefix = QStringLiteral("[草稿]");

// Logs that a screen reached from here belongs to later work.
void notThereYet(const QString &what);

} // namespace LQYaoXinStyle
