#pragma once

#include "LQMissionModel.h"
#include "LQShareTaskModel.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// The mission hall's requests: the tasks by kind, a task's prize, and the
// share road of a share task (share, report the share, claim). Answers on
// the main thread; an absent callback is skipped.
class LQMissionHttpHelper
{
public:
    using MissionPtr = std::shared_ptr<LQMissionModel>;
    struct Kind {
        QString taskType;
        QList<MissionPtr> tasks;
    };
    // The kinds in the reply's order; a repeated kind name replaces the
    // earlier tasks in the earlier place.
    using Kinds = QList<Kind>;

    using ListSuccess = std::function<void(const Kinds &kinds, int code)>;
    using Failure = std::function<void(const QString &msg, int code)>;
    using Done = std::function<void()>;
    using ShareSuccess
        = std::function<void(const std::shared_ptr<LQShareTaskModel> &task, int code)>;
    // Hands the share to the platform of that index (pid - 1) and calls
    // shared or failed once. Given by the caller: sharing lives above the
    // request layer.
    using Share = std::function<void(
        int platform, const LQShareTaskModel &task, const QImage &image, Done shared, Done failed)>;

    static constexpr int kShareTaskLimit = 100;
    static inline const QString kListFailure = QStringLiteral("任务请求列表错误");

    static Kinds kindsFromReply(const QVariantMap &reply);

    // "task/list.html"; a failure answers kListFailure and the reply's code.
    static void getMissionInfosSuccess(ListSuccess success, Failure failure);
    // "task/prize.html" with the task id as a number.
    static void getPrizeWith_tid(int tid, Done success, Failure failure);
    // The share road: "task/share.html" with the id as text, the share, then
    // "task/doneshare.html" and "task/prize.html". Every failure on the way
    // ends it with a log line only (a share outside the five platforms
    // silently); success answers the shared task and 1. failure is kept for
    // the callers' sake and never called.
    static void getPressedMissionInfosWith_tid(const QString &tid, const QImage &shareIcon,
        Share share, ShareSuccess success, Failure failure);
};
