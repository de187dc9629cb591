#pragma once

#include "StandinContext.h"
#include "StandinHttpRequest.h"
#include "StandinHttpResponse.h"

#include <QList>
#include <QMap>
#include <QSet>

#include <functional>

// The API server's routes. A request is answered by, in order: a handler
// registered for its exact path, a handler registered for a path prefix, or
// the seeded reply data/api/<path>.json. A later feature adds an endpoint by
// adding such a file, or a handler where behaviour is needed.
class StandinApi
{
public:
    // Open: anyone (images). Common: the common parameters and a valid
    // certificate. SignedOut: those, with any uid/token sent along left unjudged:
    // what a signed-out person asks (sign in, register, recover a password),
    // whatever an earlier attempt left the client holding. SignedIn: the
    // common ones and a live uid/token session. Control: the demo's and the
    // tests' levers on the run ("standin/..."), answered only to a POST that
    // carries the run's control key as "controlkey", so that no page the
    // client shows can pull them.
    enum class Access { Open, Common, SignedOut, SignedIn, Control };
    using ReplyHandler = std::function<QVariantMap(const StandinHttpRequest &)>;
    using RawHandler = std::function<StandinHttpResponse(const StandinHttpRequest &)>;

    explicit StandinApi(StandinContext &context);

    // An endpoint whose reply dictionary is encoded as the run asks.
    void addHandler(const QString &path, ReplyHandler handler, Access access = Access::Common);
    // One exact path answered as is (a page that sits among the pictures' prefix).
    void addRawHandler(const QString &path, RawHandler handler, Access access = Access::Common);
    // Everything under a path prefix, answered as is (files, images).
    void addPrefixHandler(
        const QString &prefix, RawHandler handler, Access access = Access::Common);

    StandinHttpResponse handle(const StandinHttpRequest &request);
    // The requests seen so far, oldest first (tests look at what was sent).
    const QList<StandinHttpRequest> &received() const { return m_received; }
    void clearReceived() { m_received.clear(); }

    static QVariantMap failure(int code, const QString &msg = {});
    // The address the seed's documents name the service by ("http://127.0.0.1:18080/"):
    // every reply names the run's own address (ownBase) in its place.
    static constexpr const char *kSeedBase = "http://127.0.0.1:18080/";
    void setOwnBase(std::function<QString()> ownBase) { m_ownBase = std::move(ownBase); }
    // A user's level and its badge number ({"level", "lev"}), where the run
    // keeps them; empty for a uid it does not know. Every user record a
    // reply carries (a map with "uid" and "level" or "lev") shows these, so
    // boards, spaces, lists and messages agree on each user.
    using Levels = std::function<QVariantMap(const QString &uid)>;
    void setLevels(Levels levels) { m_levels = std::move(levels); }
    // The key Control routes ask for: a new random one per run unless set.
    const QString &controlKey() const { return m_controlKey; }
    void setControlKey(const QString &key) { m_controlKey = key; }
    // The path's next `times` replies are this failure, whatever the handler
    // would say (a server refusing for a while).
    void refuseNext(const QString &path, int times, int code, const QString &msg);
    // Replies of a held path are worked out when asked (the state changes)
    // but kept back until released, in their order.
    void hold(const QString &path) { m_holding.insert(path); }
    // Sends what the path kept back and stops holding it.
    void release(const QString &path);
    int heldCount(const QString &path) const { return int(m_held.value(path).size()); }
    // Runs after each reply of code 1 a handler gave on the path (a request
    // that completes something elsewhere, such as a task).
    using Watcher = std::function<void(const StandinHttpRequest &)>;
    void watch(const QString &path, Watcher watcher) { m_watchers[path] << std::move(watcher); }
    // For the HTTP server: keeps a reply of a held path back.
    bool deferIfHeld(const StandinHttpRequest &request, std::function<void()> send);

private:
    struct Route {
        Access access;
        RawHandler handler;
    };
    std::optional<QVariantMap> refusal(const StandinHttpRequest &request, Access access) const;
    StandinHttpResponse reply(const QVariantMap &dictionary) const;
    // A reply as it leaves: every user record with its levels, every seeded
    // address naming the run's own.
    QVariant shown(const QVariant &value) const;
    std::optional<Route> seededRoute(const QString &path) const;

    StandinContext &m_context;
    QString m_controlKey;
    std::function<QString()> m_ownBase;
    Levels m_levels;
    QMap<QString, Route> m_exact;
    QList<QPair<QString, Route>> m_prefixes;
    QList<StandinHttpRequest> m_received;
    struct Refusal {
        int times = 0;
        QVariantMap reply;
    };
    QMap<QString, Refusal> m_refusals;
    QSet<QString> m_holding;
    QMap<QString, QList<std::function<void()>>> m_held;
    QMap<QString, QList<Watcher>> m_watchers;
};
