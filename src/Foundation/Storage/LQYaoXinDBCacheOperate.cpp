/*
 * Builds conversation rows from push frames and writes them with typeId as the key. A one-to-one
 * message gets a typeId made from its peer, while the other kinds use a fixed typeId each. A row
 * is filled in layers, from the frame's dictionaries first and then from the values decided here,
 * so the order of the assignments matters. The write methods return false when a batch leaves
 * nothing to write.
 */
#include "LQYaoXinDBCacheOperate.h"

#include "LQCacheDataShare.h"
#include "LQConversationPeerDetails.h"
#include "LQDBManager.h"
#include "LQYaoXinDBOperate.h"
#include "LQYaoYouDBOperate.h"
#include "Log.h"
#include "UserText.h"

namespace
{

const QStringList kTypeIdKey { QStringLiteral("typeId") };

// A member as text; null when absent, null or a container.
QString textOf(const QVariantMap &map, const QString &key)
{
    // A plain value such as the number 5 comes out as "5".
    const QVariant value = map.value(key);
    if (!value.isValid() || value.isNull() || value.typeId() == QMetaType::QVariantMap
        || value.typeId() == QMetaType::QVariantList)
        return {};
    return value.toString();
}

QString myUid()
{
    return LQCacheDataShare::shareStore()->userVerifyInfo()->uid;
}

// A row filled from the body and its userinfo, stamped with the frame's time.
// The header's sender, when there is one, is who the row names.
LQYaoXinPtr pushRow(const LQPushFrame &frame, const QString &typeId)
{
    auto row = std::make_shared<LQYaoXinModel>();
    // The userinfo goes in last, so its members stand over those of the same name in the body.
    row->setValueWithDict(frame.body);
    row->setValueWithDict(frame.userinfo());
    if (frame.uid > 0)
        row->uid = frame.senderUid();
    // Set after the dictionaries, so members of the same name in the frame cannot change which
    // conversation the row belongs to or hide it.
    row->time = frame.timeText();
    row->typeId = typeId;
    row->isdelete = QString();
    return row;
}

// The base of the rows made from a pushInfo; the caller adds the texts. The unread value is a mark
// rather than a sum: two pushes of one kind still write "1".
LQYaoXinPtr pushInfoRow(const LQPushFrame &frame, const QString &typeId)
{
    auto row = std::make_shared<LQYaoXinModel>();
    row->typeId = typeId;
    row->time = frame.timeText();
    row->unread = QStringLiteral("1");
    return row;
}

} // namespace

// For cid 2019 the packet type picks the text: type "1" puts its label before content, type "2"
// puts another label before pwd, and other types show content alone. A cid not listed here also
// shows content as it is.
QString LQYaoXinDBCacheOperate::previewText(
    int cid, const QString &redPacketType, const QString &content, const QString &pwd)
{
    switch (cid) {
    case 2002:
        return QStringLiteral("[图片]");
    case 2003:
        return QStringLiteral("[表情]");
    case 2004:
        return QStringLiteral("[语音]");
    case 2019:
        if (redPacketType == QLatin1String("1"))
            return QStringLiteral("[红包]") + content;
        if (redPacketType == QLatin1String("2"))
            return QStringLiteral("[口令红包]") + pwd;
        return content;
    case 2036:
        return QStringLiteral("我为你开启了直播");
    default:
        return content;
    }
}

bool LQYaoXinDBCacheOperate::writeMultiYaoXinInfosDataWithSocketModelArray(
    const QList<LQPushFrame> &frames)
{
    if (frames.isEmpty()) {
        LQLog(QStringLiteral("--->写入多条单人聊天数据到耀信表, socketModelArray为空"));
        return false;
    }
    const QString me = myUid();
    LQYaoXinList rows;
    QStringList nameless;
    for (const LQPushFrame &frame : frames) {
        // The row belongs to the other side of the chat, whichever side sent the message, so the
        // peer is worked out from the user's own uid. A frame without a peer is skipped.
        const QString fid = frame.peerUid(me);
        if (fid.isEmpty())
            continue;
        auto row = std::make_shared<LQYaoXinModel>();
        row->setValueWithDict(frame.header);
        row->setValueWithDict(frame.body);
        row->setValueWithDict(frame.userinfo());
        // The remark, the unread count and the hidden mark are never the frame's.
        row->markname = QString();
        row->unread = QString();
        row->isdelete = QString();
        if (const LQFriendInfosPtr profile = LQYaoYouDBOperate::friendInfosIfFriendWithUid(fid))
            row->setValueWithModel(*profile);
        else if (row->nickname.isEmpty())
            nameless << fid;
        // Set after the layers above, since the header, the userinfo or the profile may have
        // filled these fields with other values. For a message the user sent to peer 42, the row
        // must still name 42, and its typeId is the prefix followed by 42.
        row->uid = fid;
        row->time = frame.timeText();
        row->typeId = LQYaoXinDBOperate::kSingleChatPrefix + fid;
        // Comes last because it reads the content and pwd that the layers filled in, then puts the
        // preview in place of the raw content.
        row->content = previewText(
            frame.cid, frame.bodyText(QStringLiteral("type")), row->content, row->pwd);
        rows << row;
    }
    if (rows.isEmpty())
        return false;
    // The missing names are asked for after the transaction, and not at all when the write failed,
    // so the rows are in the table by then.
    const bool written
        = LQYaoXinDBOperate::writeMultiDataToYaoXinInfosTableWithModelArray(rows, kTypeIdKey);
    // Who wrote, when neither the frame nor a record says: the service knows.
    if (written && !nameless.isEmpty())
        LQDBManager::afterTransaction([nameless] { LQConversationPeerDetails::askFor(nameless); });
    return written;
}

bool LQYaoXinDBCacheOperate::writeRecommendAnchorWithSocketModel(const LQPushFrame &frame)
{
    // Without a pushInfo the map is empty and the three texts stay null, yet the row is still
    // written with its time and unread mark.
    const QVariantMap pushInfo = frame.body.value(QStringLiteral("pushInfo")).toMap();
    auto row = pushInfoRow(frame, QStringLiteral("RecommendAnchor"));
    row->nickname = textOf(pushInfo, QStringLiteral("title"));
    row->content = textOf(pushInfo, QStringLiteral("content"));
    row->face = textOf(pushInfo, QStringLiteral("img"));
    return LQYaoXinDBOperate::writeDataToYaoXinInfosTableWithModel(row, kTypeIdKey);
}

bool LQYaoXinDBCacheOperate::writeOfficialMessageWithSocketModel(
    const LQPushFrame &frame, const QString &msgType)
{
    // An empty header stands for a missing frame.
    if (frame.header.isEmpty()) {
        LQLog(QStringLiteral("--->写入官方消息到耀信数据库失败, socketModel为空"));
        return false;
    }
    const QVariantMap pushInfo = frame.body.value(QStringLiteral("pushInfo")).toMap();
    // Text that is not a number converts to 0 and so counts as an official message.
    const bool isNotification = msgType.toInt() == 1;
    auto row = pushInfoRow(frame,
        isNotification ? QStringLiteral("NotificationMessage") : QStringLiteral("OfficialMessage"));
    const QString title = textOf(pushInfo, QStringLiteral("title"));
    // The title is the preview; the content steps in when the title is missing or empty.
    row->content = title.isEmpty() ? textOf(pushInfo, QStringLiteral("content")) : title;
    return LQYaoXinDBOperate::writeDataToYaoXinInfosTableWithModel(row, kTypeIdKey);
}

bool LQYaoXinDBCacheOperate::writeFriendRequestWithSocketModelArray(
    const QList<LQPushFrame> &frames)
{
    if (frames.isEmpty()) {
        LQLog(QStringLiteral("--->写入多条好友请求数据到耀信表, socketModelArray为空"));
        return false;
    }
    LQYaoXinList rows;
    for (const LQPushFrame &frame : frames) {
        if (frame.body.isEmpty())
            continue;
        auto row = pushRow(frame, QStringLiteral("FriendRequest"));
        // Needs the nickname and content pushRow has filled in, and replaces that content with the
        // joined line.
        row->content = friendRequestPreview(row->nickname, row->content);
        rows << row;
    }
    // A batch of nothing but empty bodies ends here as false, before the write is reached.
    return !rows.isEmpty()
        && LQYaoXinDBOperate::writeMultiDataToYaoXinInfosTableWithModelArray(rows, kTypeIdKey);
}

QString LQYaoXinDBCacheOperate::friendRequestPreview(
    const QString &nickname, const QString &content)
{
    // Both values go into one arg() call, so a "%2" inside a nickname stays plain text. Chained
    // calls would replace it with the content.
    return QStringLiteral("%1:%2").arg(ui::UserText::name(nickname), content);
}

bool LQYaoXinDBCacheOperate::writeGiftAwardMessageWithSocketModelArray(
    const QList<LQPushFrame> &frames)
{
    if (frames.isEmpty()) {
        LQLog(QStringLiteral("--->写入多条获得礼物数据到耀信表, socketModelArray为空"));
        return false;
    }
    LQYaoXinList rows;
    for (const LQPushFrame &frame : frames) {
        // Unlike a friend request, a gift keeps the content that came with the frame.
        if (!frame.body.isEmpty())
            rows << pushRow(frame, QStringLiteral("GiftAward"));
    }
    return !rows.isEmpty()
        && LQYaoXinDBOperate::writeMultiDataToYaoXinInfosTableWithModelArray(rows, kTypeIdKey);
}

void LQYaoXinDBCacheOperate::getRoomNewMessageWithSuccess(
    LQYaoXinHttpHelper::RowsSuccess success, LQYaoXinHttpHelper::MessageFailure failure)
{
    LQYaoXinHttpHelper::getRoomNewMessageWithSuccess(
        [success, failure](const LQYaoXinHttpHelper::Rows &rows) {
            // The empty check must come first: the write refuses an empty list with false, which
            // would turn a reply without rooms into a failure. The write also merges stored values
            // into these shared models, so success receives the merged rows.
            if (rows.isEmpty()
                || LQYaoXinDBOperate::writeMultiVevOzevDataToYaoXinInfosTableWithModelArray(rows)) {
                if (success)
                    success(rows);
            } else if (failure) {
                failure(QStringLiteral("写入关注包房的最新信息失败"));
            }
        },
        failure);
}
