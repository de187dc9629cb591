/*
 * Maps a board's type number to its cache key, empty text and server request. The key lookup also
 * defines which types exist, because isKnown tests it for an empty result, so a new type needs a
 * case both there and in request. Page and data key are passed on only to the requests that take
 * them.
 */
#include "LQBoardTypes.h"

#include "Log.h"
#include "RunLoop.h"

namespace
{
constexpr qint64 kFamilyThisWeekBackMs = 86'400'000LL;
// Eight days, one week more than the single day taken off for this week, so it lands exactly seven
// days before that moment.
constexpr qint64 kFamilyLastWeekBackMs = 691'200'000LL;

QString familyWeek(qint64 backMs)
{
    // The main run loop's clock is read at each request, so the week moves on while the app stays
    // open.
    return LQBoardHttpHelper::weekText(platform::RunLoop::main().epochMs() - backMs);
}
} // namespace

QString LQBoardTypes::boardNameWithBoardType(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral("BoardTypeRichTotal");
    case 2:
        return QStringLiteral("BoardTypeRichWeekly");
    case 3:
        return QStringLiteral("BoardTypeRichYesterday");
    case 4:
        return QStringLiteral("BoardTypeRichToday");
    case 11:
        return QStringLiteral("BoardTypeCharmTotal");
    case 12:
        return QStringLiteral("BoardTypeCharmDaily");
    case 13:
        return QStringLiteral("BoardTypeCharmYesterday");
    case 14:
        return QStringLiteral("BoardTypeCharmToday");
    case 21:
        return QStringLiteral("BoardTypeFansThisWeek");
    case 22:
        return QStringLiteral("BoardTypeFansLastWeek");
    case 31:
        return QStringLiteral("BoardTypeFamilyThisWeek");
    case 32:
        return QStringLiteral("BoardTypeFamilyLastWeak");
    default:
        return {};
    }
}

QString LQBoardTypes::emptyText(int type)
{
    if (isRich(type))
        return QStringLiteral("富豪榜空缺，快去占领吧！");
    if (isCharm(type))
        return QStringLiteral("魅力榜空缺，快去直播吧！");
    if (isFans(type))
        return QStringLiteral("粉丝榜空缺，快去关注吧！");
    // Family boards and unknown types share this text.
    return QStringLiteral("暂时没有榜单");
}

// The callbacks are moved into the one matching request; for an unknown type neither is called, so
// the caller must act on the false result.
bool LQBoardTypes::request(int type, int page, const QString &dataKey,
    LQBoardHttpHelper::Success success, LQBoardHttpHelper::Failure failure)
{
    using H = LQBoardHttpHelper;
    const QString pageText = QString::number(page);
    switch (type) {
    case 1:
        H::requestRichMenBoardWithdataKey(
            dataKey, pageText, std::move(success), std::move(failure));
        return true;
    case 2:
        H::requestRichMenWeeklyBoardWithLastWeek(
            false, pageText, std::move(success), std::move(failure));
        return true;
    case 3:
    case 4:
        // This request takes no page, so asking for page 2 sends the same as page 1.
        H::requestBoardRichDailyDataWithIsYesterday(
            type == 3, std::move(success), std::move(failure));
        return true;
    case 11:
        H::requestCharmBoardWithdataKey(dataKey, pageText, std::move(success), std::move(failure));
        return true;
    case 12:
        H::requestCharmBoardWeeklyWithIsLastWeek(
            false, pageText, std::move(success), std::move(failure));
        return true;
    case 13:
        // Neither page nor data key reaches this request.
        H::requestCharmYesterdayDailyBoardWithSuccess(std::move(success), std::move(failure));
        return true;
    case 14:
        H::requestCharmDailyBoardWithdataKey(
            dataKey, pageText, std::move(success), std::move(failure));
        return true;
    case 21:
    case 22:
        H::requestFansWeekBoardWithIsLastWeek(
            type == 22, pageText, std::move(success), std::move(failure));
        return true;
    case 31:
    case 32:
        H::requestFamilyBoardWithWeekCount(
            familyWeek(type == 31 ? kFamilyThisWeekBackMs : kFamilyLastWeekBackMs),
            std::move(success), std::move(failure));
        return true;
    default:
        LQLog(QStringLiteral("%1：参数错误").arg(type));
        return false;
    }
}
