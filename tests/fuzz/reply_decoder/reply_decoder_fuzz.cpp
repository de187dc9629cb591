// Reply bodies as the service (or anything in between) may send them.
#include "FuzzSupport.h"
#include "LQHttpReplyDecoder.h"
#include "Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lqfuzz::ensureApplication();
    platform::Log::setSink([](const QString &) {});
    LQHttpReplyDecoder::parse(lqfuzz::bytes(data, size));
    return 0;
}
