#pragma once

#include "LQHotDataMD5Model.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

// The service's common endpoints: the review-mode switch, the city code of
// the device's location, the configuration checksum check and downloads, and
// the share and operation statistics. Class-level operations; callbacks run
// on the main thread, each only when given.
class LQCommonHttpRequest
{
public:
    static constexpr int kConfigRetries = 3;

    using Message = std::function<void(const QString &msg)>;
    using Failure = std::function<void(const QString &msg, int code)>;
    using ReplySuccess = std::function<void(const QVariantMap &reply, int code)>;
    using ReviewSuccess = std::function<void(const QString &state, const QString &showPay)>;
    using CitySuccess = std::function<void(const QString &cityCode, const QString &city)>;

    static void checkAppStoreReviewStatuWithSuccess(ReviewSuccess success, Message failure);
    // Asks the location helper for one fix and sends it, even a failed one (0, 0).
    static void getLoactionWithSuccess(CitySuccess success, Message failure);

    static void checkUpdateMD5WithModel(
        const std::shared_ptr<LQHotDataMD5Model> &model, ReplySuccess success, Failure failure);
    static void updateExpressionWithSuccess(ReplySuccess success, Failure failure);
    static void updateRechargeWithSuccess(ReplySuccess success, Failure failure);
    static void updateGiftWithSuccess(ReplySuccess success, Failure failure);
    static void updateMotoringWithSuccess(ReplySuccess success, Failure failure);
    static void updateLevelWithSuccess(ReplySuccess success, Failure failure);
    static void updateBannerWithSuccess(ReplySuccess success, Failure failure);
    static void updateRoomTipMessageWithSuccess(ReplySuccess success, Failure failure);
    static void updateSplashImageUrlWithSuccess(ReplySuccess success, Failure failure);

    static void socialShareStatisticWithMode(const QString &mode, int modeType,
        const QString &version, quint32 from, const QString &roomId);
    static void updateCommonStatisticsWithOpType(quint64 opType, const QString &serverCode,
        const QString &ret, const QString &costTime, quint64 signType, const QString &log,
        ReplySuccess success, Failure failure);

    // The statistics' "network" for a reachability status.
    static QString networkName(int status);
};
