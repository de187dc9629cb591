#pragma once

#include "Image.h"
#include "IndexPath.h"
#include "LQSingleChatDBOperate.h"
#include "LQSingleChatMessageModel.h"

#include <QHash>
#include <QString>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

class LQGiftDataModel;
class LQSingleChatDataSourceHelper;

namespace ui
{
class ImageView;
}

// What the open conversation's list tells its screen. Every operation is
// optional (empty by default).
class LQSingleChatDataSourceHelperDelegate
{
public:
    virtual ~LQSingleChatDataSourceHelperDelegate() = default;
    // A model was added and shall be shown.
    virtual void insertModel(LQSingleChatDataSourceHelper &, const LQSingleChatMessagePtr &) { }
    // The newest page is in place (the whole list).
    virtual void finishFetchHistoryMessage(
        LQSingleChatDataSourceHelper &, const LQSingleChatMessageList &)
    {
    }
    // An older page went in front; count: the messages it brought (0: none left).
    virtual void finishLoadMoreData(LQSingleChatDataSourceHelper &, qint64 count) { }
    // A row's red-packet state changed.
    virtual void updateDataWithModel(LQSingleChatDataSourceHelper &, const LQSingleChatMessagePtr &)
    {
    }
};

// The ordered message list of the open conversation (oldest first, time rows
// included): pages of history from the peer's table, every added message
// placed by time with a time row after a gap, duplicates dropped, unopened red
// packets expired, a height per row measured once, the pictures of picture
// messages and the passwords of unopened password packets. Main thread only;
// the album and the image loader answer there too.
class LQSingleChatDataSourceHelper
    : public std::enable_shared_from_this<LQSingleChatDataSourceHelper>
{
public:
    using HeightBlock = std::function<qreal(const LQSingleChatMessageModel &)>;

    static constexpr qint64 kTimeGapMs = 180'000;
    static constexpr qint64 kRedPacketLifeMs = 86'400'000;
    static constexpr qint64 kNotFound = std::numeric_limits<qint64>::max();
    static inline const QString kTimeRowCid = QStringLiteral("-1000000");

    LQSingleChatDataSourceHelper();
    ~LQSingleChatDataSourceHelper();

    QString uid; // the peer: the conversation and its table
    qint64 limits = 12; // the page size of history
    LQSingleChatDataSourceHelperDelegate *delegate = nullptr; // cleared by its owner
    // Measures a row once as it enters the list (the cell manager's measure).
    HeightBlock heightBlock;

    // The newest page; the delegate hears of it even when nothing came.
    void getHistoryMessage();
    // The next older page in front, skipping messages already listed.
    void loadMoreData();

    void addModel(const LQSingleChatMessagePtr &model);
    // Only tells the delegate to show it; callers add first.
    void insertModel(const LQSingleChatMessagePtr &model);
    void addModel(const LQSingleChatMessagePtr &model, qint64 index);
    void addDataArray(const LQSingleChatMessageList &models);
    // The index the model had (kNotFound when not listed, -1 for none).
    qint64 removeModel(const LQSingleChatMessagePtr &model);
    qint64 removeModelForMsgid(const QString &msgid);

    // The rows added since the last call, as indexes of the list now
    // (ascending): what the table inserts. A whole history page resets them
    // (its table reloads).
    std::vector<int> takeInsertedRows();

    qint64 numberOfDataSource() const { return m_dataSource.size(); }
    const LQSingleChatMessageList &dataSource() const { return m_dataSource; }
    qint64 timeCount() const { return m_timeCount; }
    LQSingleChatMessagePtr modelAtIndex(qint64 index) const;
    // Searched from the newest end; -1 when not listed (known at once).
    qint64 indexForMsgid(const QString &msgid) const;
    LQSingleChatMessagePtr modelForMsgid(const QString &msgid) const;
    LQSingleChatMessagePtr modelForBid(const QString &bid) const;
    LQSingleChatMessagePtr receiptModelForBid(const QString &bid) const;

    // Heights come from the cache only; 0 when none is recorded.
    qreal heightForCellAtIndexPath(const ui::IndexPath &indexPath) const;
    qreal heightForMsgid(const QString &msgid) const { return m_heightDict.value(msgid, 0); }
    void addHeight(qreal height, const QString &msgid);
    ui::Image imageForMsgid(const QString &msgid) const;
    void addImage(const ui::Image &image, const QString &msgid);
    void addImageForModel(const LQSingleChatMessagePtr &model);
    void addImageForModels(const LQSingleChatMessageList &models);

    // The unopened password packet whose password is the text without its line breaks.
    LQSingleChatMessagePtr isPasswordCorrect(const QString &text) const;
    void removeRedPacketPassword(const QString &password);
    // In the list and in the stored row.
    void setIsFail(bool isFail, const QString &msgid);
    void setRedPacketState(const QString &state, const QString &msgid, const QString &bid);

    // The screen keeps it in its view, unseen.
    const std::shared_ptr<ui::ImageView> &downloadView();

    // Factories: each makes a row (new msgid, the signed-in user's uid, now,
    // read) and returns it without listing it.
    static LQSingleChatMessagePtr getTimeModelWithTime(const QString &time);
    static LQSingleChatMessagePtr createImageMessageModelWithAssetsURL(const QString &assetURL);
    static LQSingleChatMessagePtr createRedPacketMessageModelWithAmount(
        const QString &amount, const QString &message, const QString &password);
    static LQSingleChatMessagePtr createVoiceMessageModelWithDuration(
        const QString &duration, const QString &objkey);
    // "你送了<peer's name><gift> x1", the name made fit to show (ui::UserText).
    static QString giftSentText(const QString &nickname, const QString &giftName);
    static LQSingleChatMessagePtr createGiftMessageModelWithGiftModel(
        const LQGiftDataModel &gift, const QString &touid);

private:
    // A page of stored messages older than what is listed, none of them listed.
    LQSingleChatMessageList olderPage();
    void expireRedPacket(LQSingleChatMessageModel &model);
    void registerPassword(const LQSingleChatMessagePtr &model);
    void measure(const LQSingleChatMessagePtr &model);
    void enter(const LQSingleChatMessagePtr &model); // height, picture, password
    void fetchServerCopy(const LQSingleChatMessagePtr &model, bool clearAlbumPath);
    // Every single row goes in and out here, so the rows not yet shown and
    // the listed msgids stay known.
    void insertRow(qint64 index, const LQSingleChatMessagePtr &row);
    void removeRow(qint64 index);
    void listMsgid(const QString &msgid);

    LQSingleChatMessageList m_dataSource;
    std::vector<int> m_insertedRows; // ascending
    qint64 m_timeCount = 0;
    // How many listed rows carry each msgid: a message not listed (every
    // arriving one) is known without a walk over the whole chat.
    QHash<QString, int> m_listedMsgids;
    QHash<QString, qreal> m_heightDict;
    QHash<QString, ui::Image> m_imageDict;
    QHash<QString, LQSingleChatMessagePtr> m_pwdDict;
    std::shared_ptr<ui::ImageView> m_downloadView;
};
