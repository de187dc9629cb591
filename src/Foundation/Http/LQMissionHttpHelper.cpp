/*
 * Lists missions, claims prizes and takes a share mission through its steps. That path is a chain
 * in which each step starts from the success of the one before: fetch the task, let the caller's
 * Share function share it, report the share, claim the prize. The success callback runs only after
 * the claim; a failure from the sharing onwards ends the chain with a log line.
 */
#include "LQMissionHttpHelper.h"

#include "LQRequestCallbacks.h"
#include "Log.h"

namespace
{

constexpr int kFirstSharePlatform = 1;
constexpr int kLastSharePlatform = 5;

// A function pointer carries no default arguments, so each call must give all four, with {} for an
// empty callback.
constexpr auto postMission = &LQHttpHelper::postToApi;

LQHttpHelper::Failure logOnly(const QString &line)
{
    return [line](const QVariantMap &, int) { LQLog(line); };
}

// The road's last two steps: the share reported, then the prize claimed.
void reportShareAndClaim(
    const std::shared_ptr<LQShareTaskModel> &task, LQMissionHttpHelper::ShareSuccess success)
{
    // Both steps send the same tid, as a number converted from the task's own.
    const QVariantMap params { { "tid", task->tid.toInt() } };
    postMission(
        QStringLiteral("task/doneshare.html"), params,
        [task, params, success = std::move(success)](const QVariantMap &, int) {
            postMission(
                QStringLiteral("task/prize.html"), params,
                [task, success](const QVariantMap &, int) {
                    if (success)
                        success(task, 1);
                },
                logOnly(QStringLiteral("领奖失败")));
        },
        logOnly(QStringLiteral("修改状态失败")));
}

} // namespace

LQMissionHttpHelper::Kinds LQMissionHttpHelper::kindsFromReply(const QVariantMap &reply)
{
    Kinds kinds;
    // Only a list of objects counts; a text or a number in its place is no kind.
    const QVariant list = reply.value(QStringLiteral("list"));
    if (list.typeId() != QMetaType::QVariantList)
        return kinds;
    for (const QVariant &element : list.toList()) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap kind = element.toMap();
        // A kind without a "tasklist" is kept with no tasks.
        Kind parsed { kind.value(QStringLiteral("taskType")).toString(), {} };
        for (const QVariant &task : kind.value(QStringLiteral("tasklist")).toList())
            parsed.tasks << LQBaseModel::initWithJsonDict<LQMissionModel>(task);
        const auto same = std::find_if(kinds.begin(), kinds.end(),
            [&parsed](const Kind &k) { return k.taskType == parsed.taskType; });
        // A repeated kind keeps its first place but takes the later tasks: A[1,2], B[3], A[4]
        // gives A[4], B[3].
        if (same == kinds.end())
            kinds << parsed;
        else
            same->tasks = parsed.tasks;
    }
    return kinds;
}

void LQMissionHttpHelper::getMissionInfosSuccess(ListSuccess success, Failure failure)
{
    postMission(
        QStringLiteral("task/list.html"), {},
        [success = std::move(success)](const QVariantMap &reply, int) {
            if (success)
                success(kindsFromReply(reply), 1);
        },
        [failure = std::move(failure)](const QVariantMap &, int code) {
            // The caller gets the fixed list message with the server's code, not the reply's own
            // text.
            if (failure)
                failure(kListFailure, code);
        });
}

void LQMissionHttpHelper::getPrizeWith_tid(int tid, Done success, Failure failure)
{
    postMission(
        QStringLiteral("task/prize.html"), { { "tid", tid } },
        [success = std::move(success)](const QVariantMap &, int) {
            if (success)
                success();
        },
        LQRequestCallbacks::forward(std::move(failure)));
}

void LQMissionHttpHelper::getPressedMissionInfosWith_tid(
    const QString &tid, const QImage &shareIcon, Share share, ShareSuccess success, Failure)
{
    postMission(QStringLiteral("task/share.html"), { { "tid", tid } },
        [shareIcon, share = std::move(share), success = std::move(success)](
            const QVariantMap &reply, int) {
            auto task = LQBaseModel::initWithJsonDict<LQShareTaskModel>(
                reply.value(QStringLiteral("task")));
            const int platform = task->pid.toInt();
            // A pid that is missing or not a number converts to 0 and falls outside 1 to 5, so
            // nothing is shared.
            if (!share || platform < kFirstSharePlatform || platform > kLastSharePlatform)
                return;
            // The Share function counts platforms from 0, so pid 3 is passed as 2. The success
            // callback holds the task, which keeps it alive until the share is reported.
            share(
                platform - 1, *task, shareIcon,
                [task, success] { reportShareAndClaim(task, success); },
                [] { LQLog(QStringLiteral("分享失败")); });
        },
        {});
}
