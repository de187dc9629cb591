#include "LQSocketMessageDBOperate.h"

#include "LQCacheDataShare.h"
#include "LQDBManager.h"
#include "LQNotificationCenter.h"
#include "LQOfficialCacheOperate.h"
#include "LQSingleChatCacheOperate.h"
#include "LQSingleChatDBOperate.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketMessageHelper.h"
#include "LQYaoXinDBCacheOperate.h"
#include "Log.h"

namespace
{

constexpr qint32 kChatKindInExtend1 = 2005;
constexpr qint32 kGiftAwardCid = 2032;

QList<LQPushFrame> pushFrames(const QList<LQSocketMessagePtr> &models)
{
    QList<LQPushFrame> frames;
    frames.reserve(models.size());
    for (const LQSocketMessagePtr &model : models)
        frames << LQPushFrame::fromDictionary(model->getHeaderDictionary(), model->getJsonDict());
    return frames;
}

// Chat frames are filed from their body's text, read once without a parsed
// object; the dictionaries are made only for the few frames that need them.
// The texts and the headers are the frames' own, which the batch holds while
// it files.
QList<LQPushFrame> chatFrames(const QList<LQSocketMessagePtr> &models)
{
    QList<LQPushFrame> frames;
    frames.reserve(models.size());
    for (const LQSocketMessagePtr &model : models) {
        const QByteArrayView text
            = model->jsondata.isEmpty() ? QByteArrayView() : model->jsondata.bytes();
        frames << LQPushFrame::fromJsonText(model->cid, model->uid, model->time, model->extend1,
            QByteArray::fromRawData(text.data(), text.size()),
            [record = model.get()] { return record->getHeaderDictionary(); });
    }
    return frames;
}

} // namespace

LQSocketMessageDBOperate::LQSocketMessageDBOperate()
    : m_receiptWatch(
        [this](const QString &peer, const QString &msgid) { failUnanswered(peer, msgid); })
{
}

LQSocketMessageDBOperate &LQSocketMessageDBOperate::shared()
{
    static LQSocketMessageDBOperate instance;
    return instance;
}

void LQSocketMessageDBOperate::install()
{
    LQSocketMessageCenter::setPushFiling([](const LQSocketMessagePtr &model, bool received) {
        shared().addSocketMessageWithModel(model, received);
    });
}

void LQSocketMessageDBOperate::failMessagesLeftWaiting()
{
    // Their receipts went with the connection that carried them, but the
    // service may have taken them (a run killed just after sending): each is
    // given its receipt time-out in this session before it shows failed.
    const QString me = LQCacheDataShare::shareStore()->userVerifyInfo()->uid;
    for (const auto &left : LQSingleChatDBOperate::unansweredMessages(me))
        shared().m_receiptWatch.waitFor(left.peer, left.msgid);
}

void LQSocketMessageDBOperate::signOut()
{
    writeSocketMessageToDataBase();
    m_receiptWatch.failAll();
}

void LQSocketMessageDBOperate::failUnanswered(const QString &peer, const QString &msgid)
{
    // Its row may still wait in the batch.
    if (m_msgCount > 0)
        writeSocketMessageToDataBase();
    const QString me = LQCacheDataShare::shareStore()->userVerifyInfo()->uid;
    LQSingleChatDBOperate::failUnansweredMessagesWithFid(peer, me, { msgid });
}

QStringList LQSocketMessageDBOperate::bucketsOf(const LQSocketMessageModel &model)
{
    // Made once: this runs for every frame of a burst.
    static const QStringList singleChat { kSingleChat }, friendRequest { kFriendRequest },
        official { kOfficialMessage }, giftAward { kGiftAward },
        giftAwardInChat { kGiftAward, kSingleChat }, notification { kNotificationMessage },
        recommendAnchor { kRecommendAnchor };
    switch (model.cid) {
    case 2001:
    case 2002:
    case 2003:
    case 2004:
    case kChatKindInExtend1:
    case 2012:
    case 2019:
    case 2020:
    case 2023:
    case 2036:
        return singleChat;
    case 2010:
        return friendRequest;
    case 2031:
        return official;
    case kGiftAwardCid:
        return model.extend1 == 1 ? giftAwardInChat : giftAward;
    case 2034:
        return notification;
    case 2035:
        return recommendAnchor;
    default:
        return {};
    }
}

void LQSocketMessageDBOperate::addSocketMessageWithModel(
    const LQSocketMessagePtr &model, bool received)
{
    if (!model) {
        LQLog(QStringLiteral("添加消息到数据库分类失败, messageModel为空"));
        return;
    }
    if (received)
        m_receiptWatch.received(model);
    else if (m_receiptWatch.sent(model)) {
        // The user's own message is stored (waiting for its receipt) before
        // its frame leaves: a client killed right after sending keeps it.
        file({ { kSingleChat, { model } } });
        return;
    }
    const QStringList buckets = bucketsOf(*model);
    if (buckets.isEmpty()) {
        if (received)
            LQSocketMessageHelper::sendMessageRecept(model); // nothing to store
        return;
    }
    for (const QString &bucket : buckets)
        m_classifyMessageDict[bucket] << model;
    ++m_msgCount;
    if (received)
        m_unacknowledged << model;
    if (!m_timer.active())
        m_timer = platform::RunLoop::main().after(
            kQuietTimeMs, [this] { writeSocketMessageToDataBase(); });
}

void LQSocketMessageDBOperate::writeSocketMessageToDataBase()
{
    // Taken first: a frame that arrives while the writers run starts a new batch.
    const auto buckets = std::exchange(m_classifyMessageDict, {});
    const auto unacknowledged = std::exchange(m_unacknowledged, {});
    m_msgCount = 0;
    m_timer.cancel();

    // Not stored, not acknowledged: the service delivers it again.
    if (!file(buckets)) {
        LQLog(QStringLiteral("--->写入Socket消息到数据库失败, 不发送回执"));
        return;
    }
    for (const LQSocketMessagePtr &model : unacknowledged)
        LQSocketMessageHelper::sendMessageRecept(model);
}

bool LQSocketMessageDBOperate::file(const QMap<QString, QList<LQSocketMessagePtr>> &buckets)
{
    // One transaction for the whole batch: the file is synced once, not once
    // per writer and peer, and one failed write keeps none (a full disk). It
    // runs on the database's thread, crossing to it once instead of for every
    // statement.
    // Observers hear of the rows once they are there.
    QStringList refreshes;
    const bool committed = LQDBManager::executeInTransactionOnQueue(
        [&buckets, &refreshes] { refreshes = fileBuckets(buckets); });
    if (committed) {
        for (const QString &name : std::as_const(refreshes))
            LQNotificationCenter::sendNotificationWithName(name);
    }
    LQNotificationCenter::sendNotificationWithName(QStringLiteral("YaoXinRefresh"));
    return committed;
}

QStringList LQSocketMessageDBOperate::fileBuckets(
    const QMap<QString, QList<LQSocketMessagePtr>> &buckets)
{
    if (const auto chat = buckets.value(kSingleChat); !chat.isEmpty())
        LQSingleChatCacheOperate::writeMultiSingleChatDataWithSocketModelArray(chatFrames(chat));
    if (const auto awards = buckets.value(kGiftAward); !awards.isEmpty())
        LQYaoXinDBCacheOperate::writeGiftAwardMessageWithSocketModelArray(pushFrames(awards));
    if (const auto requests = buckets.value(kFriendRequest); !requests.isEmpty())
        LQYaoXinDBCacheOperate::writeFriendRequestWithSocketModelArray(pushFrames(requests));

    QStringList refreshes;
    const struct {
        QString bucket;
        QString msgType;
        QString refresh;
    } officialKinds[] = {
        { kOfficialMessage, QStringLiteral("0"), QStringLiteral("OfficialMessageRefresh") },
        { kNotificationMessage, QStringLiteral("1"), QStringLiteral("NotificationMessageRefresh") }
    };
    for (const auto &kind : officialKinds) {
        const QList<LQPushFrame> frames = pushFrames(buckets.value(kind.bucket));
        if (frames.isEmpty())
            continue;
        LQOfficialCacheOperate::writeDataToOfficialMessageTableWithModelArray(frames, kind.msgType);
        LQYaoXinDBCacheOperate::writeOfficialMessageWithSocketModel(frames.last(), kind.msgType);
        refreshes << kind.refresh;
    }

    if (const auto anchors = buckets.value(kRecommendAnchor); !anchors.isEmpty()) {
        LQYaoXinDBCacheOperate::writeRecommendAnchorWithSocketModel(
            pushFrames({ anchors.last() }).first());
        refreshes << QStringLiteral("NotificationMessageRefresh");
    }
    return refreshes;
}
