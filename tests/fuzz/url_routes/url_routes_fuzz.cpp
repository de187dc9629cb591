// Addresses another app opens the client with.
#include "FuzzSupport.h"
#include "LQOpenURLRoute.h"
#include "Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lqfuzz::ensureApplication();
    platform::Log::setSink([](const QString &) {});
    LQOpenURLRoute::routeFor(QUrl(QString::fromUtf8(lqfuzz::bytes(data, size))));
    return 0;
}
