// The message socket's frame cutter: bytes from the network arrive in pieces
// of any size and are cut into frames the way the socket channel does.
#include "FuzzSupport.h"
#include "LQSocketMessageQueue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lqfuzz::ensureApplication();
    if (size == 0)
        return 0;
    // The first byte picks the piece size, the rest is the stream.
    const size_t piece = 1 + data[0] % 97;
    LQSocketMessageQueue queue;
    for (size_t at = 1; at < size; at += piece) {
        queue.addAcceptMessageWithData(lqfuzz::bytes(data + at, std::min(piece, size - at)));
        while (!queue.isAcceptStreamBroken() && queue.isHaveAcceptMessage()) {
            if (const LQSocketMessagePtr frame = queue.readAcceptMessage())
                frame->getDictionary();
        }
        if (queue.isAcceptStreamBroken())
            queue.clearAcceptMessages();
    }
    return 0;
}
