#include "LQNotificationCenter.h"

#include "Check.h"
#include "Log.h"

#include <QList>

#include <memory>

namespace
{

struct Observation {
    quint64 id = 0;
    const void *owner = nullptr;
    QString name;
    std::shared_ptr<LQNotificationCenter::Handler> handler;
};

struct Registry {
    QList<Observation> observations;
    quint64 nextId = 1;

    bool contains(quint64 id) const
    {
        for (const Observation &o : observations) {
            if (o.id == id)
                return true;
        }
        return false;
    }
};

// Never destroyed: process-wide objects made before the first observation
// still remove theirs at exit, after a function-local registry would be gone.
Registry &registry()
{
    static Registry *const r = new Registry;
    return *r;
}

} // namespace

void LQNotificationCenter::sendNotificationWithName(const QString &name, const QVariant &object)
{
    if (Check::isNull(name)) {
        LQLog(QStringLiteral("--->发送通知失败，通知名称为空。"));
        return;
    }
    // Snapshot first: handlers may add or remove observers (or destroy their
    // owners) while the post runs; an observation removed meanwhile is skipped.
    QList<Observation> matching;
    for (const Observation &o : registry().observations) {
        if (o.name == name)
            matching << o;
    }
    const LQNotification notification { name, object };
    for (const Observation &o : matching) {
        if (registry().contains(o.id) && *o.handler)
            (*o.handler)(notification);
    }
}

void LQNotificationCenter::addNotificationWithObserver(
    const void *owner, const QString &name, Handler handler)
{
    Registry &r = registry();
    r.observations << Observation { r.nextId++, owner, name,
        std::make_shared<Handler>(std::move(handler)) };
}

void LQNotificationCenter::removeNotificationWithObserver(const void *owner)
{
    registry().observations.removeIf([owner](const Observation &o) { return o.owner == owner; });
}

int LQNotificationCenter::observerCount(const QString &name)
{
    int count = 0;
    for (const Observation &o : registry().observations)
        count += o.name == name ? 1 : 0;
    return count;
}
