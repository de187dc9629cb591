/*
 * Prepares falling images together with their flights and plays them on demand. makeImageView
 * settles a drop's side, creates its view and then its animation group, so m_heartImages and
 * m_flowAnimates match by index and startRain can pair them. Start columns move back and forth
 * between m_pathXs and m_reusePathXs, with m_isReuse telling which list is being drained. The
 * random source is consumed in a fixed order, so adding or moving a draw changes the drops that
 * follow.
 */
#include "LQRainFactory.h"

#include "KeyframeAnimation.h"
#include "LayerAnimator.h"
#include "Screen.h"

#include <cmath>

namespace
{
constexpr qreal kFirstColumnPt = 20;
constexpr int kMaxColumns = 100;
constexpr quint32 kColumnGapRangePt = 10;
constexpr quint32 kJitterRangePt = 25;
constexpr quint32 kHeightRangeSteps = 30;
constexpr qreal kHeightStepPt = 3;
constexpr quint32 kSpeedSpreadPt = 100;
constexpr qreal kGroupTailSec = 1.0;
const QString kRainKey = QStringLiteral("rain");
} // namespace

LQRainFactory::LQRainFactory(Style style, LQRainRandom random)
    : m_style(style)
    , m_random(random ? std::move(random) : defaultEffectRandom())
{
}

LQRainFactory::~LQRainFactory()
{
    // A factory that goes leaves no animation behind on drops its target keeps.
    stopRain();
}

void LQRainFactory::makeImageView(ui::View::Ptr container)
{
    m_pastedView = std::move(container);
    m_countX = 0;
    for (int i = 0; i < m_style.dropCount; ++i) {
        const qreal side = m_style.sideMinPt + nextBelow(quint32(m_style.sideRangePt));
        // Has to be set before makeFlowPathAnimate, which uses it for the column spacing and the
        // row height.
        m_imageWidth = side;
        auto drop = std::make_shared<ui::ImageView>(QRectF(0, kRestTopPt, side, side));
        drop->setContentMode(ui::ContentMode::ScaleAspectFit);
        drop->setImage(dropImage());
        m_heartImages.push_back(drop);
        m_pastedView->addSubview(drop);
        m_flowAnimates.push_back(makeFlowPathAnimate());
    }
}

void LQRainFactory::makePathXs()
{
    // Spaces the columns by the side of the drop being built when this first runs. The sum starts
    // at 0, not at the first column: side 30 with gaps 4 and 7 gives 20, 34, 71.
    const qreal screenWidth = ui::Screen::main().bounds().width();
    m_pathXs = { kFirstColumnPt };
    qreal s = 0;
    for (int i = 0; i < kMaxColumns; ++i) {
        s += nextBelow(kColumnGapRangePt) + m_imageWidth;
        m_pathXs.push_back(s);
        // The first column beyond the right edge is still kept; the loop limit bounds the list on
        // very wide screens.
        if (s > screenWidth)
            break;
    }
    m_columnsMade = true;
}

// Picks a random entry to stand first and takes out the one that stood first.
qreal LQRainFactory::takeFrom(std::vector<qreal> &list, quint32 index)
{
    // Returns the front entry; the index picks its successor. From 20, 34, 71 with index 2 it
    // returns 20 and leaves 71, 34. The list must not be empty and the index must lie inside it.
    const qreal taken = list.front();
    std::swap(list.front(), list[index]);
    list.erase(list.begin() + index);
    return taken;
}

qreal LQRainFactory::takeColumn()
{
    // True while m_pathXs is being drained into m_reusePathXs. The flag flips when the source list
    // runs empty, so the next draw finds entries in the other one.
    if (m_isReuse) {
        const qreal x = std::trunc(takeFrom(m_pathXs, nextBelow(quint32(m_pathXs.size()))));
        m_reusePathXs.push_back(x);
        if (m_pathXs.empty())
            m_isReuse = false;
        return x;
    }
    if (m_pathXs.empty())
        m_countX += 1;
    const qreal x = std::trunc(takeFrom(m_reusePathXs, nextBelow(quint32(m_reusePathXs.size()))));
    m_pathXs.push_back(x);
    if (m_reusePathXs.empty())
        m_isReuse = true;
    return x;
}

std::shared_ptr<ui::AnimationGroup> LQRainFactory::makeFlowPathAnimate()
{
    // Waits until the first drop, because the columns depend on its side.
    if (!m_columnsMade)
        makePathXs();
    const qreal screenHeight = ui::Screen::main().bounds().height();
    // Shifts the drop 0 to 24 pt left of its column, so from column 20 it may start at -4, partly
    // outside.
    m_pathX = takeColumn() - nextBelow(kJitterRangePt);
    m_pathY = (m_imageWidth + m_style.rowStepExtraPt) * m_countX;
    if (m_style.randomHeight)
        m_pathY += nextBelow(kHeightRangeSteps) * kHeightStepPt;

    const qreal fallSec = fallFactorSec();
    QPainterPath path(QPointF(m_pathX, -m_pathY));
    path.lineTo(m_pathX, screenHeight + kFallBelowPt);
    auto position = std::make_shared<ui::KeyframeAnimation>(QStringLiteral("position"));
    position->path = path;
    position->timingFunction = ui::TimingFunction::named(ui::TimingFunction::Name::EaseIn);
    position->fillMode = ui::Animation::FillMode::Forwards;
    position->removedOnCompletion = false;
    // Higher starts take longer and the random divisor varies the speed: a factor of 5 s, height
    // 800, start 80 above and a draw of 50 give 5 * 880 / 850, about 5.18 s.
    position->durationSec
        = fallSec * (screenHeight + m_pathY) / (screenHeight + nextBelow(kSpeedSpreadPt));

    auto group = std::make_shared<ui::AnimationGroup>();
    group->animations.push_back(position);
    addExtras(group->animations, m_pathY);
    // Draws a new random number, so the group does not simply last one second longer than the
    // fall.
    group->durationSec
        = fallSec * (screenHeight + m_pathY) / (screenHeight + nextBelow(kSpeedSpreadPt))
        + kGroupTailSec;
    return group;
}

void LQRainFactory::startRain()
{
    auto &animator = ui::LayerAnimator::shared();
    // A restart replaces each drop's flight (the same key), so it replays from the top.
    for (size_t i = 0; i < m_heartImages.size(); ++i)
        animator.add(*m_heartImages[i], m_flowAnimates[i], kRainKey);
}

void LQRainFactory::stopRain()
{
    auto &animator = ui::LayerAnimator::shared();
    // Clears every animation on the drop, not just the one stored under the rain key.
    for (const auto &drop : m_heartImages)
        animator.removeAll(*drop);
}

bool LQRainFactory::isRaining() const
{
    const auto &animator = ui::LayerAnimator::shared();
    // One drop with an animation is enough; a factory without drops reports false.
    for (const auto &drop : m_heartImages) {
        if (animator.hasAnimations(*drop))
            return true;
    }
    return false;
}
