#pragma once

#include "LQHotDataMD5Model.h"
#include "LQModelIndex.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

// The configuration lists (recharge products, gifts, vehicles, emotions,
// levels, banners), the splash image and the room tips, each kept in memory
// (the shared store), in the common-info archive and on the server, answered
// by cache level: 0 and 1 memory, then archive, then server; 2 archive, then
// server; 3 server only; above 3 nothing. A list from the server is stored
// with its checksum, and only with it, so a reply without its list can never
// pin an old list under a new checksum.
//
// The refresh after login sends the checksums held and fetches only the
// lists the server marks changed; the others load from memory or the archive.
class LQCommonCacheOperate
{
public:
    using Lists = std::function<void(const LQModelArray &list)>;
    using RechargeLists
        = std::function<void(const LQModelArray &thirdParty, const LQModelArray &appStore)>;
    using Failure = std::function<void(const QString &msg, int code)>;
    using Finish = std::function<void(const std::optional<QStringList> &failed, int code)>;
    using SplashSuccess = std::function<void(const QString &imgurl)>;
    using ReplySuccess = std::function<void(const QVariantMap &reply)>;

    // finish gets the categories whose fetch failed (empty when none did, also
    // when nothing had changed), or nullopt and the code when the check failed.
    static void checkHotUpdateDataWithFinishBlock(Finish finish);
    static std::shared_ptr<LQHotDataMD5Model> getHotUpdateMd5WithType(quint32 type);

    static void getUpdateRechargeWithType(quint32 type, RechargeLists success, Failure failure);
    static void getUpdateGiftWithType(quint32 type, Lists success, Failure failure);
    static void getUpdateMotoringWithType(quint32 type, Lists success, Failure failure);
    static void getUpdateExpressionWithType(quint32 type, Lists success, Failure failure);
    static void getUpdateLevelWithType(quint32 type, Lists success, Failure failure);
    static void getUpdateBannerWithType(quint32 type, Lists success, Failure failure);
    static void getUpdateRoomTipMessageWithSuccess(ReplySuccess success, Failure failure);
    static void getSplashImageUrlWithSuccess(SplashSuccess success, Failure failure);

    static constexpr auto kMd5ArchiveKey = "HotUpdateCheckMd5Dict_1";
};
