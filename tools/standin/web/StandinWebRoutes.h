#pragma once

class StandinApi;
struct StandinContext;

// The service's own web pages ("web/<name>.html" from data/web) and one
// moved address ("web/moved.html" answers 302 to the about page), open to
// anyone like the pictures under "comm/".
class StandinWebRoutes
{
public:
    static void install(StandinApi &api, StandinContext &context);
};
