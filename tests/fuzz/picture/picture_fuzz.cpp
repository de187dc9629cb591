// Picture bytes from outside as every road decodes them: the structure and
// the header are read first, bytes asking for unbounded work or a canvas
// past the budget are refused, and nothing decodes larger than it is shown.
// Each road is held to a budget of CPU time (its decoding's own and a
// margin) and of memory (twice the largest canvas and a margin).
#include "FuzzSupport.h"
#include "FuzzUnitBudget.h"
#include "ImageBounds.h"
#include "ImageDecoder.h"

#include <cstdlib>

namespace
{

constexpr QSize kShown(120, 120);
constexpr ui::ImageDecoder::FrameBudget kBudget { .frames = 16, .pixels = 120 * 120 * 16 };
constexpr std::chrono::milliseconds kRoadTime(3000 + 2000);
constexpr qint64 kRoadBytes = 2 * ui::ImageBounds::kCanvasPixelBudget * 4 + (32 << 20);

bool fits(const QImage &image)
{
    return image.width() <= kShown.width() && image.height() <= kShown.height();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lqfuzz::ensureApplication();
    const QByteArray bytes = lqfuzz::bytes(data, size);
    {
        const lqfuzz::UnitBudget budget("ImageBounds::read", kRoadTime, kRoadBytes);
        if (!fits(ui::ImageBounds::read(bytes, kShown)))
            std::abort();
    }
    {
        const lqfuzz::UnitBudget budget("ImageDecoder::decode", kRoadTime, kRoadBytes);
        if (!fits(ui::ImageDecoder::decode(bytes, kShown).bitmap()))
            std::abort();
    }
    const lqfuzz::UnitBudget budget("ImageDecoder::decodeFrames", kRoadTime, kRoadBytes);
    const ui::ImageDecoder::Frames frames = ui::ImageDecoder::decodeFrames(bytes, kBudget, kShown);
    if (frames.images.size() > kBudget.frames)
        std::abort();
    for (const ui::Image &frame : frames.images)
        if (!fits(frame.bitmap()))
            std::abort();
    return 0;
}
