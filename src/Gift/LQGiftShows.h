#pragma once

// Registers the full-screen shows with the animation factory (types 1 to 6),
// so that the centre plays level gifts instead of falling back to banners.
class LQGiftShows
{
public:
    static void registerShows();
};
