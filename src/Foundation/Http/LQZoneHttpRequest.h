#pragma once

#include "LQFriendInfosTableModel.h"
#include "LQHttpTypes.h"
#include "LQSellGiftModel.h"
#include "LQUserInfosModel.h"
#include "LQZoneGiftModel.h"
#include "LQZoneGuardModel.h"
#include "LQZoneInfosModel.h"
#include "LQZoneMotoringModel.h"
#include "LQZoneRankModel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

// The personal space's and the profile's requests: space records, profile
// edits, the head picture and space photos, the blacklist, reports, lists and
// boards, gift sales and the vehicle garage. Class-level operations; each
// answers through at most one callback on the main thread (an absent one is
// skipped), failures with the message and the code (-1000 for a refused
// argument). Pictures arrive as the JPEG bytes to send: the caller reduces
// and encodes them (LQImageCompress sits above this layer). Nothing is
// written anywhere here.
class LQZoneHttpRequest
{
public:
    template <class M> using Models = QList<std::shared_ptr<M>>;
    using Failure = std::function<void(const QString &msg, int code)>;
    using Done = std::function<void()>;
    using ZoneSuccess
        = std::function<void(const std::shared_ptr<LQZoneInfosModel> &zone, int code)>;
    using UserSuccess
        = std::function<void(const std::shared_ptr<LQUserInfosModel> &user, int code)>;
    using UpdatedSuccess = std::function<void(int updated)>;
    using KeySuccess = std::function<void(const QString &key, int code)>;
    // The friend group the user returns to; a null text when the reply names none.
    using SetIdSuccess = std::function<void(const QString &setid)>;
    using GuardSuccess = std::function<void(
        const Models<LQZoneGuardModel> &guards, quint64 page, quint64 totalPage)>;
    using GiftBoxSuccess = std::function<void(const Models<LQZoneGiftModel> &gifts, int code)>;
    using FansSuccess
        = std::function<void(int page, int totalPage, const Models<LQFriendInfosTableModel> &fans)>;
    using FriendsSuccess = std::function<void(int page, int pageCount, const QVariant &users)>;
    using ReplySuccess = std::function<void(const QVariantMap &reply, int code)>;
    using RankSuccess
        = std::function<void(const Models<LQZoneRankModel> &ranks, const QVariant &myRank)>;
    using SellListSuccess = std::function<void(const Models<LQSellGiftModel> &gifts, int code)>;
    using SellSuccess
        = std::function<void(double diamonds, const Models<LQSellGiftModel> &left, int code)>;
    using GarageSuccess = std::function<void(const Models<LQZoneMotoringModel> &vehicles)>;

    static inline const QString kParamsEmpty = QStringLiteral("参数为空");
    static inline const QString kEmptyZone = QStringLiteral("获取空间信息为空");
    static inline const QString kNoUser = QStringLiteral("没有获取到数据");
    static inline const QString kNoImage = QStringLiteral("图片为空");
    static inline const QString kNoImagePath = QStringLiteral("未获取到图片路径");
    static inline const QString kEmptyGarage = QStringLiteral("还没有座驾呢 快去买一个吧");
    // The parameter keys of updateUserInfoWithType, by type.
    static inline const QStringList kUserInfoKeys = { "addr", "birth", "nickname", "sex" };
    static constexpr int kImageSide = 1000;
    static constexpr qint64 kImageLength = 512 * 1024;

    // Space records and profile.
    static void getMyZoneInfosSuccess(ZoneSuccess success, Failure failure);
    static void getOtherZoneInfosWithFid(const QString &fid, ZoneSuccess success, Failure failure);
    static void updateUserNicknameWithNickname(
        const QString &nickname, Done success, Failure failure);
    static void updateUserSexWithSex(int sex, Done success, Failure failure);
    static void getIsUpdatedSexWithSuccess(UpdatedSuccess success, Failure failure);
    // type 0 "addr", 1 "birth", 2 "nickname", 3 "sex"; any other type is
    // refused like an empty info.
    static void updateUserInfoWithType(
        int type, const QString &info, UserSuccess success, Failure failure);

    // Head picture and photos (jpeg: the reduced picture's bytes).
    static void uploadZoneImageWithImage(const QByteArray &jpeg, bool isHead,
        LQHttpProgress progress, KeySuccess success, Failure failure);
    static void updateUserHeadWithImage(
        const QByteArray &jpeg, KeySuccess success, Failure failure);
    static void uploadZoneImageWithImage(
        const QByteArray &jpeg, KeySuccess success, Failure failure);
    static void settingUserHeadWithUrl(const QString &url, KeySuccess success, Failure failure);
    static void deleteUserPhotosWithUrl(const QString &url, KeySuccess success, Failure failure);

    // Relations and reports (images: JPEG bytes at full size; an empty one
    // adds no part).
    static void doFriendBlackWithFid(const QString &fid, Done success, Failure failure);
    static void doFriendBlackCancelWithFid(
        const QString &fid, SetIdSuccess success, Failure failure);
    static void deleteFriendWithFid(const QString &fid, Done success, Failure failure);
    static void reportUserWithFid(const QString &fid, const QString &reason,
        const QList<QByteArray> &imageArray, Done success, Failure failure);

    // Lists and boards. The guard list and the gift box only log an empty
    // uid and call neither callback.
    static void getZoneGuardListWithUid(
        const QString &uid, quint64 page, GuardSuccess success, Failure failure);
    static void getZoneGiftBoxListWithUid(
        const QString &uid, GiftBoxSuccess success, Failure failure);
    static void getFollowListWithUID(
        const QString &uid, int page, FansSuccess success, Failure failure);
    static void getFriendsListWithUID(
        const QString &uid, const QString &page, FriendsSuccess success, Failure failure);
    // An empty page asks for page "1".
    static void requestMyRankBoardAndInfoWithPage(
        const QString &page, ReplySuccess success, Failure failure);
    static void requestRankBoardMyRankWithSuccess(RankSuccess success, Failure failure);

    // Gifts and vehicles.
    static void getSellGiftListWithExpire(bool expire, SellListSuccess success, Failure failure);
    // giftInfo: gift id -> count, sent as "id:count,id:count" in key order.
    static void doSellGiftWithExpire(
        bool expire, const QVariant &giftInfo, SellSuccess success, Failure failure);
    static QString sellText(const QVariant &giftInfo);
    static void requestMotoringWareHouseWithSuccess(GarageSuccess success, Failure failure);
    static void requestSelectCurrentMotoringWithMid(
        const QString &mid, Done success, Failure failure);
};
