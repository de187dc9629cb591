#pragma once

struct LQRouter;

// The personal space and what it opens outside its folder: a user's page
// pushed on the live screen's own stack inside a live room, else on the
// current tab's; the profile editor and the garage on the caller's stack.
class LQZoneRoutes
{
public:
    static void install(LQRouter &router);
};
