// Feeds arbitrary bytes, in arbitrary pieces, to the receive buffer and checks
// that cutting stays bounded and every frame cut is exactly 46 + len bytes.
#include "LQSocketMessageParse.h"
#include "LQSocketMessageQueue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece = 1 + data[0] % 64;
    LQSocketMessageQueue queue;
    for (size_t at = 1; at < size; at += piece) {
        const qsizetype length = std::min<qsizetype>(piece, qsizetype(size - at));
        queue.addAcceptMessageWithData(
            QByteArray(reinterpret_cast<const char *>(data + at), length));
        while (!queue.isAcceptStreamBroken() && queue.isHaveAcceptMessage()) {
            const qint64 before = queue.acceptBufferSize();
            const LQSocketMessagePtr frame = queue.readAcceptMessage();
            if (!frame
                || before - queue.acceptBufferSize()
                    != LQSocketMessageParse::kHeaderLength + frame->len)
                std::abort();
        }
        if (queue.isAcceptStreamBroken())
            return 0; // the connection would be reset here
        if (queue.acceptBufferSize() > LQSocketMessageParse::kMaxFrameLength)
            std::abort();
    }
    return 0;
}
