#pragma once

class StandinApi;
class StandinConfigLists;

// "setting/settingupdate.html" answers, per kind, whether the checksum the
// client sent differs from the service's; "setting/<kind>.html" hands out a
// kind's content with its checksum.
class StandinConfigRoutes
{
public:
    static void install(StandinApi &api, StandinConfigLists &lists);
};
