/*
 * Keeps the rows of one private chat in time order, with time rows between messages that lie far
 * apart. Stored messages come in pages from the database and new ones through addModel, which
 * drops duplicates, settles an expired red packet, finds the place and then has enter measure the
 * row, fetch its picture and register its password. Heights and pictures are looked up by msgid,
 * so a row needs its msgid before it enters. uid, limits and heightBlock are read along the way
 * and belong in place before history is loaded; the delegate hears of the results.
 */
#include "LQSingleChatDataSourceHelper.h"

#include "ImageView.h"
#include "LQGiftDataModel.h"
#include "LQImageAddress.h"
#include "LQSingleChatSocketManager.h"
#include "LQSocketMessageHelper.h"
#include "LQTimeHelper.h"
#include "LQYaoYouDBOperate.h"
#include "Log.h"
#include "PhotoLibrary.h"
#include "UserText.h"
#include "WebImageManager.h"

namespace
{

// The row makers below write these cid values as text, \"2019\" and \"2002\", so both places have
// to change together.
constexpr qint32 kRedPacketCid = 2019;
constexpr qint32 kRedPacketNoticeCid = 2020;
constexpr qint32 kPictureCid = 2002;
constexpr qint32 kPasswordPacketType = 2;

// Text that is empty or not a number counts as 0, which sorts such a row before those with a real
// time.
qint64 timeOf(const LQSingleChatMessageModel &model)
{
    return model.time.toLongLong();
}

// Strictly greater: a distance of exactly kTimeGapMs gives no time row, and neither does a
// negative one.
bool isGap(const LQSingleChatMessageModel &later, const LQSingleChatMessageModel &earlier)
{
    return timeOf(later) - timeOf(earlier) > LQSingleChatDataSourceHelper::kTimeGapMs;
}

// A row the user makes: own uid, now, read.
LQSingleChatMessagePtr ownRow(const char *cid)
{
    auto model = std::make_shared<LQSingleChatMessageModel>();
    model->cid = QString::fromLatin1(cid);
    model->msgid = LQSocketMessageHelper::getMessageId();
    model->uid = LQSingleChatSocketManager::ownUid();
    model->time = LQTimeHelper::getTimeStampString();
    model->isread = QStringLiteral("1");
    model->isFriend = QStringLiteral("1");
    return model;
}

} // namespace

LQSingleChatDataSourceHelper::LQSingleChatDataSourceHelper() = default;
LQSingleChatDataSourceHelper::~LQSingleChatDataSourceHelper() = default;

// The delegate receives the complete list, so the insert positions noted while filling it are
// dropped and cannot be reported a second time.
void LQSingleChatDataSourceHelper::getHistoryMessage()
{
    addDataArray(olderPage());
    m_insertedRows.clear();
    if (delegate)
        delegate->finishFetchHistoryMessage(*this, m_dataSource);
}

// Returns the next older stored messages that are not listed yet, or an empty list when the
// database has no more.
LQSingleChatMessageList LQSingleChatDataSourceHelper::olderPage()
{
    if (limits < 1)
        return {};
    // Where the next page starts; when listed and stored rows drift apart a
    // page may hold listed messages, which are skipped (a page of nothing but
    // those moves on to the next one).
    qint64 offset = numberOfDataSource() - m_timeCount;
    // Time rows are not stored and do not count: with 23 rows, 3 of them time rows, reading starts
    // at offset 20.
    while (true) {
        const LQSingleChatMessageList page
            = LQSingleChatDBOperate::selectSingleChatTableWithFid(uid, int(offset), int(limits));
        if (page.isEmpty())
            return {};
        LQSingleChatMessageList fresh;
        for (const LQSingleChatMessagePtr &model : page) {
            if (model && !m_listedMsgids.contains(model->msgid))
                fresh << model;
        }
        if (!fresh.isEmpty())
            return fresh;
        // Moves on by the whole page, not by the fresh part. A page here is never empty, so the
        // offset grows until the database returns nothing.
        offset += page.size();
    }
}

// Builds the older part on its own and puts it before the present rows in one go, instead of
// inserting row by row. The page is used in the order in which the database call returns it.
void LQSingleChatDataSourceHelper::loadMoreData()
{
    const LQSingleChatMessageList page = olderPage();
    if (page.isEmpty()) {
        if (delegate)
            delegate->finishLoadMoreData(*this, 0);
        return;
    }
    LQSingleChatMessageList front;
    // Room for the worst case, in which each message brings a time row.
    front.reserve(page.size() * 2 + m_dataSource.size());
    for (const LQSingleChatMessagePtr &model : page) {
        // Must come before enter, which registers a password only while the packet's state is
        // still 0.
        expireRedPacket(*model);
        // The first message gets a time row in any case; later ones are compared with the row just
        // placed before them.
        if (front.isEmpty() || isGap(*model, *front.last())) {
            const LQSingleChatMessagePtr timeRow = getTimeModelWithTime(model->time);
            front << timeRow;
            ++m_timeCount;
            measure(timeRow);
        }
        front << model;
        enter(model);
    }
    for (const LQSingleChatMessagePtr &row : std::as_const(front))
        listMsgid(row->msgid);
    front << m_dataSource;
    m_dataSource = std::move(front);
    // Positions noted earlier no longer fit after rows were put in front. The delegate gets the
    // number of messages instead, without the time rows.
    m_insertedRows.clear();
    if (delegate)
        delegate->finishLoadMoreData(*this, page.size());
}

// Puts a message where its time belongs, also when it arrives late. A row with equal time stays
// before the new one.
void LQSingleChatDataSourceHelper::addModel(const LQSingleChatMessagePtr &model)
{
    if (LQBaseModel::isNullWithModel(model)) {
        LQLog(QStringLiteral("model 为空，添加数据失败"));
        return;
    }
    // A message is a duplicate if its msgid is listed or if a notice row for its bid is already
    // there. Empty ids are not compared, since they would match unrelated rows.
    if ((!model->msgid.isEmpty() && modelForMsgid(model->msgid))
        || (!model->bid.isEmpty() && receiptModelForBid(model->bid)))
        return;
    if (model->nickname.isNull())
        model->nickname = QStringLiteral("");
    if (model->uid.isNull())
        model->uid = QStringLiteral("");
    if (model->msgid.isEmpty())
        model->msgid = LQSocketMessageHelper::getMessageId();
    if (model->cid.toInt() == kRedPacketCid)
        expireRedPacket(*model);

    // For a message later than the last row by more than the gap. The time row carries the
    // message's time minus 1, so the search below puts the message right after it and the overload
    // finds no second gap.
    if (m_dataSource.isEmpty() || isGap(*model, *m_dataSource.last())) {
        const LQSingleChatMessagePtr timeRow = getTimeModelWithTime(model->time);
        insertRow(m_dataSource.size(), timeRow);
        ++m_timeCount;
        measure(timeRow);
    }
    const qint64 time = timeOf(*model);
    qint64 at = 0; // older than every row: at the front, after a time row of its own
    for (qint64 i = m_dataSource.size() - 1; i >= 0; --i) {
        if (timeOf(*m_dataSource.at(i)) <= time) {
            at = i + 1;
            break;
        }
    }
    addModel(model, at);
    enter(model);
}

// Leaves the list as it is and passes the row on to the delegate.
void LQSingleChatDataSourceHelper::insertModel(const LQSingleChatMessagePtr &model)
{
    if (delegate)
        delegate->insertModel(*this, model);
}

// Inserts at a given place, where the list size means the end. It neither looks for duplicates nor
// measures the message; the other overload does both around this call.
void LQSingleChatDataSourceHelper::addModel(const LQSingleChatMessagePtr &model, qint64 index)
{
    if (!model || index < 0 || index > m_dataSource.size()) {
        LQLog(QStringLiteral("下标错误，添加数据数据失败"));
        return;
    }
    if (index == 0 || isGap(*model, *m_dataSource.at(index - 1))) {
        const LQSingleChatMessagePtr timeRow = getTimeModelWithTime(model->time);
        insertRow(index, timeRow);
        measure(timeRow);
        ++m_timeCount;
        // The time row took the requested place, so the message goes one further.
        ++index;
    }
    insertRow(index, model);
}

// Keeps the noted positions sorted and valid for the list as it now stands: with 3 and 5 noted, an
// insert at 4 gives 3, 4, 6. Callers raise m_timeCount themselves when the row is a time row.
void LQSingleChatDataSourceHelper::insertRow(qint64 index, const LQSingleChatMessagePtr &row)
{
    m_dataSource.insert(index, row);
    listMsgid(row->msgid);
    for (int &shown : m_insertedRows) {
        if (shown >= index)
            ++shown;
    }
    m_insertedRows.insert(
        std::lower_bound(m_insertedRows.begin(), m_insertedRows.end(), int(index)), int(index));
}

// The reverse of insertRow: with 3, 4, 6 noted, removing row 4 leaves 3 and 5. The time count and
// the msgid are settled first, while the row can still be read. The index must be valid.
void LQSingleChatDataSourceHelper::removeRow(qint64 index)
{
    if (m_dataSource.at(index)->cid == kTimeRowCid)
        --m_timeCount;
    const auto listed = m_listedMsgids.find(m_dataSource.at(index)->msgid);
    if (listed != m_listedMsgids.end() && --listed.value() == 0)
        m_listedMsgids.erase(listed);
    m_dataSource.removeAt(index);
    std::erase(m_insertedRows, int(index));
    for (int &shown : m_insertedRows) {
        if (shown > index)
            --shown;
    }
}

// Counts instead of merely noting the id, so that removing one of two rows with the same msgid
// leaves the other findable.
void LQSingleChatDataSourceHelper::listMsgid(const QString &msgid)
{
    ++m_listedMsgids[msgid];
}

// Hands the positions over once; the next call returns only what was inserted since.
std::vector<int> LQSingleChatDataSourceHelper::takeInsertedRows()
{
    return std::exchange(m_insertedRows, {});
}

void LQSingleChatDataSourceHelper::addDataArray(const LQSingleChatMessageList &models)
{
    if (models.isEmpty()) {
        LQLog(QStringLiteral("数组为空，不进行添加"));
        return;
    }
    for (const LQSingleChatMessagePtr &model : models)
        addModel(model);
}

qint64 LQSingleChatDataSourceHelper::removeModel(const LQSingleChatMessagePtr &model)
{
    if (!model) {
        LQLog(QStringLiteral("---> 删除数据源失败，model 为空"));
        return -1;
    }
    // Compares pointers, so an equal copy of a listed message is not found.
    const qint64 index = m_dataSource.indexOf(model);
    if (index < 0)
        return kNotFound;
    removeRow(index);
    return index;
}

qint64 LQSingleChatDataSourceHelper::removeModelForMsgid(const QString &msgid)
{
    // An unknown msgid arrives there as a null model and ends with the log line and -1.
    return removeModel(modelForMsgid(msgid));
}

LQSingleChatMessagePtr LQSingleChatDataSourceHelper::modelAtIndex(qint64 index) const
{
    if (index < 0 || index >= m_dataSource.size()) {
        LQLog(QStringLiteral("SingleChatDataSourceHelper : 下标错误 下标超过数据源个数"));
        return nullptr;
    }
    return m_dataSource.at(index);
}

qint64 LQSingleChatDataSourceHelper::indexForMsgid(const QString &msgid) const
{
    // Spares the walk through the list for unknown ids. The walk starts at the end, where the
    // newest rows are.
    if (!m_listedMsgids.contains(msgid))
        return -1;
    for (qint64 i = m_dataSource.size() - 1; i >= 0; --i) {
        if (m_dataSource.at(i)->msgid == msgid)
            return i;
    }
    return -1;
}

LQSingleChatMessagePtr LQSingleChatDataSourceHelper::modelForMsgid(const QString &msgid) const
{
    const qint64 index = indexForMsgid(msgid);
    return index < 0 ? nullptr : m_dataSource.at(index);
}

LQSingleChatMessagePtr LQSingleChatDataSourceHelper::modelForBid(const QString &bid) const
{
    for (qint64 i = m_dataSource.size() - 1; i >= 0; --i) {
        if (m_dataSource.at(i)->bid == bid)
            return m_dataSource.at(i);
    }
    return nullptr;
}

// Rows of a red packet and its notices can carry the same bid, so the cid has to match as well.
LQSingleChatMessagePtr LQSingleChatDataSourceHelper::receiptModelForBid(const QString &bid) const
{
    for (qint64 i = m_dataSource.size() - 1; i >= 0; --i) {
        const LQSingleChatMessagePtr &row = m_dataSource.at(i);
        if (row->bid == bid && row->cid.toInt() == kRedPacketNoticeCid)
            return row;
    }
    return nullptr;
}

qreal LQSingleChatDataSourceHelper::heightForCellAtIndexPath(const ui::IndexPath &indexPath) const
{
    const LQSingleChatMessagePtr model = modelAtIndex(indexPath.row);
    if (!model) {
        LQLog(QStringLiteral("SingleChatDataSourceHelper : 取出 model 失败，model 为空"));
        return 0;
    }
    // The height was measured when the row entered; an id without one gives 0.
    return m_heightDict.value(model->msgid, 0);
}

void LQSingleChatDataSourceHelper::addHeight(qreal height, const QString &msgid)
{
    m_heightDict.insert(msgid, height);
}

ui::Image LQSingleChatDataSourceHelper::imageForMsgid(const QString &msgid) const
{
    return msgid.isEmpty() ? ui::Image() : m_imageDict.value(msgid);
}

void LQSingleChatDataSourceHelper::addImage(const ui::Image &image, const QString &msgid)
{
    if (image.isNull() || msgid.isEmpty()) {
        LQLog(QStringLiteral("添加图片失败"));
        return;
    }
    m_imageDict.insert(msgid, image);
}

// Needs the objkey to address the server's copy. A picture row fresh from
// createImageMessageModelWithAssetsURL has none yet and is turned away here.
void LQSingleChatDataSourceHelper::addImageForModel(const LQSingleChatMessagePtr &model)
{
    if (!model || model->msgid.isEmpty() || model->objkey.isEmpty()) {
        LQLog(QStringLiteral("添加图片失败，model 为空"));
        return;
    }
    if (model->imagePath.isEmpty()) {
        fetchServerCopy(model, false);
        return;
    }
    // The album's picture first, then the server's copy over it. Both answer
    // on the main thread and are dropped once this list has gone.
    std::weak_ptr<LQSingleChatDataSourceHelper> weak = weak_from_this();
    platform::PhotoLibrary::shared().requestImage(model->imagePath,
        platform::PhotoLibrary::ImageKind::FullResolution, weak,
        [weak, model](const QImage &image, const QString &) {
            const auto self = weak.lock();
            if (!self)
                return;
            if (!image.isNull())
                self->addImage(ui::Image(image), model->msgid);
            // Started after the album has answered, even without a picture, so the server's copy
            // is stored last and replaces the album's.
            self->fetchServerCopy(model, true);
        });
}

void LQSingleChatDataSourceHelper::fetchServerCopy(
    const LQSingleChatMessagePtr &model, bool clearAlbumPath)
{
    // Straight from the loader: loads through one shared view would cancel
    // each other, leaving all but the last picture unfetched.
    std::weak_ptr<LQSingleChatDataSourceHelper> weak = weak_from_this();
    ui::WebImageManager::shared().loadImage(LQImageAddress::chatUrlWithSubURLString(model->objkey),
        0,
        [weak, model, clearAlbumPath](
            const ui::Image &image, const QString &error, ui::ImageCacheType, const QUrl &) {
            const auto self = weak.lock();
            // A failed load leaves imagePath untouched, so the album can still supply the picture
            // next time.
            if (!self || image.isNull() || !error.isEmpty())
                return;
            self->addImage(image, model->msgid);
            if (!clearAlbumPath)
                return;
            // Cleared in the row and in the database, so that later loads go straight to the
            // server.
            model->imagePath = QStringLiteral("");
            LQSingleChatDBOperate::updateSingleChatTableWithFid(
                self->uid, model->msgid, { { QStringLiteral("imagePath"), QStringLiteral("") } });
        });
}

void LQSingleChatDataSourceHelper::addImageForModels(const LQSingleChatMessageList &models)
{
    for (const LQSingleChatMessagePtr &model : models) {
        if (model && model->cid.toInt() == kPictureCid)
            addImageForModel(model);
    }
}

// Returns the open packet for the typed text, or null. Line breaks are taken out first, so
// \"12\\n34\" finds the password 1234. Text made only of line breaks finds nothing, because empty
// passwords are not registered.
LQSingleChatMessagePtr LQSingleChatDataSourceHelper::isPasswordCorrect(const QString &text) const
{
    if (text.isEmpty()) {
        LQLog(QStringLiteral("---> 口令为空"));
        return nullptr;
    }
    QString password = text;
    password.remove(QLatin1Char('\n'));
    return m_pwdDict.value(password);
}

void LQSingleChatDataSourceHelper::removeRedPacketPassword(const QString &password)
{
    if (password.isEmpty()) {
        LQLog(QStringLiteral("---> 口令为空"));
        return;
    }
    m_pwdDict.remove(password);
}

void LQSingleChatDataSourceHelper::setIsFail(bool isFail, const QString &msgid)
{
    const LQSingleChatMessagePtr model = modelForMsgid(msgid);
    if (!model) {
        LQLog(QStringLiteral("dataSourceHelper 找不到 msgid 对应的数据源"));
        return;
    }
    model->isFail = isFail ? QStringLiteral("1") : QStringLiteral("0");
    // When the update reports failure, the whole message is written instead, which also stores the
    // new flag.
    if (!LQSingleChatDBOperate::updateImageIsFailToSingleChatTableWithFid(
            uid, model->msgid, model->isFail))
        LQSingleChatDBOperate::writeDataToSingleChatTableWithFid(uid, model);
}

// Changes the row, then the database, then tells the delegate. The password stays registered until
// removeRedPacketPassword is called.
void LQSingleChatDataSourceHelper::setRedPacketState(
    const QString &state, const QString &msgid, const QString &)
{
    const LQSingleChatMessagePtr model = modelForMsgid(msgid);
    if (!model) {
        LQLog(QStringLiteral("dataSourceHelper 找不到 msgid 对应的数据源"));
        return;
    }
    model->state = state;
    LQSingleChatDBOperate::updateSingleChatTableWithFid(
        uid, msgid, { { QStringLiteral("state"), state } });
    if (delegate)
        delegate->updateDataWithModel(*this, model);
}

// Created at the first call; later calls return the same view.
const std::shared_ptr<ui::ImageView> &LQSingleChatDataSourceHelper::downloadView()
{
    if (!m_downloadView)
        m_downloadView = std::make_shared<ui::ImageView>(QRectF());
    return m_downloadView;
}

// Settles the state of a red packet by the clock. A missing overtime is derived from the message
// time, in the row alone. Only state 0 can turn into 2, so a repeated call changes nothing; an
// overtime of 5000 is expired at 5000 but not at 4999.
void LQSingleChatDataSourceHelper::expireRedPacket(LQSingleChatMessageModel &model)
{
    if (model.cid.toInt() != kRedPacketCid)
        return;
    if (model.overtime.isEmpty())
        model.overtime = QString::number(timeOf(model) + kRedPacketLifeMs);
    if (model.overtime.toLongLong() <= LQTimeHelper::getTimeStampNumber()
        && model.state.toInt() == 0) {
        model.state = QStringLiteral("2");
        LQSingleChatDBOperate::updateSingleChatTableWithFid(
            uid, model.msgid, { { QStringLiteral("state"), model.state } });
    }
}

// Only unopened password packets count. A second packet with the same password takes the place of
// the first.
void LQSingleChatDataSourceHelper::registerPassword(const LQSingleChatMessagePtr &model)
{
    if (model->cid.toInt() == kRedPacketCid && model->type.toInt() == kPasswordPacketType
        && model->state.toInt() == 0 && !model->pwd.isEmpty())
        m_pwdDict.insert(model->pwd, model);
}

// Without a heightBlock the row is entered with height 0.
void LQSingleChatDataSourceHelper::measure(const LQSingleChatMessagePtr &model)
{
    addHeight(heightBlock ? heightBlock(*model) : 0, model->msgid);
}

// The steps shared by new and older messages. Time rows skip this and are only measured.
void LQSingleChatDataSourceHelper::enter(const LQSingleChatMessagePtr &model)
{
    measure(model);
    if (model->cid.toInt() == kPictureCid)
        addImageForModel(model);
    registerPassword(model);
}

LQSingleChatMessagePtr LQSingleChatDataSourceHelper::getTimeModelWithTime(const QString &time)
{
    auto model = std::make_shared<LQSingleChatMessageModel>();
    model->cid = kTimeRowCid;
    // A key of the screen's own, unlike any message's id: the socket's id
    // maker reads the device's identity file at every call.
    static qint64 timeRowKeys = 0;
    model->msgid = QStringLiteral("time-row-%1").arg(++timeRowKeys);
    // One less than the message's time, 4999 for 5000, keeps the time row before its message when
    // places are searched by time.
    model->time = QString::number(time.toLongLong() - 1);
    return model;
}

LQSingleChatMessagePtr LQSingleChatDataSourceHelper::createImageMessageModelWithAssetsURL(
    const QString &assetURL)
{
    LQSingleChatMessagePtr model = ownRow("2002");
    model->imagePath = assetURL;
    return model;
}

LQSingleChatMessagePtr LQSingleChatDataSourceHelper::createRedPacketMessageModelWithAmount(
    const QString &amount, const QString &message, const QString &password)
{
    LQSingleChatMessagePtr model = ownRow("2019");
    model->num = amount;
    model->content = message;
    model->pwd = password;
    model->state = QStringLiteral("0");
    // Type 2 with state 0 is what registerPassword looks for. overtime stays empty and is filled
    // in by expireRedPacket when the row is added.
    model->type = password.isEmpty() ? QStringLiteral("1") : QStringLiteral("2");
    return model;
}

LQSingleChatMessagePtr LQSingleChatDataSourceHelper::createVoiceMessageModelWithDuration(
    const QString &duration, const QString &objkey)
{
    LQSingleChatMessagePtr model = ownRow("2004");
    model->duration = duration;
    model->objkey = objkey;
    return model;
}

QString LQSingleChatDataSourceHelper::giftSentText(const QString &nickname, const QString &giftName)
{
    // Both values go in through one arg call, so a nickname that contains %2 is not replaced by
    // the gift's name.
    return QStringLiteral("你送了%1%2 x1").arg(ui::UserText::name(nickname), giftName);
}

LQSingleChatMessagePtr LQSingleChatDataSourceHelper::createGiftMessageModelWithGiftModel(
    const LQGiftDataModel &gift, const QString &touid)
{
    LQSingleChatMessagePtr model = ownRow("2032");
    model->giftid = gift.gid;
    model->giftname = gift.name;
    model->icon = gift.resource;
    // The row has the user's own uid but the receiver's nickname and sex. A receiver not found
    // among the friends leaves both null, and addModel later turns the nickname into an empty
    // string.
    const auto peer = LQYaoYouDBOperate::selectFriendInfosWithUid(touid);
    const QString nickname = peer ? peer->nickname : QString();
    model->content = giftSentText(nickname, gift.name);
    model->nickname = nickname;
    model->sex = peer ? peer->sex : QString();
    return model;
}
