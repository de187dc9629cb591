/*
 * Turns socket notifications for one room into an ordered list of chat lines and tells a delegate
 * what changed. Live frames are filtered by room, converted, appended and announced by index;
 * history frames are converted as a page and put before or after the held lines. m_isPreloading,
 * set when a page is requested, decides how its reply is treated, and m_minMsgid carries the
 * paging position between requests. Both ways of adding lines go through hold, which refuses
 * repeats and measures the row height. A room must be set before frames are accepted.
 */
#include "LQVevOzevChatDataSourceHelper.h"

#include "Conversions.h"
#include "LQAlertView.h"
#include "LQCacheDataShare.h"
#include "LQLiveChatDataSourceHelper.h"
#include "LQLoginCacheOperate.h"
#include "LQRoomChatCellManager.h"
#include "LQSocketBarHelper.h"
#include "LQUserInfosModel.h"
#include "Log.h"

namespace
{

constexpr int kVevOzevRedPacketType = 4;
constexpr int kVevOzevPasswordRedPacketType = 10;
// Lines of this type are dropped when they arrive live but kept when they come with history.
constexpr int kVevOzevRedPacketNoticeType = 7;
constexpr int kVevOzevUserInfosRefreshType = 3;

// A missing or null value gives an empty id, which later makes hold leave the line out.
QString vevOzevIdText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    return value.typeId() == QMetaType::QString ? value.toString()
                                                : Conversions::stringWithObject(value);
}

bool isVevOzevRedPacket(const RoomChatModel &model)
{
    const int type = model.typeValue();
    return type == kVevOzevRedPacketType || type == kVevOzevPasswordRedPacketType;
}

QString vevOzevMyUid()
{
    const auto me = LQCacheDataShare::shareStore()->userDetailInfo();
    return me ? me->uid : QString();
}

// The newest line that passes test.
template <class Test>
RoomChatModelPtr newestVevOzevLine(const std::vector<RoomChatModelPtr> &lines, Test test)
{
    // New lines are appended, so walking backwards meets the newest first. The dereference relies
    // on hold having kept null lines out.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (test(**it))
            return *it;
    return nullptr;
}

} // namespace

LQVevOzevChatDataSourceHelper::~LQVevOzevChatDataSourceHelper() = default;

void LQVevOzevChatDataSourceHelper::registerSocketNotification()
{
    m_isRecieving = true;
    // Earlier observers go first, so registering twice does not handle each frame twice.
    m_observer.removeAll();
    for (const char *name : { "9999", "10023" })
        m_observer.observe(QString::fromLatin1(name),
            [this](const LQNotification &n) { recieveTextNotification(n); });
    m_observer.observe(
        QStringLiteral("10036"), [this](const LQNotification &n) { recieveGiftNotification(n); });
    m_observer.observe(QStringLiteral("10020"),
        [this](const LQNotification &n) { recieveHistoryMessageNotification(n); });
    // A gag changes nothing in the list.
    m_observer.observe(QStringLiteral("10016"), [](const LQNotification &) {});
}

void LQVevOzevChatDataSourceHelper::destroySelf()
{
    m_isRecieving = false;
    m_observer.removeAll();
}

void LQVevOzevChatDataSourceHelper::reloadDataForRoomID(const QString &roomId)
{
    // Cleaning comes before the new id is stored, so the delegate's callback still sees the
    // previous roomId. The request must come last, as it sends m_roomId.
    cleanData();
    m_roomId = roomId;
    getHistoryMessages();
}

void LQVevOzevChatDataSourceHelper::cleanData()
{
    m_dataSource.clear();
    m_cellHeight.clear();
    m_imageDict.clear();
    m_imageCacheArr.clear();
    m_mentionMeArray.clear();
    m_toWhoDict.clear();
    // The 1 stands for no lines plus one, the same counting as for a first page.
    if (delegate)
        delegate->dataSourceHelperFinishGetHistoryMessage(*this, 1);
}

void LQVevOzevChatDataSourceHelper::getHistoryMessages(const QString &messageId)
{
    m_minMsgid = messageId.isNull() ? QStringLiteral("") : messageId;
    // The reply handler reads this flag to tell a first page from an older one, so it is set
    // before the request goes out.
    m_isPreloading = false;
    LQSocketBarHelper::socketGetHistoryMessage(m_roomId, m_minMsgid);
}

void LQVevOzevChatDataSourceHelper::loadMoreData()
{
    m_isPreloading = true;
    LQSocketBarHelper::socketGetHistoryMessage(m_roomId, m_minMsgid);
    loadMoreDataTimer.cancel();
}

// The counter is raised on each call. Starting from 0, four calls bring it to 4; the fifth finds
// it above 3, shows the alert, cancels the timer and restarts the count, then still reconnects and
// leaves it at 1. The caller repeats its own request afterwards.
void LQVevOzevChatDataSourceHelper::retry(int &counter, platform::TimerHandle &timer)
{
    if (counter > kRetriesBeforeAlert) {
        counter = 0;
        timer.cancel();
        LQAlertView::showAlertWithTitle(
            {}, QStringLiteral("读取消息失败，请退出重试"), QStringLiteral("确定"), {}, {});
    }
    ++counter;
    LQSocketBarHelper::socketReconnect();
}

void LQVevOzevChatDataSourceHelper::getHistoryReconnect()
{
    retry(m_getHistoryRetryTime, getHistoryTimer);
    // Passing the current m_minMsgid asks for the same page again; a call without an argument
    // would reset the paging position.
    getHistoryMessages(m_minMsgid);
}

void LQVevOzevChatDataSourceHelper::loadMoreDataReconnect()
{
    retry(m_loadMoreDataRetryTime, loadMoreDataTimer);
    loadMoreData();
}

int LQVevOzevChatDataSourceHelper::numberOfData()
{
    // Asking for a count also selects the list that heightForIndexPath reads, so the count of the
    // list on show must be asked for before its heights.
    m_isMention = false;
    return int(m_dataSource.size());
}

RoomChatModelPtr LQVevOzevChatDataSourceHelper::modelAtIndex(qint64 index) const
{
    return index < 0 || index >= qint64(m_dataSource.size()) ? nullptr
                                                             : m_dataSource[size_t(index)];
}

int LQVevOzevChatDataSourceHelper::numberOfMentionMe()
{
    m_isMention = true;
    // An empty mention list still counts one row, which mentionMeModelAtIndex fills with a
    // placeholder.
    return m_mentionMeArray.empty() ? 1 : int(m_mentionMeArray.size());
}

RoomChatModelPtr LQVevOzevChatDataSourceHelper::mentionMeModelAtIndex(qint64 index) const
{
    if (m_mentionMeArray.empty()) {
        auto placeholder = std::make_shared<RoomChatModel>();
        placeholder->type = QString::number(LQRoomChatCellManager::kNoMention);
        return placeholder;
    }
    return index < 0 || index >= qint64(m_mentionMeArray.size()) ? nullptr
                                                                 : m_mentionMeArray[size_t(index)];
}

RoomChatModelPtr LQVevOzevChatDataSourceHelper::modelForID(const QString &ID) const
{
    bool ok = false;
    const qint64 wanted = ID.toLongLong(&ok);
    if (!ok)
        return nullptr;
    return newestVevOzevLine(m_dataSource, [wanted](const RoomChatModel &line) {
        bool held = false;
        // A failed conversion yields 0, so without the held check a line with a non-numeric id
        // would match a search for 0.
        return line.ID.toLongLong(&held) == wanted && held;
    });
}

qreal LQVevOzevChatDataSourceHelper::heightForIndexPath(const ui::IndexPath &path) const
{
    const RoomChatModelPtr line = m_isMention
        ? (path.row < qint64(m_mentionMeArray.size()) ? m_mentionMeArray[size_t(path.row)]
                                                      : nullptr)
        : modelAtIndex(path.row);
    // Heights were stored by hold under the line's id; a row without a line or a stored height
    // gives 0.
    return line ? m_cellHeight.value(line->ID, 0) : 0;
}

RoomChatModelPtr LQVevOzevChatDataSourceHelper::roomChatModelFromSocketModel(
    const LQSocketMessageModel &frame)
{
    return LQLiveChatDataSourceHelper::roomChatModelFromSocketModel(frame);
}

RoomChatModelPtr LQVevOzevChatDataSourceHelper::systemWarnModel()
{
    auto model = std::make_shared<RoomChatModel>();
    // The set numeric id lets hold accept the line and lets modelForID find it, so that the notice
    // is not added again.
    model->ID = kRulesNoticeID;
    model->type = QString::number(LQRoomChatCellManager::kRulesNotice);
    model->msg = QStringLiteral("");
    return model;
}

RoomChatModelPtr LQVevOzevChatDataSourceHelper::timeModelForTime(const QString &time)
{
    auto model = std::make_shared<RoomChatModel>();
    // Time rows share one id, so hold refuses another while one is in the list.
    model->ID = kTimeRowID;
    model->type = QString::number(LQRoomChatCellManager::kTimeRow);
    model->msg = time;
    return model;
}

RoomChatModelPtr LQVevOzevChatDataSourceHelper::modelForBonusId(const QString &bonusId) const
{
    // Lines without a bonus id have an empty bId, so an empty search would match one of them.
    if (bonusId.isEmpty())
        return nullptr;
    return newestVevOzevLine(m_dataSource, [&bonusId](const RoomChatModel &line) {
        return isVevOzevRedPacket(line) && line.bId == bonusId;
    });
}

RoomChatModelPtr LQVevOzevChatDataSourceHelper::modelForImgkey(const QString &imgKey) const
{
    if (imgKey.isEmpty())
        return nullptr;
    return newestVevOzevLine(m_dataSource, [&imgKey](const RoomChatModel &line) {
        return line.typeValue() == RoomChatModel::kImage && line.key == imgKey;
    });
}

// Gate for new lines: null, id-less and already listed ones are refused. The height is measured
// here once, so the caller must store the line when this answers true.
bool LQVevOzevChatDataSourceHelper::hold(const RoomChatModelPtr &model)
{
    if (!model || model->ID.isEmpty() || modelForID(model->ID))
        return false;
    m_cellHeight.insert(model->ID, LQRoomChatCellManager::heightForRoomChatModel(*model));
    return true;
}

int LQVevOzevChatDataSourceHelper::addDataArray(const std::vector<RoomChatModelPtr> &models)
{
    std::vector<RoomChatModelPtr> page;
    for (const RoomChatModelPtr &model : models)
        if (hold(model))
            page.push_back(model);
    // The page keeps its own order. With 11 and 12 held, an older page 8, 9, 10 gives 8 to 12; a
    // first page goes to the end instead.
    m_dataSource.insert(
        m_isPreloading ? m_dataSource.begin() : m_dataSource.end(), page.begin(), page.end());
    return int(page.size());
}

int LQVevOzevChatDataSourceHelper::addDataModel(const RoomChatModelPtr &model)
{
    if (!hold(model))
        return 0;
    m_dataSource.push_back(model);
    return 1;
}

void LQVevOzevChatDataSourceHelper::insertRoomChatModel(const RoomChatModelPtr &model, int)
{
    // The search compares pointers, not ids. A line that addDataModel refused as a repeat is
    // therefore not found, and the delegate hears nothing.
    const auto it = std::find(m_dataSource.begin(), m_dataSource.end(), model);
    if (!model || it == m_dataSource.end()) {
        LQLog(QStringLiteral("---> 包房聊天插入失败，model 不在列表中"));
        return;
    }
    if (delegate)
        delegate->dataSourceHelperInsertRoomChatModel(*this, model, int(it - m_dataSource.begin()));
}

void LQVevOzevChatDataSourceHelper::addCacheImageModel(const RoomChatModelPtr &model)
{
    if (model)
        m_imageCacheArr.push_back(model);
}

void LQVevOzevChatDataSourceHelper::insertCacheModel(int)
{
    // The cached lines stay queued for a later call until the delegate answers that it took them.
    if (delegate && delegate->dataSourceHelperInsertCacheModels(*this, m_imageCacheArr))
        m_imageCacheArr.clear();
}

int LQVevOzevChatDataSourceHelper::addImage(
    const ui::Image &image, const QString &, const QString &key)
{
    if (image.isNull())
        return -1;
    // A known key has its picture replaced, so the count returned does not grow.
    m_imageDict.insert(key, image);
    return int(m_imageDict.size());
}

void LQVevOzevChatDataSourceHelper::addToWhoNickname(const QString &nickname, const QString &toUID)
{
    m_toWhoDict.insert(nickname, toUID);
}

void LQVevOzevChatDataSourceHelper::setupRedPacketDetail(const LQRedPacketDetailPtr &detail)
{
    const RoomChatModelPtr line = detail ? modelForBonusId(detail->ID) : nullptr;
    if (!line) {
        LQLog(QStringLiteral("修改包房红包详情信息失败，model 错误"));
        return;
    }
    const auto stored = line->rpDetail.value<LQRedPacketDetailPtr>();
    // On a tie the stored detail stays: with 3 grabs stored, an arriving 3 is ignored and a 4
    // replaces it.
    if (!stored || detail->grabedList.size() > stored->grabedList.size())
        line->rpDetail = QVariant::fromValue(detail);
}

void LQVevOzevChatDataSourceHelper::setupGrabState(const QString &state, const QString &bonusId)
{
    if (state.isEmpty() || bonusId.isEmpty()) {
        LQLog(QStringLiteral("---> 更新包房聊天红包领取状态失败，数据为空"));
        return;
    }
    if (!modelForBonusId(bonusId)) {
        LQLog(QStringLiteral("---> 更新包房聊天红包领取状态失败，找不到 bid 对应 model"));
        return;
    }
    if (delegate)
        delegate->dataSourceHelperShouldReloadData(*this);
}

bool LQVevOzevChatDataSourceHelper::isOtherRoom(const LQSocketMessageModel &frame) const
{
    // With no room set, frames count as another room's and are dropped.
    return m_roomId.isEmpty() || QString::number(frame.extend1) != m_roomId;
}

bool LQVevOzevChatDataSourceHelper::mentionsMe(const RoomChatModel &model) const
{
    const QString me = vevOzevMyUid();
    // Without a signed-in user the uid is empty and would equal the toUid of lines addressed to no
    // one.
    return !me.isEmpty() && model.toUid == me;
}

void LQVevOzevChatDataSourceHelper::recieveTextNotification(const LQNotification &notification)
{
    const auto frame = notification.objectAs<LQSocketMessagePtr>();
    if (!frame || isOtherRoom(*frame))
        return;
    const RoomChatModelPtr model = roomChatModelFromSocketModel(*frame);
    if (!model || model->typeValue() == kVevOzevRedPacketNoticeType)
        return;
    // This comes before the id check, so a red packet without an id still refreshes the user's
    // information although it adds no line.
    if (isVevOzevRedPacket(*model))
        LQLoginCacheOperate::getUserInfosWithType(kVevOzevUserInfosRefreshType, {}, {});
    if (model->ID.isEmpty())
        return;
    if (mentionsMe(*model))
        m_mentionMeArray.push_back(model);
    // The line must be stored first, because insertRoomChatModel looks up its index in the list.
    addDataModel(model);
    insertRoomChatModel(model, 2);
}

void LQVevOzevChatDataSourceHelper::recieveGiftNotification(const LQNotification &notification)
{
    const auto frame = notification.objectAs<LQSocketMessagePtr>();
    if (frame && !isOtherRoom(*frame) && delegate)
        delegate->dataSourceHelperRecieveGiftJsonDict(*this, frame->getJsonDict());
}

void LQVevOzevChatDataSourceHelper::recieveHistoryMessageNotification(
    const LQNotification &notification)
{
    const auto frame = notification.objectAs<LQSocketMessagePtr>();
    if (!frame || isOtherRoom(*frame))
        return;
    const QVariantList msglist = frame->getJsonDict().value(QStringLiteral("msglist")).toList();
    if (!msglist.isEmpty()) {
        const QString first = vevOzevIdText(msglist.first().toMap().value(QStringLiteral("id")));
        // The page's first line is taken as its oldest and becomes the start of the next request.
        // An empty page, or a first line without an id, leaves the position unchanged.
        if (!first.isEmpty())
            m_minMsgid = first;
    }
    std::vector<RoomChatModelPtr> page;
    for (const QVariant &element : msglist) {
        const QVariantMap line = element.toMap();
        auto model = LQBaseModel::initWithJsonDict<RoomChatModel>(line);
        model->ID = vevOzevIdText(line.value(QStringLiteral("id")));
        if (model->typeValue() == kVevOzevRedPacketNoticeType)
            model->nickname = line.value(QStringLiteral("nickName")).toString();
        if (mentionsMe(*model))
            m_mentionMeArray.push_back(model);
        page.push_back(model);
    }
    // The rules notice closes the first page and is added only if none is held, so asking for the
    // first page again does not repeat it.
    if (!m_isPreloading && !modelForID(kRulesNoticeID))
        page.push_back(systemWarnModel());
    addDataArray(page);
    if (!m_isPreloading) {
        getHistoryTimer.cancel();
        // The count is of the page as received, before hold drops repeats, and includes a notice
        // added above: 20 lines and the notice report 22.
        if (delegate)
            delegate->dataSourceHelperFinishGetHistoryMessage(*this, int(page.size()) + 1);
    } else {
        loadMoreDataTimer.cancel();
        if (delegate)
            delegate->dataSourceHelperFinishLoadMoreData(*this, int(page.size()));
    }
}
