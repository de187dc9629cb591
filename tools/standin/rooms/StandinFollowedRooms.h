#pragma once

#include <QVariantList>
#include <QVariantMap>

class StandinApi;

// "room/my.html": the rooms the signed-in user follows, from
// data/rooms/followed.json ({"rooms": [...]}), or with "fid" those of that
// user ("byUser"; none for a user not listed), handed out a page at a time. A test can make the
// service misbehave the way a faulty server might (always answering page 1).
class StandinFollowedRooms
{
public:
    explicit StandinFollowedRooms(const QVariantMap &seed)
        : m_rooms(seed.value("rooms").toList())
        , m_byUser(seed.value("byUser").toMap())
    {
    }

    void install(StandinApi &api);
    void setRooms(const QVariantList &rooms) { m_rooms = rooms; }
    void setRepeatsFirstPage(bool repeats) { m_repeatsFirstPage = repeats; }

private:
    QVariantList m_rooms;
    QVariantMap m_byUser;
    bool m_repeatsFirstPage = false;
};
