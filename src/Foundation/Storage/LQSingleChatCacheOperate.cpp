#include "LQSingleChatCacheOperate.h"

#include "LQCacheDataShare.h"
#include "LQSingleChatDBOperate.h"
#include "LQSqlIdentifier.h"
#include "LQYaoXinDBCacheOperate.h"
#include "LQYaoYouDBOperate.h"
#include "Log.h"

#include <QMap>

namespace
{

constexpr int kChatKindInExtend1 = 2005;
constexpr int kGiftAward = 2032;
constexpr int kRedPacketTaken = 2020;
// The header sender of the service's own frames.
constexpr qint64 kServiceUid = 0;

// What one batch collects before it writes, by peer.
struct ChatBatch {
    QMap<QString, LQPushFrame> profiles; // sender -> its latest frame with a userinfo
    QMap<QString, QVariantList> receipts;
    QMap<QString, QVariantList> redPacketMarks;
    QMap<QString, QList<QStringList>> rows; // in the chat table's column order
    QMap<QString, LQPushFrame> lastFrames;
};

// A receipt names the conversation of the user's own message; only the
// service sends receipts (its frames carry no sender), and the update it makes
// is limited to that message, so the body's "touid" may choose it.
QString receiptPeer(const LQPushFrame &frame, const QString &me)
{
    const QString touid = LQSqlIdentifier::canonicalUid(frame.bodyText(QStringLiteral("touid")));
    return touid == me ? QString() : touid;
}

// The sender's latest details of the batch; one record per sender is made
// from them at the end.
void noteSenderProfile(ChatBatch &batch, const LQPushFrame &frame, const QString &me)
{
    if (frame.isOwn(me) || frame.uid <= 0)
        return;
    if (frame.hasUserinfo())
        batch.profiles.insert(frame.senderUid(), frame);
}

// Where messageRow and collect find their columns in a chat row.
struct ChatColumn {
    static qsizetype of(const char *name)
    {
        return LQSingleChatDBOperate::columns().indexOf(QLatin1StringView(name));
    }
    static inline const qsizetype cid = of("cid"), time = of("time"), isread = of("isread"),
                                  uid = of("uid"), markname = of("markname"), msgid = of("msgid"),
                                  bid = of("bid");
};

// The frame's chat row, as text in column order (a null text: nothing held).
QStringList messageRow(const LQPushFrame &frame)
{
    QStringList row;
    if (frame.jsonBody) {
        // Straight from the object, in the same order; of the header's fields
        // only the time names a column that is not set below.
        static const LQJsonRecordFill fill(LQSingleChatDBOperate::columns());
        row.resize(LQSingleChatDBOperate::columns().size());
        const QJsonValue room = frame.json.value(QStringLiteral("room"));
        if (room.isObject())
            fill.fill(row, room.toObject());
        row[ChatColumn::time] = frame.timeText();
        fill.fill(row, frame.json);
        const QJsonValue userinfo = frame.json.value(QStringLiteral("userinfo"));
        if (userinfo.isObject())
            fill.fill(row, userinfo.toObject());
    } else {
        LQSingleChatMessageModel record;
        record.setValueWithDict(frame.body.value(QStringLiteral("room")));
        record.setValueWithDict(frame.header);
        record.setValueWithDict(frame.body);
        record.setValueWithDict(frame.userinfo());
        row = LQSingleChatDBOperate::textRow(record);
    }
    // Who sent it and what kind it is are the header's, not the body's.
    row[ChatColumn::cid] = QString::number(frame.cid);
    row[ChatColumn::uid] = frame.senderUid();
    row[ChatColumn::markname] = QString();
    return row;
}

void collect(ChatBatch &batch, LQPushFrame frame, const QString &me)
{
    if (frame.cid == kChatKindInExtend1) {
        frame.cid = frame.extend1;
        if (!frame.jsonBody)
            frame.header.insert(QStringLiteral("cid"), frame.extend1);
    }
    const bool isReceipt = !frame.bodyText(QStringLiteral("status")).isEmpty();
    // A peer cannot mark the user's messages delivered or failed.
    if (isReceipt && frame.uid != kServiceUid)
        return;
    const QString fid = isReceipt ? receiptPeer(frame, me) : frame.peerUid(me);
    if (frame.cid == kGiftAward && !LQYaoYouDBOperate::selectIsFriendWithUid(fid))
        return;
    noteSenderProfile(batch, frame, me);

    QStringList row = messageRow(frame);
    const QString msgid = row.at(ChatColumn::msgid);
    if (msgid.isEmpty() || fid.isEmpty())
        return;
    if (isReceipt) {
        batch.receipts[fid] << QVariantMap { { "msgid", msgid },
            { "status", frame.bodyText(QStringLiteral("status")) },
            { "code", frame.bodyText(QStringLiteral("code")) } };
        return;
    }
    batch.lastFrames.insert(fid, frame);
    row[ChatColumn::isread] = frame.isOwn(me) ? QStringLiteral("1") : QStringLiteral("0");
    const QString bid = row.at(ChatColumn::bid);
    batch.rows[fid] << std::move(row);
    if (frame.cid == kRedPacketTaken && !bid.isEmpty())
        batch.redPacketMarks[fid] << QVariantMap { { "cid", "2019" }, { "bid", bid },
            { "state", "1" } };
}

// A sender's stored remark is the user's own and survives the profile's rewrite.
LQFriendInfosList withStoredRemarks(const QMap<QString, LQPushFrame> &profiles)
{
    LQFriendInfosList list;
    for (auto it = profiles.begin(); it != profiles.end(); ++it) {
        auto profile
            = LQBaseModel::initWithJsonDict<LQFriendInfosTableModel>(it.value().userinfo());
        profile->uid = it.key();
        profile->markname = QString();
        if (const LQFriendInfosPtr stored
            = LQYaoYouDBOperate::selectFriendInfosWithUid(profile->uid))
            profile->markname = stored->markname;
        list << profile;
    }
    return list;
}

} // namespace

bool LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(
    QList<LQPushFrame> frames)
{
    if (frames.isEmpty()) {
        LQLog(QStringLiteral("--->写入多条单人聊天数据到数据库失败, socketModelArray为空"));
        return false;
    }
    const QString me = LQCacheDataShare::shareStore()->userVerifyInfo()->uid;
    ChatBatch batch;
    for (LQPushFrame &frame : frames)
        collect(batch, std::move(frame), me);

    bool ok
        = LQYaoYouDBOperate::writeMultiDataToFriendInfosTable(withStoredRemarks(batch.profiles));
    // Rows first: a receipt or a taken notice often shares the batch of its message.
    for (auto it = batch.rows.begin(); it != batch.rows.end(); ++it)
        ok = LQSingleChatDBOperate::insertNewRowsToSingleChatTableWithFid(it.key(), it.value())
            && ok;
    for (auto it = batch.receipts.begin(); it != batch.receipts.end(); ++it)
        ok = LQSingleChatDBOperate::updateReceiptToSingleChatTableWithFid(it.key(), me, it.value())
            && ok;
    for (auto it = batch.redPacketMarks.begin(); it != batch.redPacketMarks.end(); ++it)
        ok = LQSingleChatDBOperate::updateMultiRedPacketStatusToSingleChatTableWithFid(
                 it.key(), it.value())
            && ok;
    if (!batch.lastFrames.isEmpty()) {
        QList<LQPushFrame> lastFrames = batch.lastFrames.values();
        for (LQPushFrame &frame : lastFrames)
            frame.fillDictionaries();
        ok = LQYaoXinDBCacheOperate::writeMultiYaoXinInfosDataWithSocketModelArray(lastFrames)
            && ok;
    }
    return ok;
}

bool LQSingleChatCacheOperate::writeSingleChatDataWithSocketModel(const LQPushFrame &frame)
{
    if (frame.header.isEmpty()) {
        LQLog(QStringLiteral("--->写入单人聊天数据到数据库失败, socketModel为空"));
        return false;
    }
    return writeMultiSingleChatDataWithSocketModelArray({ frame });
}
