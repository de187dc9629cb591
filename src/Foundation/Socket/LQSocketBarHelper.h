#pragma once

#include "LQSocketMessageModel.h"

#include <QVariantMap>

// Builds every room-socket command and hands it to LQSocketBarCenter. Ids of
// users and rooms, keys and states go as JSON text; counts, indexes, types and
// amounts as numbers. livingType is the live entry's type (0 public, 1 family).
class LQSocketBarHelper
{
public:
    // The frame, or null when nobody is signed in; extend1 is the current room.
    static LQSocketMessagePtr createSocketMessageWithCid(qint32 cid, const QVariantMap &body);

    static void sendSocketHeartbeatMessage(); // 0
    static void socketReconnect(); // 8888
    static LQSocketMessagePtr reenterFrame();
    static void socketEnterChatBarWithRoomId(const QString &roomId, const QString &roomKey,
        int livingType); // 10000
    static void socketExitChatRoomWithroomKey(const QString &roomKey, int livingType); // 10001
    static void socketSendTextWithMessage(const QString &message, const QString &toUid,
        bool isBullets); // 10002
    static void socketSendEmojiWithMessage(int emojiId, const QString &toUid); // 10003
    static void socketMangerUpVoiceWithIdx(
        int idx, const QString &micUid, const QString &gift); // 10007
    static void socketManagerDownVoice(const QString &uid); // 10008
    static void socketGiveBonus(int type, int num, int diamond, const QString &msg); // 10009
    static void socketGrabBonus(const QString &bonusId); // 10010
    static void socketGetBonusInfo(const QString &bonusId); // 10015
    static void socketGagUser(const QString &uid); // 10016
    static void socketForceKickUser(const QString &uid); // 10018
    static void socketGetHistoryMessage(
        const QString &roomId, const QString &minMessageId); // 10020
    static void socketGetOnlineuser(int count); // 10021
    static void socketSendImageWithImageKey(const QString &key, const QString &toUid); // 10022
    static void socketSendImageWithMessage(const QString &key, const QString &toUid); // 10022
    static void socketCancalGagUser(const QString &uid); // 10029
    static void socketGetRoomLiked(const QString &roomId); // 10031
    static void socketIsRoomOwnerOnline(); // 10038
    static void socketSetControlWithUid(const QString &uid); // 10040
    static void socketCancelControlWithUid(const QString &uid); // 10042
    static void socketStreamPushSuccessedWithvdoid(const QString &vdoid, int livingType); // 11000
    static void socketSendLike(); // 11003
    static void socketSendLiveStatu(const QString &state); // 11004

private:
    static void send(qint32 cid, const QVariantMap &body);
    static void sendToUser(qint32 cid, const QString &uid);
};
