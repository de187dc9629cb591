/*
 * Answers who the user is from the installed provider, or from the shared store, device info and
 * user defaults when there is none. Nothing is cached here: each call asks its source again.
 */
#include "LQSocketSession.h"

#include "DeviceInfo.h"
#include "LQCacheDataShare.h"
#include "LQUserVerifyModel.h"
#include "UserDefaults.h"

namespace
{

LQSocketSession::Provider &installed()
{
    // Built on first use, so setProvider does not depend on static initialisation order. An empty
    // function tests false, which selects the shared store.
    static LQSocketSession::Provider provider;
    return provider;
}

LQSocketCredentials fromSharedStore()
{
    LQSocketCredentials credentials;
    // Without verify info the uid and token stay null, while the device fields are still filled.
    if (const auto verify = LQCacheDataShare::shareStore()->userVerifyInfo()) {
        credentials.uid = verify->uid;
        credentials.token = verify->token;
    }
    credentials.deviceId = platform::DeviceInfo::advertisingId();
    credentials.deviceToken
        = platform::UserDefaults::standard().value(QStringLiteral("DeviceTokenString")).toString();
    return credentials;
}

} // namespace

LQSocketCredentials LQSocketSession::current()
{
    return installed() ? installed()() : fromSharedStore();
}

QString LQSocketSession::uid()
{
    if (installed())
        return installed()().uid;
    const auto verify = LQCacheDataShare::shareStore()->userVerifyInfo();
    return verify ? verify->uid : QString();
}

void LQSocketSession::setProvider(Provider provider)
{
    installed() = std::move(provider);
}
