#pragma once

#include "LQPushFrame.h"
#include "LQYaoXinHttpHelper.h"

#include <QList>

// Turns message-socket frames into conversation rows with their preview texts.
class LQYaoXinDBCacheOperate
{
public:
    // The newest message frame of each peer of a batch -> its "singleChat" row.
    static bool writeMultiYaoXinInfosDataWithSocketModelArray(const QList<LQPushFrame> &frames);
    static bool writeRecommendAnchorWithSocketModel(const LQPushFrame &frame);
    // msgType "1": the "NotificationMessage" row; anything else "OfficialMessage".
    static bool writeOfficialMessageWithSocketModel(
        const LQPushFrame &frame, const QString &msgType);
    static bool writeFriendRequestWithSocketModelArray(const QList<LQPushFrame> &frames);
    // A friend request's preview line: "<requester's name>:<its text>", the
    // name made fit to show (ui::UserText).
    static QString friendRequestPreview(const QString &nickname, const QString &content);
    static bool writeGiftAwardMessageWithSocketModelArray(const QList<LQPushFrame> &frames);

    // The rooms' newest messages from the server, merged into the room rows
    // (a room whose newest message is unchanged keeps its unread and hidden
    // mark). A reply without rooms writes nothing and succeeds with no rows.
    static void getRoomNewMessageWithSuccess(
        LQYaoXinHttpHelper::RowsSuccess success, LQYaoXinHttpHelper::MessageFailure failure);

    // The preview text of a one-to-one message of the given kind.
    static QString previewText(
        int cid, const QString &redPacketType, const QString &content, const QString &pwd);
};
