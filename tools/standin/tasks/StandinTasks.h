#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariantMap>

class StandinApi;
class StandinStateStore;
class StandinUsers;
struct StandinHttpRequest;

// The mission hall's service (data/tasks.json): the kinds of tasks in their
// order, each task's state per user in memory. A task is to do, claimable or
// paid; each kind says which "state" text stands for which. A task may name
// the request that completes it (its path and the parameters it must carry).
// Share tasks (ids below 100) are claimable from the start but pay only after
// "task/share.html" and "task/doneshare.html". "task/prize.html" pays a
// claimable task's award once, into the profile's "gold" or (currency "3")
// "diamond", which "sync/me.html" answers.
class StandinTasks
{
public:
    enum class Status { ToDo, Claimable, Paid };

    StandinTasks(const QVariantMap &seed, StandinUsers &users);
    void install(StandinApi &api);
    // Each user's missions (done, claimed) outlive a restart.
    void keepIn(StandinStateStore &state);

    Status status(const QString &uid, const QString &tid);
    // The user's tasks start again from the seed (tests).
    void reset(const QString &uid) { m_tasksByUser.remove(uid); }

private:
    struct Task {
        QVariantMap record; // tid, taskName, award, currency, icon, pid, awardUrl
        QVariantMap share; // title, content (share tasks)
        QString completedByPath;
        QVariantMap completedByParams;
        bool claimableAtStart = false;
    };
    struct Kind {
        QString taskType;
        QMap<Status, QString> stateTexts;
        QList<Task> tasks;
    };
    struct UserTasks {
        QHash<QString, Status> status; // tid -> status
        QSet<QString> shareAsked;
        QSet<QString> shareReported;
    };

    UserTasks &tasksOf(const QString &uid);
    const Task *task(const QString &tid) const;
    static bool isShareTask(const QString &tid);

    QVariantMap list(const StandinHttpRequest &request);
    QVariantMap share(const StandinHttpRequest &request);
    QVariantMap doneShare(const StandinHttpRequest &request);
    QVariantMap prize(const StandinHttpRequest &request);
    void completed(const StandinHttpRequest &request);

    StandinUsers &m_users;
    QList<Kind> m_kinds;
    QHash<QString, QVariantMap> m_seededUsers; // uid -> {"claimable": [...], "paid": [...]}
    QHash<QString, UserTasks> m_tasksByUser;
};
