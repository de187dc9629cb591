#include "StandinApi.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <functional>

namespace
{

// A request to a route that is neither open nor control must carry all of these, not empty. Their
// order decides which one the error names when several are missing.
const QStringList &commonKeys()
{
    static const QStringList keys { "os", "cid", "driverid", "appversion", "cert", "idfa", "idfv",
        "model", "device" };
    return keys;
}

// A reply's value with each map and text in it passed through change, the
// innermost first.
QVariant rewritten(const QVariant &value, const std::function<QVariant(QVariant)> &change)
{
    // Works on copies and goes depth first, so change sees a map whose values are already done,
    // and whatever it adds to that map is not visited again. A list's items are rewritten but the
    // list itself is not passed to change. Other types, such as numbers, come back as they are.
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = rewritten(it.value(), change);
        return change(map);
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        for (QVariant &item : list)
            item = rewritten(item, change);
        return list;
    }
    return value.typeId() == QMetaType::QString ? change(value) : value;
}

// A seeded reply may ask for a signed-in caller; the flag is not sent.
const QString kLoginFlag = QStringLiteral("_login");

} // namespace

StandinApi::StandinApi(StandinContext &context)
    : m_context(context)
{
    // Four 32-bit words from the system's random source make 16 bytes, so the key is 32 hex digits
    // and differs for each object.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    m_controlKey = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

QVariantMap StandinApi::failure(int code, const QString &msg)
{
    return { { "code", code }, { "msg", msg } };
}

void StandinApi::release(const QString &path)
{
    // The mark goes first, so a request that arrives while the held replies go out is not held
    // again. take() empties the stored list before any callback runs, and the replies leave in the
    // order they came. A path with nothing held does nothing.
    m_holding.remove(path);
    const QList<std::function<void()>> held = m_held.take(path);
    for (const auto &send : held)
        send();
}

// False means the callback was not kept and the caller must send the reply itself; true means it
// waits here until release() is called for that path.
bool StandinApi::deferIfHeld(const StandinHttpRequest &request, std::function<void()> send)
{
    if (!m_holding.contains(request.path))
        return false;
    m_held[request.path] << std::move(send);
    return true;
}

void StandinApi::refuseNext(const QString &path, int times, int code, const QString &msg)
{
    // A second call for the same path replaces the first instead of adding to it, and a count of
    // zero or less refuses nothing.
    m_refusals.insert(path, { times, failure(code, msg) });
}

void StandinApi::addHandler(const QString &path, ReplyHandler handler, Access access)
{
    m_exact.insert(
        path, { access, [this, handler = std::move(handler)](const StandinHttpRequest &request) {
                   const QVariantMap answer = handler(request);
                   // Watchers run only after a handler answers with code 1, so they see the state
                   // it left behind. A missing code reads as 0 and wakes none of them. They are
                   // called before the reply is encoded.
                   if (answer.value("code").toInt() == 1) {
                       for (const Watcher &watcher : m_watchers.value(request.path))
                           watcher(request);
                   }
                   return reply(answer);
               } });
}

// The handler's response goes out as it is: no encoding, no rewriting in shown() and no watchers.
void StandinApi::addRawHandler(const QString &path, RawHandler handler, Access access)
{
    m_exact.insert(path, { access, std::move(handler) });
}

void StandinApi::addPrefixHandler(const QString &prefix, RawHandler handler, Access access)
{
    // Order matters here: when two prefixes fit a path, the one added first wins, so a longer
    // prefix has to be added before a shorter one that it begins with.
    m_prefixes.append({ prefix, { access, std::move(handler) } });
}

QVariant StandinApi::shown(const QVariant &value) const
{
    const QString own = m_ownBase ? m_ownBase() : QString();
    const QString seedBase = QString::fromLatin1(kSeedBase);
    // Texts are left alone when the service does not know its own address or when that address is
    // already the one the seeds use.
    const bool rebase = !own.isEmpty() && own != seedBase;
    return rewritten(value, [&](QVariant v) -> QVariant {
        if (v.typeId() == QMetaType::QString) {
            const QString text = v.toString();
            return rebase && text.contains(seedBase) ? QString(text).replace(seedBase, own) : v;
        }
        QVariantMap map = v.toMap();
        const QString uid = map.value("uid").toString();
        // Only a map with a uid and a "level" or "lev" key gets current levels; a map with a uid
        // alone stays as it is.
        if (!m_levels || uid.isEmpty() || (!map.contains("level") && !map.contains("lev")))
            return v;
        const QVariantMap levels = m_levels(uid);
        // Current values replace the seeded ones. With uid 7 and a seeded level of 1, a lookup
        // that returns level 5 sends 5, and further keys from the lookup are added even if the
        // seed had none.
        for (auto it = levels.begin(); it != levels.end(); ++it)
            map.insert(it.key(), it.value());
        return map;
    });
}

StandinHttpResponse StandinApi::reply(const QVariantMap &dictionary) const
{
    StandinHttpResponse response;
    response.contentType = "text/html; charset=utf-8";
    response.body = m_context.encoder.encode(shown(dictionary).toMap());
    return response;
}

std::optional<StandinApi::Route> StandinApi::seededRoute(const QString &path) const
{
    static const QRegularExpression safePath(
        QStringLiteral("^[A-Za-z0-9_-]+(/[A-Za-z0-9_-][A-Za-z0-9._-]*)*$"));
    // The path becomes part of the seed's name, so its form is limited: no empty segment and none
    // that starts with a dot. The pattern alone would accept "a/b..c", which the second test turns
    // away.
    if (!safePath.match(path).hasMatch() || path.contains(QLatin1String("..")))
        return std::nullopt;
    QVariantMap seeded = m_context.seed(QStringLiteral("api/") + path + QStringLiteral(".json"));
    if (seeded.isEmpty())
        return std::nullopt;
    // take() reads the flag and removes it in one step, so it cannot reach the client. Without the
    // flag the route needs only the common checks.
    const Access access = seeded.take(kLoginFlag).toBool() ? Access::SignedIn : Access::Common;
    // The seed is captured by value because the route outlives this call; levels and addresses are
    // still filled in when the reply is made.
    return Route { access, [this, seeded](const StandinHttpRequest &) { return reply(seeded); } };
}

// An empty result lets the request through. The checks run in a fixed order, and the first to fail
// decides the code: -3 for a missing parameter, -19 for the certificate, -15 for the session.
std::optional<QVariantMap> StandinApi::refusal(
    const StandinHttpRequest &request, Access access) const
{
    if (access == Access::Open)
        return std::nullopt;
    const QVariantMap &p = request.params;
    for (const QString &key : commonKeys()) {
        if (p.value(key).toString().isEmpty())
            return failure(-3, QStringLiteral("缺少参数 %1").arg(key));
    }
    const QString cert = m_context.certificate(p.value("cid").toString(),
        p.value("driverid").toString(), p.value("appversion").toString());
    if (p.value("cert").toString() != cert)
        return failure(-19);
    if (access == Access::SignedOut)
        return std::nullopt;
    const QString uid = p.value("uid").toString();
    const QString token = p.value("token").toString();
    // Sending either a uid or a token counts as claiming a session, which must then be valid even
    // on a common route. A caller that sends neither passes there but is refused where sign-in is
    // required.
    const bool claimsSession = !uid.isEmpty() || !token.isEmpty();
    if ((claimsSession || access == Access::SignedIn) && !m_context.isSignedIn(uid, token))
        return failure(-15);
    return std::nullopt;
}

StandinHttpResponse StandinApi::handle(const StandinHttpRequest &request)
{
    // Recorded before anything is decided, so requests that end in 404 or a refusal are in the
    // list too.
    m_received.append(request);
    std::optional<Route> route;
    if (const auto it = m_exact.constFind(request.path); it != m_exact.constEnd())
        route = *it;
    for (const auto &[prefix, candidate] : m_prefixes) {
        // Testing for an empty route keeps an exact match ahead of the prefixes and an earlier
        // prefix ahead of a later one.
        if (!route && request.path.startsWith(prefix))
            route = candidate;
    }
    if (!route)
        route = seededRoute(request.path);
    if (!route)
        return StandinHttpResponse::error(404);
    // Control routes are settled here and return, so they need neither the common parameters nor a
    // session, and planned refusals do not touch them.
    if (route->access == Access::Control) {
        if (request.method != QLatin1String("POST")) {
            StandinHttpResponse refused = StandinHttpResponse::error(405);
            refused.headers.append(qMakePair(QByteArray("Allow"), QByteArray("POST")));
            return refused;
        }
        const QString key = request.params.value("controlkey").toString();
        // A missing parameter reads as an empty text; the first test keeps it from matching should
        // the key itself be empty.
        if (m_controlKey.isEmpty() || key != m_controlKey)
            return StandinHttpResponse::error(403);
        return route->handler(request);
    }
    if (const auto refused = refusal(request, route->access))
        return reply(*refused);
    // Comes after the access checks, so a request turned away there does not use up a refusal.
    // With times at 2, two requests get the planned reply and the third reaches the handler. A
    // refused request never runs the handler, so no watcher runs either.
    if (auto it = m_refusals.find(request.path); it != m_refusals.end() && it->times > 0) {
        --it->times;
        return reply(it->reply);
    }
    return route->handler(request);
}
