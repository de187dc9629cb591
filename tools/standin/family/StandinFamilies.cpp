/*
 * Answers family boards and details from seed data and, in the demo, sends timed anchor changes to
 * the family rooms. The constructor reads all seeds once, and the request handlers work on copies
 * of them. Boards are stored as "thisWeek" and "lastWeek" and matched to real week texts at each
 * request, so the seed does not age.
 */
#include "StandinFamilies.h"

#include "RunLoop.h"
#include "StandinApi.h"
#include "StandinContext.h"
#include "StandinRoomSocketServer.h"

#include <QDateTime>

StandinFamilies::StandinFamilies(const StandinContext &context)
    : m_boards(context.seed(QStringLiteral("family/familyrank.json")))
    , m_families(context.seed(QStringLiteral("family/familydetail.json")).value("families").toMap())
{
    for (const QVariant &room :
        context.seed(QStringLiteral("rooms/live.json")).value("rooms").toList()) {
        if (!room.toMap().value("family").toString().isEmpty())
            m_familyRooms << room.toMap().value("roomId").toString();
    }
}

void StandinFamilies::pushRecommendations(StandinRoomSocketServer &roomSocket)
{
    // The handle is a member so that the timer lasts as long as this object; the socket is
    // captured by reference and must live as long as the timer.
    m_demoPushes = platform::RunLoop::main().every(kDemoPushEveryMs, [this, &roomSocket] {
        // The remainders run 1, 2, 3, 4, 5, 0. At 5, after 50 seconds, the anchors go off; at 0,
        // after 60, they are back.
        const int tick = ++m_demoTicks % kDemoPushCycle;
        if (tick != 0 && tick != kDemoPushCycle - 1)
            return;
        for (const QString &roomId : m_familyRooms)
            roomSocket.sendToRoom(
                roomId, 11005, QVariantMap { { "live", tick == 0 } }, roomId.toInt());
    });
}

void StandinFamilies::install(StandinApi &api)
{
    api.addHandler(
        QStringLiteral("family/familyrank.html"),
        [this](const StandinHttpRequest &r) { return board(r); }, StandinApi::Access::SignedIn);
    api.addHandler(
        QStringLiteral("family/familydetail.html"),
        [this](const StandinHttpRequest &r) { return detail(r); }, StandinApi::Access::SignedIn);
}

QString StandinFamilies::weekText(qint64 epochMs)
{
    int year = 0;
    // The year comes from the week and not from the date: 1 January 2027 lies in week 53 of 2026
    // and gives "2026-53". The week is padded to two digits, as clients' texts are compared
    // literally.
    const int week = QDateTime::fromMSecsSinceEpoch(epochMs).date().weekNumber(&year);
    return QStringLiteral("%1-%2").arg(year).arg(week, 2, 10, QChar('0'));
}

QVariantMap StandinFamilies::board(const StandinHttpRequest &request) const
{
    const QString week = request.params.value("week").toString();
    const qint64 now = platform::RunLoop::main().epochMs();
    // This stays the answer when the week matches neither board.
    QVariantMap reply { { "ranklist", QVariantList() } };
    if (week == thisWeek(now))
        reply = m_boards.value("thisWeek").toMap();
    else if (week == lastWeek(now))
        reply = m_boards.value("lastWeek").toMap();
    reply.insert("code", 1);
    reply.insert("msg", QString());
    return reply;
}

// Searches the host of each family before its members and returns the first match.
std::optional<QVariantMap> StandinFamilies::person(const QString &uid) const
{
    for (const QVariant &family : m_families) {
        const QVariantMap details = family.toMap();
        const QVariantList people
            = QVariantList { details.value("boss") } + details.value("members").toList();
        // A family without a host puts an entry with an empty uid in the list, which an empty uid
        // would otherwise match.
        for (const QVariant &person : people)
            if (!uid.isEmpty() && person.toMap().value("uid").toString() == uid)
                return person.toMap();
    }
    return std::nullopt;
}

QVariantMap StandinFamilies::detail(const StandinHttpRequest &request) const
{
    QVariantMap family = m_families.value(request.params.value("fid").toString()).toMap();
    if (family.isEmpty())
        return StandinApi::failure(-1, QStringLiteral("家族不存在"));
    // Any value but "1", a missing one included, means this week.
    const QString week = request.params.value("week").toString() == QLatin1String("1")
        ? QStringLiteral("lastWeek")
        : QStringLiteral("thisWeek");
    // A family without a board that week: status 2, the family and its host
    // without members.
    const QVariantList weeks = family.take("weeks").toList();
    // take() has removed the "weeks" list from the reply; it serves only to choose between status
    // 1 with members and status 2 without.
    if (!weeks.contains(week))
        family.remove("members");
    family.insert("status", weeks.contains(week) ? 1 : 2);
    family.insert("code", 1);
    family.insert("msg", QString());
    return family;
}
