#pragma once

class StandinApi;
struct StandinContext;

// Uploads ("upload/img.html", "upload/voice.html"), downloads with ranges
// ("msg/img/down", "msg/voice/down/") and generated pictures ("comm/<key>").
class StandinFileRoutes
{
public:
    static void install(StandinApi &api, StandinContext &context);
};
