#pragma once

#include <QByteArray>

#include <functional>

// The live room's requests. So far: the watch statistics and the streamer's
// log upload; callbacks on the main thread, either may be empty.
class LQLiveHttpHelper {
public:
    using Success = std::function<void(const QVariantMap &reply)>;
    using Failure = std::function<void(const QString &msg, int code)>;

    // "stat/watchstate.html": "succ", "time" (ms), "wifi", "network".
    static void playStateStaticsWithLiveStreamSucc(bool succ, qint64 liveLoadingTime, Success success,
                                                   Failure failure);
    // "stat/pushlive.html": the log as a text file in the form field "live".
    static void pushStateStaticsWithData(const QByteArray &data, Success success, Failure failure);
};
