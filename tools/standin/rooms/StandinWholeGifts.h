#pragma once

#include <QString>
#include <QVariantMap>

// The site-wide announcement of a dear gift, as the message socket carries
// it ("4000"): "content" (who sent what to whom, in which room), "roomId",
// "tips" with the names and the gift marked, "user" (the sender), a
// "priority", a fresh "msgid" and "info", the gift record with its "roomId"
// (and the same text and marks, which the gift displays show). Announcements
// without a gift ("info") are plain service notices.
class StandinWholeGifts
{
public:
    static constexpr int kGiftPriority = 10;
    static constexpr int kNoticePriority = 20;

    // gift: what StandinLiveRooms tells ("gid", "name", "num", "roomId",
    // "anchor"); sender: the sender's profile ("uid", "nickname", "level", "face").
    static QVariantMap item(const QVariantMap &gift, const QVariantMap &sender);
    // A plain notice (no "info"), its first words marked.
    static QVariantMap notice(const QString &content, int markedLength);
};
