/*
 * Sets up a rain of one picture in a clear container over the target, and gives each drop an
 * opacity and a scale animation of equal length. The opacity pattern comes from a counter that all
 * factories share, so neighbouring drops flicker differently.
 */
#include "LQHeartRainFactory.h"

#include "KeyframeAnimation.h"
#include "Screen.h"

#include <array>

namespace
{
// Stays between 0 and 2, the valid indexes of the pattern table.
int g_nextOpacityPattern = 0;

const std::array<std::vector<qreal>, 3> &opacityPatterns()
{
    static const std::array<std::vector<qreal>, 3> patterns { {
        { 1, 0.2, 0.8, 1 },
        { 0.3, 1, 0.2, 1 },
        { 0.2, 1, 1, 0.2 },
    } };
    return patterns;
}

std::vector<ui::AnimationValue> heartValues(const std::vector<qreal> &numbers)
{
    return { numbers.begin(), numbers.end() };
}

LQRainFactory::Style heartStyle()
{
    return { .dropCount = LQHeartRainFactory::kRainNum,
        .sideMinPt = 20,
        .sideRangePt = 30,
        .rowStepExtraPt = 50 };
}
} // namespace

LQHeartRainFactory::LQHeartRainFactory(
    const QString &imageName, ui::View &target, LQRainRandom random)
    : LQRainFactory(heartStyle(), std::move(random))
    , m_rainImage(ui::Image::named(imageName))
{
    auto container = std::make_shared<ui::View>(target.bounds());
    container->setBackgroundColor(Qt::transparent);
    target.addSubview(container);
    makeImageView(container);
}

void LQHeartRainFactory::resetOpacityPatterns()
{
    g_nextOpacityPattern = 0;
}

const std::vector<qreal> &LQHeartRainFactory::opacityPattern(int index)
{
    // An index outside 0 to 2 makes at() throw std::out_of_range; a negative one turns into a huge
    // size_t and throws too.
    return opacityPatterns().at(size_t(index));
}

void LQHeartRainFactory::addExtras(
    std::vector<std::shared_ptr<ui::Animation>> &animations, qreal pathY)
{
    const qreal screenHeight = ui::Screen::main().bounds().height();
    // The time grows with the distance, which keeps the speed equal: on a screen 800 high, a pathY
    // of 400 gives 3 * 1200 / 800 = 4.5 s.
    const qreal durationSec = kFallSec * (screenHeight + pathY) / screenHeight;

    auto opacity = std::make_shared<ui::KeyframeAnimation>(QStringLiteral("opacity"));
    opacity->values = heartValues(opacityPatterns().at(size_t(g_nextOpacityPattern)));
    opacity->durationSec = durationSec;
    // Wraps after the last pattern, so the fourth drop starts again with the first.
    g_nextOpacityPattern = (g_nextOpacityPattern + 1) % int(opacityPatterns().size());

    auto scale = std::make_shared<ui::KeyframeAnimation>(QStringLiteral("transform.scale"));
    scale->values = heartValues({ 1, 1.08, 1.1, 1.15, 1.18 });
    scale->durationSec = durationSec;

    animations.push_back(opacity);
    animations.push_back(scale);
}
