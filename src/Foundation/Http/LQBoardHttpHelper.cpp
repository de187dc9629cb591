/*
 * Sends the ranking requests and hands their replies back through callbacks. Each public request
 * turns its arguments into a parameter map and passes it to boardPost, which adds the server
 * address and guards the success callback. Most replies go to the caller as the raw map; the guard
 * board and the family detail are first turned into model objects. The two week functions at the
 * end turn a moment into week text, and the family ranking uses one of them when the caller names
 * no week.
 */
#include "LQBoardHttpHelper.h"

#include "LQReplyFields.h"
#include "LQReplyRows.h"
#include "LQRequestCallbacks.h"
#include "LQServerUrls.h"
#include "RunLoop.h"

#include <QDateTime>

const QString LQBoardHttpHelper::kRefusedMessage = QStringLiteral("参数错误");

namespace
{

constexpr qint64 kFamilyWeekShiftMs = 8 * 3600 * 1000;
// Taken off the ISO year, so 2025 is written as 114.
constexpr int kRepublicYearOffset = 1911;

void boardPost(const QString &path, const QVariantMap &params, LQBoardHttpHelper::Success success,
    LQBoardHttpHelper::Failure failure)
{
    // The wrapper exists because callers may pass an empty success callback, and calling an empty
    // std::function throws. Failures go through LQRequestCallbacks::forward instead of a wrapper
    // here.
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::api(path), params,
        [success = std::move(success)](const QVariantMap &reply, int code) {
            if (success)
                success(reply, code);
        },
        LQRequestCallbacks::forward(std::move(failure)));
}

QString orDefault(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

// The paged boards: the first page asks with an empty data key.
QVariantMap pagedParams(const QString &dataKey, const QString &page)
{
    const QString sentPage = orDefault(page, QStringLiteral("1"));
    // Page 1 drops whatever key the caller still holds from an earlier listing, so a reload starts
    // afresh. An empty page has already become "1" by now and counts as the first. With key "abc",
    // page "1" sends no key text and page "2" sends "abc"; text that is not a number reads as 0
    // and keeps the key.
    const bool firstPage = dataKey.isEmpty() || sentPage.toInt() == 1;
    return { { "datakey", firstPage ? QString("") : dataKey }, { "page", sentPage } };
}

QVariantMap keyOnly(const QString &dataKey)
{
    // Used by the boards around the user's own rank, which send no page.
    return { { "datakey", orDefault(dataKey, QString("")) } };
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A person of the family detail: the reply's family-wide fields first, the
// person's own record over them.
std::shared_ptr<LQFamilyModel> familyPerson(const QVariantMap &reply, const QVariant &own)
{
    auto person = LQBaseModel::initWithJsonDict<LQFamilyModel>(reply);
    person->setValueWithDict(own);
    return person;
}

QString isoWeekText(const QDate &date, int yearOffset, bool padded)
{
    int year = 0;
    // weekNumber also reports the year the ISO week belongs to, which can differ from the calendar
    // year around New Year. 30 December 2024 lies in week 1 of 2025, so it gives "2025-01" padded
    // without an offset, and "114-1" unpadded with the offset of 1911. Using date.year() here
    // would pair week 1 with the wrong year.
    const int week = date.weekNumber(&year);
    return padded ? QStringLiteral("%1-%2").arg(year - yearOffset).arg(week, 2, 10, QChar('0'))
                  : QStringLiteral("%1-%2").arg(year - yearOffset).arg(week);
}

} // namespace

void LQBoardHttpHelper::requestOnlineBoardWithdataKey(
    const QString &dataKey, const QString &page, Success success, Failure failure)
{
    boardPost(QStringLiteral("rank/online.html"), pagedParams(dataKey, page), std::move(success),
        std::move(failure));
}

void LQBoardHttpHelper::requestMyRangeOfOnlineBoardWithDataKey(
    const QString &dataKey, Success success, Failure failure)
{
    boardPost(QStringLiteral("rank/onlinenear.html"), keyOnly(dataKey), std::move(success),
        std::move(failure));
}

void LQBoardHttpHelper::requestOnlookerBoardWithdataKey(
    const QString &dataKey, const QString &page, Success success, Failure failure)
{
    boardPost(QStringLiteral("rank/see.html"), pagedParams(dataKey, page), std::move(success),
        std::move(failure));
}

void LQBoardHttpHelper::requestMyRangeOfOnlookerBoardWithDataKey(
    const QString &dataKey, Success success, Failure failure)
{
    boardPost(QStringLiteral("rank/seenear.html"), keyOnly(dataKey), std::move(success),
        std::move(failure));
}

void LQBoardHttpHelper::requestRichMenBoardWithdataKey(
    const QString &dataKey, const QString &page, Success success, Failure failure)
{
    boardPost(QStringLiteral("rank/rich.html"), pagedParams(dataKey, page), std::move(success),
        std::move(failure));
}

void LQBoardHttpHelper::requestRichMenWeeklyBoardWithLastWeek(
    bool lastWeek, const QString &page, Success success, Failure failure)
{
    // The weekly boards page by number alone, so pagedParams and its data key are not used.
    boardPost(QStringLiteral("rank/richweek.html"),
        { { "page", orDefault(page, QStringLiteral("1")) }, { "lastweek", flag(lastWeek) } },
        std::move(success), std::move(failure));
}

void LQBoardHttpHelper::requestBoardRichDailyDataWithIsYesterday(
    bool yesterday, Success success, Failure failure)
{
    // The day is sent relative to today: "-1" for yesterday, "0" for today.
    boardPost(QStringLiteral("rank/dayrich.html"),
        { { "day", yesterday ? QStringLiteral("-1") : QStringLiteral("0") } }, std::move(success),
        std::move(failure));
}

void LQBoardHttpHelper::requestMyRankOfRichMenBoardWithDataKey(
    const QString &dataKey, Success success, Failure failure)
{
    boardPost(QStringLiteral("rank/richnear.html"), keyOnly(dataKey), std::move(success),
        std::move(failure));
}

void LQBoardHttpHelper::requestWatchMenBoardWithUID(
    const QString &uid, const QString &page, GuardSuccess success, Failure failure)
{
    QVariantMap params { { "page", orDefault(page, QStringLiteral("1")) } };
    // Tests for null, not empty: a uid that is empty but not null is still sent as "user".
    if (!uid.isNull())
        params.insert("user", uid);
    boardPost(
        QStringLiteral("rank/guard.html"), params,
        [success = std::move(success)](const QVariantMap &reply, int) {
            Rows rows;
            for (const QVariant &row : LQReplyRows::shown(reply.value("ranklist"))) {
                // Entries that are not maps are skipped, so the list handed over can be shorter
                // than the reply's.
                if (row.typeId() == QMetaType::QVariantMap)
                    rows << LQBaseModel::initWithJsonDict<LQBoardModel>(row);
            }
            // The page is the one the reply names, not the one asked for, and the reply code is
            // not passed on.
            if (success)
                success(rows, int(LQReplyFields::integer(reply, "page")));
        },
        std::move(failure));
}

void LQBoardHttpHelper::requestCharmBoardWithdataKey(
    const QString &dataKey, const QString &page, Success success, Failure failure)
{
    boardPost(QStringLiteral("rank/charm.html"), pagedParams(dataKey, page), std::move(success),
        std::move(failure));
}

void LQBoardHttpHelper::requestMyRankOfCharmBoardWithdataKey(
    const QString &dataKey, Success success, Failure failure)
{
    boardPost(QStringLiteral("rank/charmnear.html"), keyOnly(dataKey), std::move(success),
        std::move(failure));
}

void LQBoardHttpHelper::requestCharmDailyBoardWithdataKey(
    const QString &dataKey, const QString &page, Success success, Failure failure)
{
    // The map is built here because pagedParams would blank the data key on page 1.
    boardPost(QStringLiteral("rank/daycharm.html"),
        { { "datakey", orDefault(dataKey, QString("")) },
            { "page", orDefault(page, QStringLiteral("1")) } },
        std::move(success), std::move(failure));
}

void LQBoardHttpHelper::requestCharmYesterdayDailyBoardWithSuccess(Success success, Failure failure)
{
    boardPost(QStringLiteral("rank/ytdcharm.html"), {}, std::move(success), std::move(failure));
}

void LQBoardHttpHelper::requestCharmBoardWeeklyWithIsLastWeek(
    bool lastWeek, const QString &page, Success success, Failure failure)
{
    // The fallback page is "0" here, while the rich and fans weekly boards fall back to "1"; keep
    // that difference when sharing code between them.
    boardPost(QStringLiteral("rank/charmweek.html"),
        { { "lastweek", flag(lastWeek) }, { "page", orDefault(page, QStringLiteral("0")) } },
        std::move(success), std::move(failure));
}

void LQBoardHttpHelper::requestFansWeekBoardWithIsLastWeek(
    bool lastWeek, const QString &page, Success success, Failure failure)
{
    boardPost(QStringLiteral("rank/followeek.html"),
        { { "page", orDefault(page, QStringLiteral("1")) }, { "lastweek", flag(lastWeek) } },
        std::move(success), std::move(failure));
}

void LQBoardHttpHelper::requestFamilyBoardWithWeekCount(
    const QString &week, Success success, Failure failure)
{
    // Only an empty week is replaced, from the clock at the time of the call; other text is sent
    // as it stands, without a check of its form.
    const QString sent
        = week.isEmpty() ? fallbackFamilyWeek(platform::RunLoop::main().epochMs()) : week;
    boardPost(QStringLiteral("family/familyrank.html"), { { "week", sent } }, std::move(success),
        std::move(failure));
}

void LQBoardHttpHelper::requestFamilyDetailWithFid(
    const QString &fid, bool isLastWeek, FamilyDetailSuccess success, Failure failure)
{
    // Returns before boardPost, so the success callback is not called for an empty family id.
    if (fid.isEmpty())
        return LQRequestCallbacks::refuse(failure, kRefusedMessage);
    // "week" is a flag here, "1" for last week and "0" otherwise, unlike the family ranking, where
    // the same key carries week text such as "114-5".
    boardPost(
        QStringLiteral("family/familydetail.html"),
        { { "fid", fid }, { "week", flag(isLastWeek) } },
        [success = std::move(success)](const QVariantMap &reply, int) {
            // Without a receiver there is no point in building the models below.
            if (!success)
                return;
            const int status = int(LQReplyFields::integer(reply, "status"));
            // Without a board that week: first the status alone, then the
            // family's host as for a board.
            if (status == 2)
                success(status, nullptr, {});
            Members members;
            for (const QVariant &member : reply.value("members").toList()) {
                if (member.typeId() == QMetaType::QVariantMap)
                    members << familyPerson(reply, member);
            }
            // Status 2 arrives here too, right after the call with a null head, so a handler must
            // accept both calls and check the head before using it. A reply without "members"
            // gives an empty list.
            success(status, familyPerson(reply, reply.value("boss")), members);
        },
        std::move(failure));
}

QString LQBoardHttpHelper::weekText(qint64 epochMs)
{
    return isoWeekText(QDateTime::fromMSecsSinceEpoch(epochMs).date(), 0, true);
}

QString LQBoardHttpHelper::fallbackFamilyWeek(qint64 epochMs)
{
    // The shift is added before the date is taken, so the week can change ahead of local midnight.
    // Sunday 17:00 plus eight hours is Monday 01:00, which already belongs to the next ISO week,
    // while Sunday 15:00 still gives the current one.
    return isoWeekText(QDateTime::fromMSecsSinceEpoch(epochMs + kFamilyWeekShiftMs).date(),
        kRepublicYearOffset, false);
}
