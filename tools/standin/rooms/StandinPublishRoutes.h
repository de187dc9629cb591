#pragma once

class StandinApi;
class StandinStreams;

// nginx's publish callbacks ("rtmp/publish", "rtmp/publish_done", form posts
// naming the stream, with the publish address's query appended). A publish
// with the right, unexpired key is answered 200, any other 403, on which nginx
// drops the publisher. Both calls are recorded in the streams.
class StandinPublishRoutes
{
public:
    static void install(StandinApi &api, StandinStreams &streams);
};
