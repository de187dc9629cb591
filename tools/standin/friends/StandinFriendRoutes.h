#pragma once

class StandinAccountSecurity;
class StandinApi;
class StandinFriendBook;

// The friend endpoints ("friend/...", "sync/friend.html", "sync/userinfo.html",
// "user/search.html") over a friend book, for signed-in callers. With the demo
// hooks, "standin/friendapply.html" sends a request from one user to another
// (uid to fid) as the first user's own request would, for the tour. A
// request to someone who blocked the asker is refused with the code the
// message socket's receipt gives for the same refusal, and goes nowhere.
class StandinFriendRoutes
{
public:
    static void install(StandinApi &api, StandinFriendBook &book,
        const StandinAccountSecurity &security, bool demoHooks = false);
};
