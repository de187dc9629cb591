#pragma once

struct LQRouter;

// The screens that find and invite people, pushed on the current tab, and
// the hot list the online search's empty result leads to; the friend
// applications and the remark editor; the friends page and the recommended
// anchors' grid that other tabs show inside their screens.
class LQFindFriendsRoutes
{
public:
    static void install(LQRouter &router);
    static void installSharedViews();
};
