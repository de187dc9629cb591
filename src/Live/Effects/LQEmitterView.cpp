/*
 * Launches cells along random curved paths and recycles them through pools kept by identifier. A
 * launch asks the delegate for a cell, then replays a stored flight or builds and stores a new
 * one. If the gate is open or the launch is forced, the cell flies at once; otherwise it waits in
 * a list and tries again on a timer. A second timer takes a flown cell off the view and puts it
 * back into its pool. The timers find their entries through list iterators, so an entry must stay
 * in its list until its own callback erases it.
 */
#include "LQEmitterView.h"

#include "KeyframeAnimation.h"
#include "LayerAnimator.h"

#include <QPainterPath>

#include <cmath>

namespace
{
constexpr qreal kRisePt = 20;
constexpr qreal kCurlPt = 10;
constexpr qreal kCurlControl = 0.05;
constexpr qreal kGrowPt = 10;
constexpr quint32 kSizeSpreadSteps = 110;
constexpr qreal kSizeSpreadOffset = 50;
constexpr qreal kSizeSpreadStep = 10;
const QString kFlightKey = QStringLiteral("emitterFlight");

qint64 toMs(qreal sec)
{
    return qint64(std::llround(sec * 1000));
}

std::vector<ui::AnimationValue> numbers(std::initializer_list<qreal> values)
{
    return { values.begin(), values.end() };
}
} // namespace

LQEmitterView::LQEmitterView(const QRectF &frame, LQEffectRandom random)
    : ui::View(frame)
    , launchPoint(frame.width() / 2, frame.height())
    , recieveLength(quint64(std::max<qreal>(0, frame.width())))
    , m_random(random ? std::move(random) : defaultEffectRandom())
{
    setBackgroundColor(Qt::transparent);
}

LQEmitterView::~LQEmitterView()
{
    for (const auto &pending : m_flying)
        ui::LayerAnimator::shared().removeAll(*pending.cell);
}

void LQEmitterView::regisetCellWithName(CellMaker maker, const QString &identifier)
{
    if (!maker || identifier.isEmpty() || m_reuseClassNameDict.contains(identifier))
        return;
    // Both tables get the identifier together, so a registered identifier has a pool even before
    // its first cell returns.
    m_reuseClassNameDict.insert(identifier, std::move(maker));
    m_reusePoolDict.insert(identifier, {});
}

std::shared_ptr<LQEmitterViewCell> LQEmitterView::cellForIdentifier(const QString &identifier)
{
    const auto maker = m_reuseClassNameDict.constFind(identifier);
    if (identifier.isEmpty() || maker == m_reuseClassNameDict.constEnd())
        return nullptr;
    auto &pool = m_reusePoolDict[identifier];
    std::shared_ptr<LQEmitterViewCell> cell;
    if (pool.empty()) {
        cell = (*maker)();
    } else {
        // The cell returned last is reused first; the maker runs only when the pool is empty.
        cell = pool.back();
        pool.pop_back();
    }
    if (cell)
        cell->reuseIdentifier = identifier;
    return cell;
}

void LQEmitterView::putCell(
    const std::shared_ptr<LQEmitterViewCell> &cell, const QString &identifier)
{
    const auto pool = m_reusePoolDict.find(identifier);
    if (cell && pool != m_reusePoolDict.end())
        pool->push_back(cell);
}

int LQEmitterView::idleCount(const QString &identifier) const
{
    return int(m_reusePoolDict.value(identifier).size());
}

void LQEmitterView::cleanEmitterView()
{
    // Only the cell lists are emptied. The identifiers stay, so putCell still accepts cells for
    // them.
    for (auto &pool : m_reusePoolDict)
        pool.clear();
}

// A multiple of 0.01 in [0, range); a range below 0.01 draws 0.
qreal LQEmitterView::draw(qreal range)
{
    // A range of 1.5 makes 150 steps, so the draw lies between 0 and 1.49.
    const qreal steps = std::trunc(range * 100);
    return steps > 0 ? effectDrawBelow(m_random, quint64(steps)) / 100.0 : 0;
}

LQEmitterView::Flight LQEmitterView::makeFlight(LQEmitterViewCell &cell)
{
    QPointF start = launchPoint;
    if (!launchPointRange.isNull()) {
        // The x draw has its own statement because C++ leaves the order of evaluating arguments
        // open. A repeatable source thus gives the same start point with any compiler.
        const qreal dx = spread(launchPointRange.x());
        start = QPointF(launchPoint.x() + dx, launchPoint.y() + spread(launchPointRange.y()));
    }
    // With both defaults at 1.0 a flight lasts between 0.50 and 1.49 s.
    const qreal d = durationRange > 0 ? duration + spread(durationRange) : duration;
    // A zero receive length lands every cell at x 0.
    const QPointF end(effectDrawBelow(m_random, recieveLength * 100) / 100.0, 0);
    // The size is drawn first and the sign second, in whole points: a range of 50 gives -49 to 49.
    // A zero range still uses up one draw for the sign.
    auto offset = [this] {
        const qreal o = std::trunc(draw(horizontalOffsetRange));
        return m_random() % 2 == 0 ? -o : o;
    };
    const qreal o1 = offset();
    const qreal o2 = offset();

    const qreal w = width();
    const qreal h = height();
    QPainterPath path(start);
    // The cell first rises 20 points in a slight bow, then swings through the view to its top
    // edge. With o1 at 40 the bow leans 2 points left, while the long curve's first control point
    // lies 40 points right of the centre.
    path.quadTo(QPointF(start.x() - kCurlControl * o1, start.y() - kCurlPt),
        QPointF(start.x(), start.y() - kRisePt));
    path.cubicTo(QPointF(w / 2 + o1, 0.5 * h), QPointF(w / 2 - 1.5 * o2, 0.3 * h), end);

    auto position = std::make_shared<ui::KeyframeAnimation>(QStringLiteral("position"));
    position->path = path;
    position->calculationMode = ui::KeyframeAnimation::CalculationMode::Paced;
    position->timingFunction = ui::TimingFunction(0.1, 0.2, 1.0, 0.8);
    position->durationSec = d;
    auto opacity = std::make_shared<ui::KeyframeAnimation>(QStringLiteral("opacity"));
    opacity->values = numbers({ 0.5, 1, 0.3, 0 });
    opacity->keyTimes = { 0, 0.1, 0.8, 1 };
    opacity->durationSec = d;
    opacity->removedOnCompletion = false;
    auto scale = std::make_shared<ui::KeyframeAnimation>(QStringLiteral("transform.scale"));
    scale->values = numbers({ 0.2, 0.9, 1 });
    scale->keyTimes = { 0, 0.15, 1 };
    scale->timingFunction = ui::TimingFunction::named(ui::TimingFunction::Name::EaseOut);
    // The growth has its own 4 s and ignores d. A 1 s flight is taken down after 1.35 s, long
    // before the growth would end.
    scale->durationSec = kScaleDurationSec;
    auto group = std::make_shared<ui::AnimationGroup>();
    group->durationSec = d;
    group->animations = { position, opacity, scale };

    cell.setAlpha(0);
    // The draw of 0 to 109 becomes -5.0 to 5.9, so with kGrowPt each side is 5.0 to 15.9 points
    // larger than cellSize.
    const qreal delta = (qreal(effectDrawBelow(m_random, kSizeSpreadSteps)) - kSizeSpreadOffset)
        / kSizeSpreadStep;
    const QSizeF size(cellSize.width() + kGrowPt + delta, cellSize.height() + kGrowPt + delta);
    // A cell that flew before keeps its size; a new one takes this flight's.
    if (cell.frame().size().isNull())
        cell.setFrame(QRectF(start, size));
    Flight flight { size, group, d };
    // The group is stored by shared pointer, so cells that replay this flight share one animation
    // object.
    m_animationSet.push_back(flight);
    return flight;
}

void LQEmitterView::emitterLaunchCellForced(bool forced)
{
    if (!delegate)
        return;
    const auto cell = delegate->cellForEmitterView(*this);
    if (!cell)
        return;
    // The index covers all 200 places, filled or not. With 50 flights stored about a quarter of
    // the launches replay one; with 200 stored every launch does.
    const quint32 index = effectDrawBelow(m_random, kMaxFlights);
    Flight flight;
    if (index < m_animationSet.size()) {
        flight = m_animationSet[index];
        cell->setWidth(flight.size.width());
        cell->setHeight(flight.size.height());
    } else {
        flight = makeFlight(*cell);
    }
    if (forced || m_shouldLaunch)
        launchCell(cell, flight, forced);
    else
        deferLaunch(cell, flight);
}

void LQEmitterView::launchCell(
    const std::shared_ptr<LQEmitterViewCell> &cell, const Flight &flight, bool forced)
{
    // A cell given a stored flight has not been through makeFlight, so its alpha is cleared here
    // too.
    cell->setAlpha(0);
    addSubview(cell);
    auto &animator = ui::LayerAnimator::shared();
    animator.removeAll(*cell);
    animator.add(*cell, flight.animation, kFlightKey);

    // The entry goes in before its timer is made, because the callback needs the iterator. Adding
    // or erasing other entries of a std::list leaves that iterator valid.
    m_flying.push_front({ cell, flight, {} });
    const auto flying = m_flying.begin();
    flying->timer = platform::RunLoop::main().after(toMs(flight.durationSec + kReturnDelaySec),
        [this, flying] { putCellInReusePoolWhenAnimationFinish(flying); });

    // Forced launches neither wait for the gate nor close it.
    if (intervalTime != 0 && !forced) {
        m_shouldLaunch = false;
        m_gateTimer = platform::RunLoop::main().after(toMs(intervalTime), [this] {
            m_gateTimer = {};
            m_shouldLaunch = true;
        });
    }
}

void LQEmitterView::deferLaunch(
    const std::shared_ptr<LQEmitterViewCell> &cell, const Flight &flight)
{
    // The flight travels with the cell, so a retry flies the path drawn at the launch instead of
    // drawing again.
    m_waiting.push_front({ cell, flight, {} });
    const auto waiting = m_waiting.begin();
    waiting->timer = platform::RunLoop::main().after(
        toMs(kRetrySec), [this, waiting] { launchWithTimer(waiting); });
}

void LQEmitterView::launchWithTimer(std::list<Pending>::iterator pending)
{
    // Cell and flight are copied out first, since the erase destroys the entry along with its
    // timer handle.
    const auto cell = pending->cell;
    const Flight flight = pending->flight;
    m_waiting.erase(pending);
    // With an interval set, the first waiting cell to find the gate open closes it again, and the
    // others go on waiting in steps of 0.5 s.
    if (m_shouldLaunch)
        launchCell(cell, flight, false);
    else
        deferLaunch(cell, flight);
}

void LQEmitterView::putCellInReusePoolWhenAnimationFinish(std::list<Pending>::iterator flying)
{
    // This copy keeps the cell alive once its entry is erased; a cell without an identifier goes
    // to no pool.
    const auto cell = flying->cell;
    m_flying.erase(flying);
    cell->removeFromSuperview();
    ui::LayerAnimator::shared().removeAll(*cell);
    if (!cell->reuseIdentifier.isEmpty())
        m_reusePoolDict[cell->reuseIdentifier].push_back(cell);
}

ui::View *LQEmitterView::hitTest(const QPointF &, const ui::Event *)
{
    // No point ever hits the emitter or a cell in it, even though the cells have interaction
    // switched on.
    return nullptr;
}
