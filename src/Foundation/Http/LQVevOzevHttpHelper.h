#pragma once

#include "LQBroadcastModel.h"
#include "LQLikeVevOzevModel.h"
#include "LQVevOzevAnchorModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

// One page of a room list by kind ("room/type.html"). When the server sends
// recommended anchors instead (a user who follows nobody), rooms stays empty
// and recommends holds the raw records.
struct LQAnchorPage {
    LQVevOzevAnchorList rooms;
    QVariantList recommends;
    bool isRecommend = false;
    QString dataKey; // null when the reply has none
    QString pageSize; // "30" when the reply has none
    bool isOpen = false; // the welfare list is open
    int code = 0;
};

// The rooms home's requests. Class-level operations; each answers once on the
// main thread through one of its callbacks. Arguments refused locally answer
// the failure "参数为空" with -1000, so a spinning refresh control stops.
class LQVevOzevHttpHelper
{
public:
    using Failure = std::function<void(const QString &msg, int code)>;
    using MessageFailure = std::function<void(const QString &msg)>;
    // The page's rooms without the user's own, the reply's page number (0 when
    // it has none) and how many rooms the page held before the own room went.
    using LikeSuccess = std::function<void(
        const QList<std::shared_ptr<LQLikeVevOzevModel>> &rooms, int page, int roomsOnPage)>;
    using FollowedSuccess = std::function<void(const LQVevOzevAnchorList &rooms, int page)>;
    using NearbySuccess = std::function<void(
        const LQVevOzevAnchorList &rooms, int code, int pageSize, const QString &dataKey)>;
    using PageSuccess = std::function<void(const LQAnchorPage &page)>;
    using BroadcastSuccess
        = std::function<void(const QList<std::shared_ptr<LQBroadcastModel>> &lines)>;
    using ListSuccess = std::function<void(const QVariantList &list)>;
    using DoneSuccess = std::function<void()>;

    static const QString kRefusedMessage;

    // The signed-in user's followed rooms.
    static void getLikeVevOzevWithPage(
        int page, int pageSize, LikeSuccess success, Failure failure);
    // Another user's followed rooms (fid), the signed-in user's own left out.
    static void getLikeVevOzevWithPage(
        int page, int pageSize, const QString &fid, FollowedSuccess success, Failure failure);
    // Sends the last stored "location"; an empty data key goes as "".
    static void getNearbyVevOzevWithPage(
        int page, int pageSize, const QString &dataKey, NearbySuccess success, Failure failure);
    // kind: 1 latest, 2 hot, 3 followed, 4 welfare. area 1 is the user's own
    // city ("LocationCityCode", "340" without one). A null data key is left out.
    static void getAnchorInfosInArea(int area, int kind, int page, int pageSize,
        const QString &dataKey, PageSuccess success, Failure failure);
    // A "room/type.html" reply read as its page, for a request of askedRows.
    static LQAnchorPage anchorPageOfReply(const QVariantMap &reply, int code, int askedRows = 0);
    static void getUserPhotosWithSuccess(ListSuccess success, MessageFailure failure);
    static void getRycleBroadcastDataSuccess(BroadcastSuccess success, MessageFailure failure);
    // The reply's "list" as it came (its first rows, as every list here:
    // LQReplyRows).
    static void requestRecommendedDataWithSuccess(ListSuccess success, Failure failure);
    static void likeUsersWithUsersUID(
        const QStringList &uids, DoneSuccess success, Failure failure);
};
