#pragma once

#include "Image.h"
#include "IndexPath.h"
#include "LQNotificationObserver.h"
#include "LQRedPacketDetailModel.h"
#include "LQRoomChatRedPacketSource.h"
#include "LQSocketMessageModel.h"
#include "LQVevOzevChatDataSourceHelperDelegate.h"
#include "RunLoop.h"

#include <QHash>

#include <memory>
#include <vector>

class LQRoomChatCellManager;

// The lines of a room text chat: the room socket's chat, gift and history
// frames of the current room become lines, history is paged by the oldest
// line's id (10020 "minMsgId"), lines that mention the signed-in user are
// collected, red-packet details are kept on their lines, and the delegate is
// told what to insert or reload. Every line's row height is kept as it is
// added. Main thread only.
class LQVevOzevChatDataSourceHelper : public LQRoomChatRedPacketSource
{
public:
    // Lines the data source makes itself.
    static inline const QString kRulesNoticeID = QStringLiteral("-2000");
    static inline const QString kTimeRowID = QStringLiteral("-1000");
    static constexpr int kRetriesBeforeAlert = 3;

    LQVevOzevChatDataSourceHelper() = default;
    ~LQVevOzevChatDataSourceHelper() override;

    LQVevOzevChatDataSourceHelperDelegate *delegate = nullptr; // not owned
    std::shared_ptr<LQRoomChatCellManager> cellManager; // kept for the owner
    qreal totalHeight = 0; // kept for the owner
    // Retry timers of the first and of older pages; the owner schedules them.
    platform::TimerHandle getHistoryTimer;
    platform::TimerHandle loadMoreDataTimer;

    const QString &roomId() const override { return m_roomId; }
    const QString &minMsgid() const { return m_minMsgid; }
    bool isRecieving() const { return m_isRecieving; }
    int getHistoryRetryTime() const { return m_getHistoryRetryTime; }
    int loadMoreDataRetryTime() const { return m_loadMoreDataRetryTime; }

    void registerSocketNotification();
    void destroySelf();
    void reloadDataForRoomID(const QString &roomId);
    void cleanData();

    void getHistoryMessages(const QString &messageId = {});
    void loadMoreData();
    void getHistoryReconnect();
    void loadMoreDataReconnect();

    int numberOfData();
    RoomChatModelPtr modelAtIndex(qint64 index) const;
    int numberOfMentionMe();
    RoomChatModelPtr mentionMeModelAtIndex(qint64 index) const;
    // The newest line whose id, read as a number, equals ID read the same way.
    RoomChatModelPtr modelForID(const QString &ID) const;
    qreal heightForIndexPath(const ui::IndexPath &path) const;
    QString uidForNickname(const QString &nickname) const { return m_toWhoDict.value(nickname); }
    RoomChatModelPtr roomChatModelFromSocketModel(const LQSocketMessageModel &frame) override;
    static RoomChatModelPtr systemWarnModel();
    static RoomChatModelPtr timeModelForTime(const QString &time);
    // The newest red-packet line (type 4 or 10) of the bonus id.
    RoomChatModelPtr modelForBonusId(const QString &bonusId) const override;
    // The newest image line of the picture key.
    RoomChatModelPtr modelForImgkey(const QString &imgKey) const;
    const std::vector<RoomChatModelPtr> &dataSource() const { return m_dataSource; }
    const std::vector<RoomChatModelPtr> &mentionMeArray() const { return m_mentionMeArray; }

    // A page joins the lines (an older page before them), a line after them;
    // lines without an id or already held are left out. Each answers how
    // many lines were stored.
    int addDataArray(const std::vector<RoomChatModelPtr> &models);
    int addDataModel(const RoomChatModelPtr &model) override;
    // Tells the delegate where a held line is; a line not held is not told.
    void insertRoomChatModel(const RoomChatModelPtr &model, int animation = 0) override;
    void addCacheImageModel(const RoomChatModelPtr &model);
    void insertCacheModel(int unused = 0);
    // The dictionary's new count, or -1 without an image.
    int addImage(const ui::Image &image, const QString &imageURL, const QString &key);
    ui::Image imageForKey(const QString &key) const { return m_imageDict.value(key); }
    void addToWhoNickname(const QString &nickname, const QString &toUID);
    // The detail with the longer grabbed list stays on its line.
    void setupRedPacketDetail(const LQRedPacketDetailPtr &detail) override;
    void setupGrabState(const QString &state, const QString &bonusId);

private:
    bool isOtherRoom(const LQSocketMessageModel &frame) const;
    bool mentionsMe(const RoomChatModel &model) const;
    void recieveTextNotification(const LQNotification &notification);
    void recieveGiftNotification(const LQNotification &notification);
    void recieveHistoryMessageNotification(const LQNotification &notification);
    bool hold(const RoomChatModelPtr &model);
    // One retry step: after kRetriesBeforeAlert+1 in a row the alert, then a
    // re-enter and the request again.
    void retry(int &counter, platform::TimerHandle &timer);

    std::vector<RoomChatModelPtr> m_dataSource;
    QHash<QString, qreal> m_cellHeight;
    QHash<QString, ui::Image> m_imageDict;
    std::vector<RoomChatModelPtr> m_imageCacheArr;
    std::vector<RoomChatModelPtr> m_mentionMeArray;
    QHash<QString, QString> m_toWhoDict;
    QString m_roomId;
    QString m_minMsgid;
    bool m_isPreloading = false;
    bool m_isMention = false;
    bool m_isRecieving = false;
    int m_getHistoryRetryTime = 0;
    int m_loadMoreDataRetryTime = 0;
    LQNotificationObserver m_observer;
};
