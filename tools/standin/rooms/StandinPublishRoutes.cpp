/*
 * Routes nginx's callbacks by the path after "rtmp/": the streams object judges a publish by its
 * name and key, and both known calls are recorded there, a refused publish included.
 */
#include "StandinPublishRoutes.h"

#include "StandinApi.h"
#include "StandinStreams.h"

// The handler keeps a reference to streams, so streams must outlive the handlers held by the api.
void StandinPublishRoutes::install(StandinApi &api, StandinStreams &streams)
{
    // nginx sends none of the client's common parameters: the route is open.
    api.addPrefixHandler(
        QStringLiteral("rtmp/"),
        [&streams](const StandinHttpRequest &request) {
            // sizeof counts the closing null, hence the minus one: five characters are cut and
            // "rtmp/publish" leaves "publish".
            const QString call = request.path.mid(qsizetype(sizeof("rtmp/")) - 1);
            const QString stream = request.params.value("name").toString();
            if (call == QLatin1String("publish")) {
                const bool accepted
                    = streams.checkPublish(stream, request.params.value("key").toString());
                streams.record({ call, stream, accepted });
                return accepted ? StandinHttpResponse {} : StandinHttpResponse::error(403);
            }
            if (call == QLatin1String("publish_done")) {
                streams.record({ call, stream, true });
                return StandinHttpResponse {};
            }
            // An unknown call leaves no record.
            return StandinHttpResponse::error(404);
        },
        StandinApi::Access::Open);
}
