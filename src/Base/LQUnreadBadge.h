#pragma once

#include "LQYaoXinModel.h"

#include <QList>
#include <QString>

#include <memory>

// The messages button's unread badge: the shape for a total, and the total
// of what the message centre counts as unread.
struct LQUnreadBadge {
    bool hidden = true;
    QString imageName; // empty while hidden
    QString title; // empty while hidden: the button keeps its last title
    int iconBadge = 0; // the application icon's badge number

    static LQUnreadBadge forTotal(qint64 total);

    // Unread counts of the rows that belong to the message centre's badge
    // (one-to-one chats, gift awards, friend requests, official messages,
    // notifications, recommended anchors); room chats and others add nothing.
    static qint64 rowsTotal(const QList<std::shared_ptr<LQYaoXinModel>> &rows);
    // The rows plus the user's unhandled friend applications and gift awards
    // kept in the user defaults under the two counters followed by the uid.
    static qint64 unreadTotal(
        const QList<std::shared_ptr<LQYaoXinModel>> &rows, const QString &uid);

    static inline const QString kCircle = QStringLiteral("YaoXin_Cell_Unread_Circle");
    static inline const QString kEllipse = QStringLiteral("YaoXin_Cell_Unread_Ellipse");
    static inline const QString kOver99 = QStringLiteral("YaoXin_Cell_Unread_Over_99");
};
