#include "StandinTasks.h"
#include "StandinStateStore.h"

#include "StandinApi.h"
#include "StandinUsers.h"

namespace
{

constexpr int kShareTaskLimit = 100;
const QString kDiamondCurrency = QStringLiteral("3");

QVariantMap taskReply(QVariantMap reply = {})
{
    // Set last, so these two win over fields of the same name in the passed map.
    reply.insert("code", 1);
    reply.insert("msg", QString());
    return reply;
}

QString taskParam(const StandinHttpRequest &request, const char *name)
{
    return request.params.value(QLatin1String(name)).toString();
}

StandinTasks::Status statusNamed(const QString &name)
{
    if (name == QLatin1String("claimable"))
        return StandinTasks::Status::Claimable;
    if (name == QLatin1String("paid"))
        return StandinTasks::Status::Paid;
    return StandinTasks::Status::ToDo;
}

} // namespace

StandinTasks::StandinTasks(const QVariantMap &seed, StandinUsers &users)
    : m_users(users)
{
    for (const QVariant &entry : seed.value("kinds").toList()) {
        const QVariantMap kind = entry.toMap();
        Kind parsed { kind.value("taskType").toString(), {}, {} };
        const QVariantMap states = kind.value("states").toMap();
        // Maps each status to the text that list() sends as the task's state, so the wording is
        // the seed's to choose.
        for (auto it = states.begin(); it != states.end(); ++it)
            parsed.stateTexts.insert(statusNamed(it.key()), it.value().toString());
        for (const QVariant &item : kind.value("tasks").toList()) {
            QVariantMap record = item.toMap();
            // take() removes the fields that only steer the service, because what is left of the
            // record is sent to clients by list().
            const QVariantMap completedBy = record.take("completedBy").toMap();
            Task task { {}, record.take("share").toMap(), completedBy.value("path").toString(),
                completedBy.value("params").toMap(), record.take("claimable").toBool() };
            task.record = record;
            // No watched request is needed to finish a share task, so it starts as claimable
            // whatever the seed says: tid 99 does, while tid 100 needs the seed's own flag.
            task.claimableAtStart |= isShareTask(record.value("tid").toString());
            parsed.tasks << task;
        }
        m_kinds << parsed;
    }
    const QVariantMap seededUsers = seed.value("users").toMap();
    for (auto it = seededUsers.begin(); it != seededUsers.end(); ++it)
        m_seededUsers.insert(it.key(), it.value().toMap());
}

bool StandinTasks::isShareTask(const QString &tid)
{
    // Text that is not a number converts to 0 and so counts as a share task.
    return tid.toInt() < kShareTaskLimit;
}

StandinTasks::UserTasks &StandinTasks::tasksOf(const QString &uid)
{
    auto it = m_tasksByUser.find(uid);
    if (it != m_tasksByUser.end())
        return *it;
    // Defaults for every task go in first and the user's seeded statuses over them; the other way
    // round the defaults would win. A seeded "paid" list holding 5 thus makes task 5 Paid although
    // it would start as Claimable.
    UserTasks fresh;
    for (const Kind &kind : m_kinds) {
        for (const Task &task : kind.tasks)
            fresh.status.insert(task.record.value("tid").toString(),
                task.claimableAtStart ? Status::Claimable : Status::ToDo);
    }
    const QVariantMap seeded = m_seededUsers.value(uid);
    for (auto s = seeded.begin(); s != seeded.end(); ++s) {
        for (const QVariant &tid : s.value().toList())
            fresh.status.insert(tid.toString(), statusNamed(s.key()));
    }
    // The stored entry is returned, not the local one, so that changes made by the callers last.
    return *m_tasksByUser.insert(uid, fresh);
}

StandinTasks::Status StandinTasks::status(const QString &uid, const QString &tid)
{
    return tasksOf(uid).status.value(tid, Status::ToDo);
}

const StandinTasks::Task *StandinTasks::task(const QString &tid) const
{
    // The pointer returned leads into m_kinds and holds only while those lists stay unchanged; an
    // unknown tid gives null.
    for (const Kind &kind : m_kinds) {
        for (const Task &task : kind.tasks) {
            if (task.record.value("tid").toString() == tid)
                return &task;
        }
    }
    return nullptr;
}

void StandinTasks::install(StandinApi &api)
{
    const std::pair<const char *, QVariantMap (StandinTasks::*)(const StandinHttpRequest &)>
        routes[]
        = { { "task/list.html", &StandinTasks::list }, { "task/share.html", &StandinTasks::share },
              { "task/doneshare.html", &StandinTasks::doneShare },
              { "task/prize.html", &StandinTasks::prize } };
    // The member pointer is copied into each lambda, as the handlers are called after this local
    // table is gone. They also hold this object, which must outlive their use by the api.
    for (const auto &[path, handler] : routes) {
        api.addHandler(
            QString::fromLatin1(path),
            [this, method = handler](const StandinHttpRequest &r) { return (this->*method)(r); },
            StandinApi::Access::SignedIn);
    }
    // Several tasks may name the same path, but one watch is enough: completed() goes through all
    // tasks itself.
    QSet<QString> watched;
    for (const Kind &kind : m_kinds) {
        for (const Task &task : kind.tasks) {
            if (!task.completedByPath.isEmpty() && !watched.contains(task.completedByPath)) {
                watched.insert(task.completedByPath);
                api.watch(
                    task.completedByPath, [this](const StandinHttpRequest &r) { completed(r); });
            }
        }
    }
}

QVariantMap StandinTasks::list(const StandinHttpRequest &request)
{
    UserTasks &mine = tasksOf(taskParam(request, "uid"));
    QVariantList kinds;
    for (const Kind &kind : m_kinds) {
        QVariantList tasks;
        for (const Task &task : kind.tasks) {
            // The state is put into a copy, since the record is shared by all users.
            QVariantMap record = task.record;
            record.insert(
                "state", kind.stateTexts.value(mine.status.value(record.value("tid").toString())));
            tasks << record;
        }
        kinds << QVariantMap { { "taskType", kind.taskType }, { "tasklist", tasks } };
    }
    return taskReply({ { "list", kinds } });
}

QVariantMap StandinTasks::share(const StandinHttpRequest &request)
{
    const QString tid = taskParam(request, "tid");
    const Task *found = task(tid);
    // An ordinary task gets the same answer as an unknown one.
    if (!found || !isShareTask(tid))
        return StandinApi::failure(-1, QStringLiteral("任务不存在"));
    UserTasks &mine = tasksOf(taskParam(request, "uid"));
    if (mine.status.value(tid) == Status::Paid)
        return StandinApi::failure(-2, QStringLiteral("奖励已领取"));
    // doneShare() accepts a report only for a tid noted here.
    mine.shareAsked.insert(tid);
    // The link is one of the service's own pages, on the host the client asked.
    const QString link = QStringLiteral("http://%1/web/task.html?tid=%2")
                             .arg(QString::fromLatin1(request.header("host")), tid);
    return taskReply({ { "task",
        QVariantMap { { "tid", tid }, { "pid", found->record.value("pid") },
            { "title", found->share.value("title") }, { "content", found->share.value("content") },
            { "url", link } } } });
}

QVariantMap StandinTasks::doneShare(const StandinHttpRequest &request)
{
    const QString tid = taskParam(request, "tid");
    UserTasks &mine = tasksOf(taskParam(request, "uid"));
    // One answer covers an unknown task, an ordinary one and a share never asked for. On success
    // the status is left as it is and only the mark that prize() looks for is set.
    if (!task(tid) || !isShareTask(tid) || !mine.shareAsked.contains(tid))
        return StandinApi::failure(-1, QStringLiteral("未分享"));
    mine.shareReported.insert(tid);
    return taskReply();
}

QVariantMap StandinTasks::prize(const StandinHttpRequest &request)
{
    const QString uid = taskParam(request, "uid");
    const QString tid = taskParam(request, "tid");
    const Task *found = task(tid);
    StandinUsers::User *user = m_users.byUid(uid);
    // An unknown user is answered like an unknown task, before tasksOf() can make an entry for
    // that uid.
    if (!found || !user)
        return StandinApi::failure(-1, QStringLiteral("任务不存在"));
    UserTasks &mine = tasksOf(uid);
    switch (mine.status.value(tid)) {
    case Status::Paid:
        return StandinApi::failure(-2, QStringLiteral("奖励已领取"));
    case Status::ToDo:
        return StandinApi::failure(-3, QStringLiteral("任务未完成"));
    case Status::Claimable:
        break;
    }
    // A share task's status is claimable from the start and cannot hold the prize back, so the
    // report does. For tid 7, prize gives -4 at first, pays after share and doneshare, and gives
    // -2 from then on.
    if (isShareTask(tid) && !mine.shareReported.contains(tid))
        return StandinApi::failure(-4, QStringLiteral("请先分享"));
    const QString balance = found->record.value("currency").toString() == kDiamondCurrency
        ? QStringLiteral("diamond")
        : QStringLiteral("gold");
    // Balances are kept as text: "120" with an award of 30 becomes "150", and a missing balance
    // counts as 0.
    const qint64 award = found->record.value("award").toLongLong();
    user->profile.insert(
        balance, QString::number(user->profile.value(balance).toLongLong() + award));
    // This is what makes a second claim end in the Paid case above instead of adding the award
    // again.
    mine.status.insert(tid, Status::Paid);
    return taskReply();
}

void StandinTasks::completed(const StandinHttpRequest &request)
{
    UserTasks &mine = tasksOf(taskParam(request, "uid"));
    for (const Kind &kind : m_kinds) {
        for (const Task &task : kind.tasks) {
            if (task.completedByPath != request.path)
                continue;
            bool matches = true;
            // Each parameter the task names must match as text, while others in the request are
            // ignored. A task that names none is completed by any request to its path.
            for (auto it = task.completedByParams.begin(); it != task.completedByParams.end(); ++it)
                matches &= request.params.value(it.key()).toString() == it.value().toString();
            const QString tid = task.record.value("tid").toString();
            if (matches && mine.status.value(tid) == Status::ToDo)
                mine.status.insert(tid, Status::Claimable);
        }
    }
}

void StandinTasks::keepIn(StandinStateStore &state)
{
    using S = StandinStateStore;
    state.keep(
        QStringLiteral("tasks"),
        [this] {
            StandinStateStore::Records records;
            // Only users who already have an entry are written; the rest can still be built from
            // the seed when first needed.
            for (auto it = m_tasksByUser.cbegin(); it != m_tasksByUser.cend(); ++it) {
                QVariantMap status;
                // Statuses are kept as numbers, so the order of the Status values is part of the
                // file's format: changing it would alter the meaning of kept records.
                for (auto s = it->status.cbegin(); s != it->status.cend(); ++s)
                    status.insert(s.key(), int(s.value()));
                records.insert(it.key(),
                    QVariantMap { { "status", status }, { "shareAsked", S::listOf(it->shareAsked) },
                        { "shareReported", S::listOf(it->shareReported) } });
            }
            return records;
        },
        [this](const StandinStateStore::Records &records) {
            // A user without a record is forgotten here and starts from the seed again at the next
            // request.
            m_tasksByUser.clear();
            for (auto it = records.cbegin(); it != records.cend(); ++it) {
                const QVariantMap kept = it.value().toMap();
                UserTasks tasks;
                const QVariantMap status = kept.value("status").toMap();
                // The bound keeps the cast within 0 to 2: a kept 7 becomes 2, and a value that is
                // no number becomes 0.
                for (auto s = status.cbegin(); s != status.cend(); ++s)
                    tasks.status.insert(s.key(), Status(qBound(0, s.value().toInt(), 2)));
                tasks.shareAsked = S::setOf(kept.value("shareAsked"));
                tasks.shareReported = S::setOf(kept.value("shareReported"));
                m_tasksByUser.insert(it.key(), tasks);
            }
        });
}
