#pragma once

#include <QVariantMap>

class StandinApi;

// "room/likeme.html": the users who follow the signed-in user's room, from
// data/rooms/followers.json ({"users": [...]}), a page of the asked size at a
// time with the number of pages.
class StandinFollowers
{
public:
    static void install(StandinApi &api, const QVariantMap &seed);
};
