#include "LQSingleChatCacheOperate.h"

#include "LQCacheDataShare.h"
#include "LQChatBodyReader.h"
#include "LQChatLineBound.h"
#include "LQSingleChatDBOperate.h"
#include "LQSqlIdentifier.h"
#include "LQYaoXinDBCacheOperate.h"
#include "LQYaoYouDBOperate.h"
#include "Log.h"

#include <QMap>

#include <array>
#include <charconv>

namespace
{

constexpr int kChatKindInExtend1 = 2005;
constexpr int kGiftAward = 2032;
constexpr int kRedPacket = 2019;
constexpr int kRedPacketTaken = 2020;
// The header sender of the service's own frames.
constexpr qint64 kServiceUid = 0;

// A number as text in a buffer of its own, not copied: the row takes its
// bytes before the next frame writes there.
class NumberText
{
public:
    QByteArray of(qint64 value)
    {
        const char *end = std::to_chars(m_digits.begin(), m_digits.end(), value).ptr;
        return QByteArray::fromRawData(m_digits.data(), end - m_digits.data());
    }

private:
    std::array<char, 24> m_digits {};
};

// What one batch collects before it writes, by peer; frames are the batch's
// own, which outlive it.
struct ChatBatch {
    QMap<QString, const LQPushFrame *> profiles; // sender -> its latest frame with a userinfo
    QMap<QString, QVariantList> receipts;
    QMap<QString, QVariantList> redPacketMarks;
    // A conversation's new rows (by the chat table's columns) and its latest frame.
    struct Messages {
        LQTextRows rows;
        const LQPushFrame *last = nullptr;
    };
    QMap<QString, Messages> messages;
    // Where each frame's row is made before the rows take its texts: one
    // list for the batch, not one per frame.
    QByteArrayList row = QByteArrayList(LQSingleChatDBOperate::columns().size());
    NumberText time, cid, uid;
};

// A receipt names the conversation of the user's own message; only the
// service sends receipts (its frames carry no sender), and the update it makes
// is limited to that message, so the body's "touid" may choose it.
QString receiptPeer(const QString &touid, const QString &me)
{
    const QString peer = LQSqlIdentifier::canonicalUid(touid);
    return peer == me ? QString() : peer;
}

// Where collect finds its columns in a chat row.
struct ChatColumns {
    qsizetype cid, time, isread, uid, markname, msgid, bid, content, pwd;
};

// Found on first use, not at load: the names come from the model's meta-object.
const ChatColumns &chatColumns()
{
    static const ChatColumns columns = [] {
        const auto of = [](const char *name) {
            return LQSingleChatDBOperate::columns().indexOf(QLatin1StringView(name));
        };
        return ChatColumns { of("cid"), of("time"), of("isread"), of("uid"), of("markname"),
            of("msgid"), of("bid"), of("content"), of("pwd") };
    }();
    return columns;
}

// The frame's chat row into row (all null) from its parsed body or its
// dictionaries, as UTF-8 text in column order (a null text: nothing held).
void parsedRow(const LQPushFrame &frame, QByteArrayList &row)
{
    QStringList texts(LQSingleChatDBOperate::columns().size());
    if (frame.jsonBody) {
        // Straight from the object, in the same order; of the header's fields
        // only the time names a column that is not set by the caller.
        static const LQJsonRecordFill fill(LQSingleChatDBOperate::columns());
        const QJsonValue room = frame.json().value(QStringLiteral("room"));
        if (room.isObject())
            fill.fill(texts, room.toObject());
        texts[chatColumns().time] = frame.timeText();
        fill.fill(texts, frame.json());
        const QJsonValue userinfo = frame.json().value(QStringLiteral("userinfo"));
        if (userinfo.isObject())
            fill.fill(texts, userinfo.toObject());
    } else {
        LQSingleChatMessageModel record;
        record.setValueWithDict(frame.body.value(QStringLiteral("room")));
        record.setValueWithDict(frame.header);
        record.setValueWithDict(frame.body);
        record.setValueWithDict(frame.userinfo());
        texts = LQSingleChatDBOperate::textRow(record);
    }
    LQTextRows::toUtf8(texts, row);
}

void clearRow(QByteArrayList &row)
{
    for (QByteArray &text : row)
        text = QByteArray();
}

void collect(ChatBatch &batch, LQPushFrame &frame, const QString &me)
{
    if (frame.cid == kChatKindInExtend1) {
        frame.cid = frame.extend1;
        if (!frame.jsonBody)
            frame.header.insert(QStringLiteral("cid"), frame.extend1);
    }
    // The body read once: without a parsed object where it reads plainly.
    static const LQChatBodyReader reader(LQSingleChatDBOperate::columns());
    QByteArrayList &row = batch.row;
    LQChatBodyReader::Body body;
    if (!frame.jsonBody || frame.jsonText.isEmpty()
        || !reader.read(frame.jsonText, batch.time.of(frame.time), chatColumns().time, body, row)) {
        clearRow(row);
        parsedRow(frame, row);
        body = { frame.bodyText(QStringLiteral("status")), frame.bodyText(QStringLiteral("touid")),
            frame.hasUserinfo() };
    }
    const bool isReceipt = !body.status.isEmpty();
    const QString sender = frame.senderUid();
    const bool own = !me.isEmpty() && sender == me;
    // A peer's frame is filed under its sender, the header's uid as text.
    const QString fid = isReceipt ? receiptPeer(body.touid, me)
        : !own && frame.uid > 0   ? sender
                                  : frame.peerUid(me, body.touid);
    // A peer cannot mark the user's messages delivered or failed; a gift of
    // a stranger leaves no trace.
    if ((isReceipt && frame.uid != kServiceUid)
        || (frame.cid == kGiftAward && !LQYaoYouDBOperate::selectIsFriendWithUid(fid))) {
        clearRow(row);
        return;
    }
    // The sender's latest details of the batch; one record per sender is
    // made from them at the end.
    if (!own && frame.uid > 0 && body.hasUserinfo)
        batch.profiles.insert(sender, &frame);

    // Who sent it and what kind it is are the header's, not the body's.
    row[chatColumns().cid] = batch.cid.of(frame.cid);
    row[chatColumns().uid] = batch.uid.of(frame.uid);
    row[chatColumns().markname] = QByteArray();
    const bool hasMsgid = !row.at(chatColumns().msgid).isEmpty();
    if (!hasMsgid || fid.isEmpty() || isReceipt) {
        if (isReceipt && hasMsgid && !fid.isEmpty())
            batch.receipts[fid] << QVariantMap {
                { "msgid", QString::fromUtf8(row.at(chatColumns().msgid)) },
                { "status", body.status }, { "code", frame.bodyText(QStringLiteral("code")) }
            };
        clearRow(row);
        return;
    }
    row[chatColumns().isread] = QByteArray::fromRawData(own ? "1" : "0", 1);
    LQChatLineBound::dropNulUtf8(row[chatColumns().content]);
    LQChatLineBound::dropNulUtf8(row[chatColumns().pwd]);
    // A packet's greeting (or password, shown in its place) is a chat line.
    if (frame.cid == kRedPacket) {
        LQChatLineBound::boundUtf8(row[chatColumns().content]);
        LQChatLineBound::boundUtf8(row[chatColumns().pwd]);
    }
    if (frame.cid == kRedPacketTaken && !row.at(chatColumns().bid).isEmpty())
        batch.redPacketMarks[fid] << QVariantMap { { "cid", "2019" },
            { "bid", QString::fromUtf8(row.at(chatColumns().bid)) }, { "state", "1" } };
    ChatBatch::Messages &messages = batch.messages[fid];
    messages.last = &frame;
    messages.rows.take(row);
}

// A sender's stored remark is the user's own and survives the profile's rewrite.
LQFriendInfosList withStoredRemarks(const QMap<QString, const LQPushFrame *> &profiles)
{
    LQFriendInfosList list;
    for (auto it = profiles.begin(); it != profiles.end(); ++it) {
        auto profile
            = LQBaseModel::initWithJsonDict<LQFriendInfosTableModel>(it.value()->userinfo());
        profile->uid = it.key();
        profile->markname = QString();
        if (const LQFriendInfosPtr stored
            = LQYaoYouDBOperate::friendInfosIfFriendWithUid(profile->uid))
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
        collect(batch, frame, me);

    bool ok
        = LQYaoYouDBOperate::writeMultiDataToFriendInfosTable(withStoredRemarks(batch.profiles));
    // Rows first: a receipt or a taken notice often shares the batch of its message.
    for (auto it = batch.messages.begin(); it != batch.messages.end(); ++it)
        ok = LQSingleChatDBOperate::insertNewRowsToSingleChatTableWithFid(it.key(), it.value().rows)
            && ok;
    for (auto it = batch.receipts.begin(); it != batch.receipts.end(); ++it)
        ok = LQSingleChatDBOperate::updateReceiptToSingleChatTableWithFid(it.key(), me, it.value())
            && ok;
    for (auto it = batch.redPacketMarks.begin(); it != batch.redPacketMarks.end(); ++it)
        ok = LQSingleChatDBOperate::updateMultiRedPacketStatusToSingleChatTableWithFid(
                 it.key(), it.value())
            && ok;
    if (!batch.messages.isEmpty()) {
        QList<LQPushFrame> lastFrames;
        for (const ChatBatch::Messages &messages : std::as_const(batch.messages)) {
            lastFrames << *messages.last;
            lastFrames.last().fillDictionaries();
        }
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
