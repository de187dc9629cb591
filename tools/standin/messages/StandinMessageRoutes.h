#pragma once

class StandinApi;
struct StandinContext;
class StandinLiveRooms;

// The message centre's endpoints: "gift/giftrecord.html" pages the caller's
// received gifts (those of the run, newest first, then
// data/messages/giftrecord.json, by uid) by "page" (from 1)
// and "pageSize"; a page past the end is empty. "data/push.html" (the push
// statistics) is a seeded reply; tests read what was sent.
class StandinMessageRoutes
{
public:
    static void install(
        StandinApi &api, const StandinContext &context, const StandinLiveRooms &rooms);
};
