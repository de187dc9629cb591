/*
 * Sets up a rain of randomly chosen pictures in a container that takes no touches, and times its
 * end separately from the drops. Starting the rain arms the timer and then hands over to the base
 * class.
 */
#include "LQFlowerRainFactory.h"

#include <cmath>

namespace
{
LQRainFactory::Style flowerStyle()
{
    return { .dropCount = LQFlowerRainFactory::kRainNum,
        .sideMinPt = 20,
        .sideRangePt = 10,
        .rowStepExtraPt = 40,
        .randomHeight = true };
}
} // namespace

LQFlowerRainFactory::LQFlowerRainFactory(
    const QStringList &images, ui::View &target, LQRainRandom random)
    : LQRainFactory(flowerStyle(), std::move(random))
    , m_images(images)
{
    const QRectF frame = target.frame();
    auto container = std::make_shared<ui::View>(
        QRectF(0, 0, frame.width(), frame.height() - kContainerShortPt));
    container->setUserInteractionEnabled(false);
    target.addSubview(container);
    makeImageView(container);
}

ui::Image LQFlowerRainFactory::dropImage()
{
    // Without names a drop shows nothing (and draws no index at all).
    if (m_images.isEmpty())
        return {};
    return ui::Image::named(m_images.at(int(nextBelow(quint32(m_images.size())))));
}

qreal LQFlowerRainFactory::fallFactorSec() const
{
    // Whole seconds only: a duration of 3.7 gives a factor of 3, while the stop timer waits the
    // full 3700 ms.
    return std::trunc(m_rainDurationSec);
}

void LQFlowerRainFactory::startRain()
{
    m_stopTimer = platform::RunLoop::main().after(
        qint64(std::llround(m_rainDurationSec * 1000)), [this] { stopBlockRun(); });
    LQRainFactory::startRain();
}

void LQFlowerRainFactory::stopBlockRun()
{
    // The handle is cleared before the block runs, so a block that starts the rain again keeps its
    // new timer.
    m_stopTimer = {};
    if (m_didEndRainBlock)
        m_didEndRainBlock();
}
