#pragma once

#include <QString>

// The messages button's unread badge: the shape for a total, and the total
// of what the message centre counts as unread.
struct LQUnreadBadge {
    bool hidden = true;
    QString imageName; // empty while hidden
    QString title; // empty while hidden: the button keeps its last title
    int iconBadge = 0; // the application icon's badge number

    static LQUnreadBadge forTotal(qint64 total);

    // The badge shows "99+" past this: the conversation list's rows are
    // counted no further, however many conversations the user has.
    static constexpr qint64 kMostCounted = 100;

    // Unread counts of the conversation list's rows that belong to the
    // message centre's badge (one-to-one chats, gift awards, friend requests,
    // official messages, notifications, recommended anchors), up to
    // kMostCounted; room chats and others add nothing.
    static qint64 rowsTotal();
    // The rows plus the user's unhandled friend applications and gift awards
    // kept in the user defaults under the two counters followed by the uid.
    static qint64 unreadTotal(const QString &uid);

    static inline const QString kCircle = QStringLiteral("YaoXin_Cell_Unread_Circle");
    static inline const QString kEllipse = QStringLiteral("YaoXin_Cell_Unread_Ellipse");
    static inline const QString kOver99 = QStringLiteral("YaoXin_Cell_Unread_Over_99");
};
