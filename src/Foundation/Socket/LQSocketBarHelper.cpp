/*
 * Turns each room action into a numbered frame with a small JSON body and gives it to the room
 * center, which sends it or lets it wait in the queue. Nearly all commands pass through send(),
 * which stamps the frame with the center's current room, so entering and leaving must change that
 * room at the right moment. Arguments that would make a command pointless are mostly refused here,
 * some with a log line and some silently. With nobody signed in no frame is built, and the channel
 * logs and drops the null.
 */
#include "LQSocketBarHelper.h"

#include "LQSocketBarCenter.h"
#include "LQSocketFrameBuilder.h"
#include "LQSocketSession.h"
#include "Log.h"

LQSocketMessagePtr LQSocketBarHelper::createSocketMessageWithCid(
    qint32 cid, const QVariantMap &body)
{
    return LQSocketFrameBuilder::create(
        cid, body, LQSocketBarCenter::getInstance().roomId(), QString());
}

void LQSocketBarHelper::send(qint32 cid, const QVariantMap &body)
{
    LQSocketBarCenter::sendSocketMessageWithModel(createSocketMessageWithCid(cid, body));
}

// Shared by the commands aimed at one member; an empty uid sends nothing and logs nothing.
void LQSocketBarHelper::sendToUser(qint32 cid, const QString &uid)
{
    if (!uid.isEmpty())
        send(cid, { { "toUid", uid } });
}

void LQSocketBarHelper::sendSocketHeartbeatMessage()
{
    // An ordinary command may wait in the queue, but heartbeats must not: without this check a
    // beat made while offline would be stored and sent late, after the reconnection.
    if (!LQSocketBarCenter::isConnected()) {
        LQLog(QStringLiteral("发送Socket心跳包消息失败，Socket断开"));
        return;
    }
    const LQSocketCredentials who = LQSocketSession::current();
    if (who.uid.isEmpty() || who.token.isEmpty()) {
        LQLog(QStringLiteral("发送Socket心跳包消息失败，uid或token为空"));
        return;
    }
    send(0, { { "token", who.token } });
}

// Only builds the frame. The center sends it past the queue after a reconnection, while
// socketReconnect() sends it in the normal order.
LQSocketMessagePtr LQSocketBarHelper::reenterFrame()
{
    return createSocketMessageWithCid(8888, { { "token", LQSocketSession::current().token } });
}

void LQSocketBarHelper::socketReconnect()
{
    LQSocketBarCenter::sendSocketMessageWithModel(reenterFrame());
}

void LQSocketBarHelper::socketEnterChatBarWithRoomId(
    const QString &roomId, const QString &roomKey, int livingType)
{
    if (roomId.isEmpty()) {
        LQLog(QStringLiteral("进入耀吧ID为空"));
        return;
    }
    // Set before sending, so that the 10000 frame already carries the new room in extend1. An id
    // that is not a number becomes 0, which means no room.
    LQSocketBarCenter::getInstance().setRoomId(roomId.toInt());
    send(10000,
        { { "roomId", roomId }, { "token", LQSocketSession::current().token },
            { "roomKey", roomKey.isNull() ? "" : roomKey }, { "livingType", livingType } });
}

void LQSocketBarHelper::socketExitChatRoomWithroomKey(const QString &roomKey, int livingType)
{
    send(10001, { { "roomKey", roomKey.isNull() ? "" : roomKey }, { "livingType", livingType } });
    // Cleared only after the frame is built, since 10001 takes the room being left from the
    // center. From here on frames of any room pass the center's filter.
    LQSocketBarCenter::getInstance().setRoomId(0);
}

void LQSocketBarHelper::socketSendTextWithMessage(
    const QString &message, const QString &toUid, bool isBullets)
{
    // Text may be empty if someone is addressed: an empty message to uid 42 goes out as a single
    // space with toUid "42". Only when both are empty is it refused.
    if (message.isEmpty() && toUid.isEmpty()) {
        LQLog(QStringLiteral("输入内容为空"));
        return;
    }
    QVariantMap body { { "message", message.isEmpty() ? " " : message },
        { "danmu", isBullets ? "1" : "0" } };
    if (!toUid.isEmpty())
        body.insert("toUid", toUid);
    send(10002, body);
}

void LQSocketBarHelper::socketSendEmojiWithMessage(int emojiId, const QString &toUid)
{
    if (emojiId < 1) {
        LQLog(QStringLiteral("emjoid is null"));
        return;
    }
    QVariantMap body { { "emojiId", emojiId } };
    // Here the addressee gets an "@" in front, so uid 42 is sent as "@42", unlike the bare "42" of
    // a text message.
    if (!toUid.isEmpty())
        body.insert("toUid", "@" + toUid);
    send(10003, body);
}

void LQSocketBarHelper::socketMangerUpVoiceWithIdx(
    int idx, const QString &micUid, const QString &gift)
{
    // An empty gift is sent as "1".
    send(10007, { { "idx", idx }, { "micUid", micUid }, { "gift", gift.isEmpty() ? "1" : gift } });
}

void LQSocketBarHelper::socketManagerDownVoice(const QString &uid)
{
    send(10008, { { "micuid", uid } });
}

void LQSocketBarHelper::socketGiveBonus(int type, int num, int diamond, const QString &msg)
{
    // The diamond amount travels under the key "gold".
    send(10009, { { "type", type }, { "num", num }, { "gold", diamond }, { "msg", msg } });
}

void LQSocketBarHelper::socketGrabBonus(const QString &bonusId)
{
    send(10010, { { "bonusId", bonusId } });
}

void LQSocketBarHelper::socketGetBonusInfo(const QString &bonusId)
{
    // Only a null id is held back; an empty, non-null one is still sent.
    if (!bonusId.isNull())
        send(10015, { { "bonusId", bonusId } });
}

void LQSocketBarHelper::socketGagUser(const QString &uid)
{
    sendToUser(10016, uid);
}

void LQSocketBarHelper::socketForceKickUser(const QString &uid)
{
    sendToUser(10018, uid);
}

void LQSocketBarHelper::socketGetHistoryMessage(const QString &roomId, const QString &minMessageId)
{
    // The room is named in the body too, so it may differ from the current room in extend1. A null
    // minMessageId is sent as an empty string.
    send(
        10020, { { "roomId", roomId }, { "minMsgId", minMessageId.isNull() ? "" : minMessageId } });
}

void LQSocketBarHelper::socketGetOnlineuser(int count)
{
    send(10021, { { "count", count } });
}

// The second argument is ignored, so this image is never addressed to anyone;
// socketSendImageWithMessage() sends the same command with an addressee.
void LQSocketBarHelper::socketSendImageWithImageKey(const QString &key, const QString &)
{
    if (key.isEmpty()) {
        LQLog(QStringLiteral("imageKey is null"));
        return;
    }
    send(10022, { { "key", key } });
}

void LQSocketBarHelper::socketSendImageWithMessage(const QString &key, const QString &toUid)
{
    if (key.isEmpty()) {
        LQLog(QStringLiteral("key is null"));
        return;
    }
    QVariantMap body { { "key", key } };
    if (!toUid.isEmpty())
        body.insert("toUid", "@" + toUid);
    send(10022, body);
}

void LQSocketBarHelper::socketCancalGagUser(const QString &uid)
{
    sendToUser(10029, uid);
}

void LQSocketBarHelper::socketGetRoomLiked(const QString &roomId)
{
    if (!roomId.isEmpty())
        send(10031, { { "roomId", roomId } });
}

void LQSocketBarHelper::socketIsRoomOwnerOnline()
{
    // Sends the signed-in user's own uid, not the owner's.
    send(10038, { { "uid", LQSocketSession::current().uid } });
}

void LQSocketBarHelper::socketSetControlWithUid(const QString &uid)
{
    sendToUser(10040, uid);
}

void LQSocketBarHelper::socketCancelControlWithUid(const QString &uid)
{
    sendToUser(10042, uid);
}

void LQSocketBarHelper::socketStreamPushSuccessedWithvdoid(const QString &vdoid, int livingType)
{
    send(11000, { { "vdoid", vdoid }, { "livingType", livingType } });
}

void LQSocketBarHelper::socketSendLike()
{
    // The body is empty; the room is known only from extend1.
    send(11003, {});
}

void LQSocketBarHelper::socketSendLiveStatu(const QString &state)
{
    if (!state.isEmpty())
        send(11004, { { "state", state } });
}
