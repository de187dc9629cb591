#pragma once

class StandinApi;
struct StandinContext;

// "/lq/apiswitch.json" of the download server: which API server the client
// is told to use ("api" 1: the internal test server; anything else: the test
// API server). Tests choose the answer, or make the next request fail.
class StandinApiSwitch
{
public:
    explicit StandinApiSwitch(StandinContext &context)
        : m_context(context)
    {
    }
    void install(StandinApi &api);

    void setApi(int api) { m_api = api; }
    // The next request gets a server error instead of the file (once).
    void failNext() { m_failNext = true; }

private:
    StandinContext &m_context;
    int m_api = 1;
    bool m_failNext = false;
};
