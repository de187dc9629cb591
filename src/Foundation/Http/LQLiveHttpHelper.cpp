#include "LQLiveHttpHelper.h"

#include "LQDeviceHelper.h"
#include "LQHttpHelper.h"
#include "LQRequestCallbacks.h"
#include "LQServerUrls.h"

namespace {
LQHttpHelper::Success replyOnly(LQLiveHttpHelper::Success success)
{
    return [success = std::move(success)](const QVariantMap &reply, int) {
        if (success)
            success(reply);
    };
}
} // namespace

void LQLiveHttpHelper::playStateStaticsWithLiveStreamSucc(bool succ, qint64 liveLoadingTime, Success success,
                                                          Failure failure)
{
    LQHttpHelper::postRequestBinaryWithUrl(LQServerUrls::api(QStringLiteral("stat/watchstate.html")),
                                           {{"succ", succ ? 1 : 0},
                                            {"time", liveLoadingTime},
                                            {"wifi", LQDeviceHelper::currentWifiSSID()},
                                            {"network", LQDeviceHelper::currentNetwork()}},
                                           replyOnly(std::move(success)),
                                           LQRequestCallbacks::forward(std::move(failure)));
}

void LQLiveHttpHelper::pushStateStaticsWithData(const QByteArray &data, Success success, Failure failure)
{
    LQHttpHelper::uploadTextFileWithUrl(LQServerUrls::api(QStringLiteral("stat/pushlive.html")), {},
                                        {{QStringLiteral("live"), data}}, replyOnly(std::move(success)),
                                        LQRequestCallbacks::forward(std::move(failure)));
}
