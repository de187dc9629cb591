#pragma once

#include "LQFamilyAnchorModel.h"
#include "LQStreamModel.h"

#include <QByteArray>
#include <QList>
#include <QVariantMap>

#include <functional>
#include <memory>

// The live room's requests: creating a room or a private live, the room-enter
// answer (room socket and stream), the family's anchors, a manager's stop, the
// private-live check and the streaming statistics. Class-level operations;
// callbacks run on the main thread, either may be empty. A failure carries the
// message, the code and the failure reply.
class LQLiveHttpHelper
{
public:
    using Success = std::function<void(const QVariantMap &reply)>;
    using Failure = std::function<void(const QString &msg, int code, const QVariantMap &reply)>;
    using StreamSuccess = std::function<void(const std::shared_ptr<LQStreamModel> &stream)>;
    using AnchorsSuccess
        = std::function<void(const QList<std::shared_ptr<LQFamilyAnchorModel>> &anchors)>;
    using DoneSuccess = std::function<void()>;
    using PrivateLiveSuccess = std::function<void(int code, const QVariant &info)>;

    // Live kinds sent as "livingType".
    enum LivingType { PublicLive = 0, PrivateFamilyLive = 1 };

    // "room/create.html": "cityCode" ("340" when empty), "introduce" only when given.
    static void createRoomWithCityCode(
        const QString &cityCode, const QString &introduce, StreamSuccess success, Failure failure);
    // "room/enter.html". An empty room id asks nothing and answers nothing.
    static void getRoomServerScoketWithRoomId(const QString &roomId, const QString &roomKey,
        int livingType, StreamSuccess success, Failure failure);
    // "stat/pushlive.html": the log as a text file in the form field "live".
    static void pushStateStaticsWithData(const QByteArray &data, Success success, Failure failure);
    // "stat/watchstate.html": "succ", "time" (ms), "wifi", "network".
    static void playStateStaticsWithLiveStreamSucc(
        bool succ, qint64 liveLoadingTime, Success success, Failure failure);
    // "family/recommend.html": at most one anchor. An empty room id answers nothing.
    static void getRecommendAnchorWithRoomId(
        const QString &roomId, AnchorsSuccess success, Failure failure);
    // "family/list.html": the family's anchors in the server's order.
    static void getAnchorListWithRoomId(
        const QString &roomId, AnchorsSuccess success, Failure failure);
    // "mgr/stop.html" as the signed-in user. An empty room id answers nothing.
    static void kickPlayerWithRoomId(const QString &roomId, DoneSuccess success, Failure failure);
    // "room/privatelive.html" with the stored city ("0" without one). An empty
    // friend uid answers nothing.
    static void createPrivateLiveWithFid(
        const QString &fid, const QString &introduce, StreamSuccess success, Failure failure);
    // "room/isprivatelive.html": the reply's code and "info". An empty friend
    // uid fails at once with "参数错误" and -1000.
    static void checkIsPrivateLivingWithFid(
        const QString &fid, PrivateLiveSuccess success, Failure failure);
};
