// Picture bytes from outside as every road decodes them: the header is read
// first, a canvas past the budget is refused, and nothing decodes larger
// than it is shown.
#include "FuzzSupport.h"
#include "ImageBounds.h"
#include "ImageDecoder.h"

#include <cstdlib>

namespace
{

constexpr QSize kShown(120, 120);
constexpr ui::ImageDecoder::FrameBudget kBudget { .frames = 16, .pixels = 120 * 120 * 16 };

bool fits(const QImage &image)
{
    return image.width() <= kShown.width() && image.height() <= kShown.height();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lqfuzz::ensureApplication();
    const QByteArray bytes = lqfuzz::bytes(data, size);
    if (!fits(ui::ImageBounds::read(bytes, kShown)))
        std::abort();
    if (!fits(ui::ImageDecoder::decode(bytes, kShown).bitmap()))
        std::abort();
    const ui::ImageDecoder::Frames frames = ui::ImageDecoder::decodeFrames(bytes, kBudget, kShown);
    if (frames.images.size() > kBudget.frames)
        std::abort();
    for (const ui::Image &frame : frames.images)
        if (!fits(frame.bitmap()))
            std::abort();
    return 0;
}
