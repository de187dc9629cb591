#pragma once

struct LQRouter;

// The screens that find and invite people, pushed on the current tab, and
// the hot list the online search's empty result leads to.
class LQFindFriendsRoutes
{
public:
    static void install(LQRouter &router);
};
