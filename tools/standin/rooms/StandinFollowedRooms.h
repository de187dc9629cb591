#pragma once

#include <QVariantList>
#include <QVariantMap>

class StandinApi;

// "room/my.html": the rooms every user follows, from data/rooms/followed.json
// ({"rooms": [...]}), handed out a page at a time. A test can make the service
// misbehave the way a faulty server might (always answering page 1).
class StandinFollowedRooms
{
public:
    explicit StandinFollowedRooms(const QVariantMap &seed)
        : m_rooms(seed.value("rooms").toList())
    {
    }

    void install(StandinApi &api);
    void setRooms(const QVariantList &rooms) { m_rooms = rooms; }
    void setRepeatsFirstPage(bool repeats) { m_repeatsFirstPage = repeats; }

private:
    QVariantList m_rooms;
    bool m_repeatsFirstPage = false;
};
