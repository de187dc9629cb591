#pragma once

class StandinApi;
class StandinFriendBook;

// The friend endpoints ("friend/...", "sync/friend.html", "sync/userinfo.html",
// "user/search.html") over a friend book, for signed-in callers.
class StandinFriendRoutes
{
public:
    static void install(StandinApi &api, StandinFriendBook &book);
};
