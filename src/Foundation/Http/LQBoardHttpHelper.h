#pragma once

#include "LQBoardModel.h"
#include "LQFamilyModel.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

// The rankings' requests. Class-level operations on the API server; each
// answers once on the main thread. Paged boards reply with "ranklist",
// "page", "datakey" and "myrank"; their first page always goes with an empty
// data key, later ones with the previous reply's.
class LQBoardHttpHelper
{
public:
    using Success = std::function<void(const QVariantMap &reply, int code)>;
    using Failure = std::function<void(const QString &msg, int code)>;
    using Rows = QList<std::shared_ptr<LQBoardModel>>;
    using GuardSuccess = std::function<void(const Rows &rows, int page)>;
    using Members = QList<std::shared_ptr<LQFamilyModel>>;
    // Status 2 (no board for that week) comes without head and members.
    using FamilyDetailSuccess = std::function<void(
        int status, const std::shared_ptr<LQFamilyModel> &head, const Members &members)>;

    static const QString kRefusedMessage; // "参数错误"

    static void requestOnlineBoardWithdataKey(
        const QString &dataKey, const QString &page, Success success, Failure failure);
    static void requestMyRangeOfOnlineBoardWithDataKey(
        const QString &dataKey, Success success, Failure failure);
    static void requestOnlookerBoardWithdataKey(
        const QString &dataKey, const QString &page, Success success, Failure failure);
    static void requestMyRangeOfOnlookerBoardWithDataKey(
        const QString &dataKey, Success success, Failure failure);
    static void requestRichMenBoardWithdataKey(
        const QString &dataKey, const QString &page, Success success, Failure failure);
    static void requestRichMenWeeklyBoardWithLastWeek(
        bool lastWeek, const QString &page, Success success, Failure failure);
    static void requestBoardRichDailyDataWithIsYesterday(
        bool yesterday, Success success, Failure failure);
    static void requestMyRankOfRichMenBoardWithDataKey(
        const QString &dataKey, Success success, Failure failure);
    // A null uid is left out of the parameters.
    static void requestWatchMenBoardWithUID(
        const QString &uid, const QString &page, GuardSuccess success, Failure failure);
    static void requestCharmBoardWithdataKey(
        const QString &dataKey, const QString &page, Success success, Failure failure);
    static void requestMyRankOfCharmBoardWithdataKey(
        const QString &dataKey, Success success, Failure failure);
    // The data key goes with page 1 too.
    static void requestCharmDailyBoardWithdataKey(
        const QString &dataKey, const QString &page, Success success, Failure failure);
    static void requestCharmYesterdayDailyBoardWithSuccess(Success success, Failure failure);
    // An empty page goes as "0".
    static void requestCharmBoardWeeklyWithIsLastWeek(
        bool lastWeek, const QString &page, Success success, Failure failure);
    static void requestFansWeekBoardWithIsLastWeek(
        bool lastWeek, const QString &page, Success success, Failure failure);
    // An empty week is that of eight hours from now (fallbackFamilyWeek).
    static void requestFamilyBoardWithWeekCount(
        const QString &week, Success success, Failure failure);
    // An empty family id is refused ("参数错误", -1000) without a request.
    static void requestFamilyDetailWithFid(
        const QString &fid, bool isLastWeek, FamilyDetailSuccess success, Failure failure);

    // "year-ww" of the ISO week holding the moment, in the device's time zone:
    // the week text the board views send.
    static QString weekText(qint64 epochMs);
    // The request's own week for an empty one: the ISO week of eight hours
    // after the moment, the year counted from 1912 ("114-5").
    static QString fallbackFamilyWeek(qint64 epochMs);
};
