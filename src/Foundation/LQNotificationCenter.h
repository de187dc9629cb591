#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// One posted notification. The object may be absent; a record travels as a
// QVariant holding its std::shared_ptr (QVariant::fromValue(model)).
struct LQNotification {
    QString name;
    QVariant object;

    template <class T> T objectAs() const { return object.value<T>(); }
};

// The client's one hub of named notifications. Posting is synchronous: every
// observer of the name has run before sendNotificationWithName() returns.
// Observers are registered under an owner token; an owner normally keeps an
// LQNotificationObserver member, which removes its observations when it goes.
class LQNotificationCenter
{
public:
    using Handler = std::function<void(const LQNotification &)>;

    // An empty name is logged and posts nothing.
    static void sendNotificationWithName(const QString &name, const QVariant &object = {});

    // Registers handler for name under owner (any stable address).
    static void addNotificationWithObserver(
        const void *owner, const QString &name, Handler handler);
    // Removes every observation registered under owner.
    static void removeNotificationWithObserver(const void *owner);

    static int observerCount(const QString &name);
};
