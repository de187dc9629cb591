#pragma once

#include "RunLoop.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class StandinApi;
struct StandinContext;
class StandinRoomSocketServer;
struct StandinHttpRequest;

// The weekly family board and the family details of data/family/.
// "family/familyrank.html" answers this week's or last week's board by its
// "week" text and an empty "ranklist" for any other week;
// "family/familydetail.html" answers a family by "fid" for "week" "0" (this
// week) or "1" (last week), or status 2 for a week the family has no board.
class StandinFamilies
{
public:
    static constexpr qint64 kDayMs = 86'400'000LL;

    // Every minute the recommended anchors go off for ten seconds.
    static constexpr qint64 kDemoPushEveryMs = 10000;
    static constexpr int kDemoPushCycle = 6;

    explicit StandinFamilies(const StandinContext &context);
    void install(StandinApi &api);
    // The demo: every family room of rooms/live.json hears, on a timer, that
    // its recommended anchor went off and came back (11005 {"live"}).
    void pushRecommendations(StandinRoomSocketServer &roomSocket);

    // The week text of a moment: ISO week-numbering year and week ("2026-02"),
    // in the local time zone. This week is that of one day before now, last
    // week that of eight days before now.
    static QString weekText(qint64 epochMs);
    static QString thisWeek(qint64 nowMs) { return weekText(nowMs - kDayMs); }
    static QString lastWeek(qint64 nowMs) { return weekText(nowMs - 8 * kDayMs); }
    // A family's host or member as its details show them; none for anyone else.
    std::optional<QVariantMap> person(const QString &uid) const;

private:
    QVariantMap board(const StandinHttpRequest &request) const;
    QVariantMap detail(const StandinHttpRequest &request) const;

    QVariantMap m_boards; // "thisWeek", "lastWeek"
    QVariantMap m_families; // fid -> family
    QStringList m_familyRooms; // the rooms of rooms/live.json with a family
    int m_demoTicks = 0;
    platform::TimerHandle m_demoPushes;
};
