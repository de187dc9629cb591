/*
 * Scrolls by moving the origin of the view's own bounds. Drags, wheel steps, zooming and timed
 * motion all end in setContentOffset, which tells the delegate and then the observers. A pan runs
 * beginDrag, drag and endDrag; endDrag chooses a motion for each axis, and startMotion has a
 * ticker step both until finishMotion reports the end. m_phase tells whether such motion is
 * running, and stopMotion ends it without a report when a touch, a drag or a pinch takes over. The
 * offset limits come from content size, insets and bounds, so these have to be current before an
 * offset is clamped.
 */
#include "ScrollView.h"

#include "PanGestureRecognizer.h"
#include "PinchGestureRecognizer.h"

#include <QtMath>

#include <algorithm>

namespace ui
{

namespace
{
constexpr qint64 kFrameMs = 16;
// The share of the distance left after each millisecond: about 22 percent remains after 100 ms.
constexpr qreal kPagingRate = 0.985;
constexpr qreal kPagingFlickVelocity = 0.3; // points per ms
constexpr qreal kMomentumVelocity = 0.05; // below this a release just stops
constexpr qreal kRubberBandFactor = 0.55;
constexpr qreal kIndicatorWidth = 2.5;
constexpr qreal kIndicatorMargin = 3;
constexpr qreal kIndicatorMinLength = 36;
constexpr qint64 kIndicatorHideMs = 500;
const QColor kIndicatorColor(0, 0, 0, 90);
// A pager turns once the wheel has travelled this far towards a page: one
// notch, or a short swipe on a touchpad.
constexpr qreal kWheelPageTurnPt = 40;
// Travel older than this is forgotten.
constexpr qint64 kWheelPauseMs = 300;

qint64 now()
{
    return platform::RunLoop::main().nowMs();
}

bool isActiveGesture(const GestureRecognizer &g)
{
    return g.state() == GestureRecognizer::State::Began
        || g.state() == GestureRecognizer::State::Changed;
}
} // namespace

ScrollView::ScrollView(const QRectF &frame)
    : View(frame)
{
    setClipsToBounds(true);
    m_pan = std::make_shared<PanGestureRecognizer>([this](GestureRecognizer &) { handlePan(); });
    m_pan->setDelegate(this);
    addGestureRecognizer(m_pan);
}

ScrollView::~ScrollView()
{
    // The recognizers are shared objects that may outlive this view, so their pointer back to it
    // is cleared here.
    m_pan->setDelegate(nullptr);
    if (m_pinch)
        m_pinch->setDelegate(nullptr);
}

// ---- geometry ----

void ScrollView::setContentSize(const QSizeF &size)
{
    if (m_contentSize == size)
        return;
    m_contentSize = size;
    notifyObservers([this](ScrollViewObserver &o) { o.scrollViewContentSizeDidChange(*this); });
}

void ScrollView::setContentInset(const EdgeInsets &inset)
{
    if (m_contentInset == inset)
        return;
    m_contentInset = inset;
    notifyObservers([this](ScrollViewObserver &o) { o.scrollViewContentInsetDidChange(*this); });
}

void ScrollView::setContentOffset(const QPointF &offset)
{
    // An unchanged offset tells nobody, which also ends the chain when a watcher sets the same
    // offset again from its callback.
    if (offset == contentOffset())
        return;
    setBounds(QRectF(offset, bounds().size()));
    contentOffsetDidChange();
    updateIndicators();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(*this);
    notifyObservers([this](ScrollViewObserver &o) { o.scrollViewContentOffsetDidChange(*this); });
}

void ScrollView::setContentOffset(const QPointF &offset, bool animated, qint64 durationMs)
{
    if (!animated) {
        stopMotion();
        setContentOffset(offset);
        return;
    }
    const QPointF from = contentOffset();
    // An axis that is already in place becomes Still. If both are, startMotion goes straight to
    // Idle and no end-of-animation call follows.
    startMotion(Phase::Animating, ScrollMotion::eased(from.x(), offset.x(), qreal(durationMs)),
        ScrollMotion::eased(from.y(), offset.y(), qreal(durationMs)));
}

QPointF ScrollView::minimumContentOffset() const
{
    return { -m_contentInset.left, -m_contentInset.top };
}

QPointF ScrollView::bottomContentOffset(bool alwaysAtTop) const
{
    const qreal content = contentSize().height();
    const qreal height = frame().height();
    // Content shorter than the visible area: 300 points in a height of 600 give -300, which puts
    // its end on the bottom edge, or 0 with alwaysAtTop.
    if (content < height - m_contentInset.bottom - m_contentInset.top)
        return { contentOffset().x(), alwaysAtTop ? 0 : content - height };
    return { contentOffset().x(), content - (height - m_contentInset.bottom) };
}

QPointF ScrollView::maximumContentOffset() const
{
    const QPointF min = minimumContentOffset();
    const QSizeF size = bounds().size();
    // Content of 1000 in a height of 600 with a bottom inset of 44 gives 444. The maximum never
    // falls below the minimum, as std::clamp requires; content that is too short leaves a single
    // resting offset.
    return { std::max(min.x(), m_contentSize.width() + m_contentInset.right - size.width()),
        std::max(min.y(), m_contentSize.height() + m_contentInset.bottom - size.height()) };
}

QPointF ScrollView::clampedOffset(const QPointF &offset) const
{
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    return { std::clamp(offset.x(), min.x(), max.x()), std::clamp(offset.y(), min.y(), max.y()) };
}

void ScrollView::scrollRectToVisible(const QRectF &rect, bool animated)
{
    const QRectF visible = m_contentInset.inset(bounds());
    QPointF offset = contentOffset();
    // Gives the smallest shift that shows the range. With 100 to 500 visible, 480 to 560 moves by
    // 60 and 80 to 120 by -20. A range longer than the visible part is aligned at its start.
    const auto fit = [](qreal start, qreal end, qreal visibleStart, qreal visibleEnd) {
        if (end - start > visibleEnd - visibleStart || start < visibleStart)
            return start - visibleStart;
        if (end > visibleEnd)
            return end - visibleEnd;
        return 0.0;
    };
    offset.rx() += fit(rect.left(), rect.right(), visible.left(), visible.right());
    offset.ry() += fit(rect.top(), rect.bottom(), visible.top(), visible.bottom());
    setContentOffset(clampedOffset(offset), animated);
}

void ScrollView::setScrollEnabled(bool on)
{
    m_scrollEnabled = on;
    m_pan->setEnabled(on);
}

bool ScrollView::canScrollHorizontally() const
{
    return m_scrollEnabled
        && (maximumContentOffset().x() > minimumContentOffset().x() || m_alwaysBounceHorizontal);
}

bool ScrollView::canScrollVertically() const
{
    return m_scrollEnabled
        && (maximumContentOffset().y() > minimumContentOffset().y() || m_alwaysBounceVertical);
}

void ScrollView::sizeDidChange()
{
    contentOffsetDidChange();
}

void ScrollView::layoutSubviews()
{
    contentOffsetDidChange();
}

// ---- observers ----

void ScrollView::addObserver(ScrollViewObserver *observer)
{
    if (observer
        && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void ScrollView::removeObserver(ScrollViewObserver *observer)
{
    std::erase(m_observers, observer);
}

template <class F> void ScrollView::notifyObservers(F &&call)
{
    // An observer may add or remove observers during its call, which would break iteration over
    // the live list. The copy keeps the loop valid, and the second look-up skips those removed
    // meanwhile, which may already be destroyed. Observers added during the round are first called
    // in the next one.
    const auto observers = m_observers;
    for (ScrollViewObserver *observer : observers) {
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            call(*observer);
    }
}

// ---- touches and dragging ----

bool ScrollView::shouldReceiveTouch(GestureRecognizer &recognizer, const Touch &)
{
    if (&recognizer != m_pan.get())
        return true;
    m_tracking = true;
    // Read before stopMotion, which sets the phase to Idle. Moving content halts as soon as the
    // finger lands, before the pan is recognised.
    m_touchStoppedMotion = m_phase != Phase::Idle;
    if (m_touchStoppedMotion)
        stopMotion();
    return true;
}

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer &recognizer)
{
    if (&recognizer == m_pinch.get())
        return zoomView() != nullptr;
    if (&recognizer != m_pan.get())
        return true;
    // Leave a drag across an axis this view cannot scroll to an outer scroll view.
    const QPointF t = m_pan->translationInView(nullptr);
    if (std::abs(t.x()) > std::abs(t.y()))
        return canScrollHorizontally();
    return canScrollVertically();
}

void ScrollView::touchesBegan(const TouchSet &touches, const Event &event)
{
    View::touchesBegan(touches, event);
}

void ScrollView::touchesEnded(const TouchSet &touches, const Event &event)
{
    m_tracking = false;
    // The touch ended without becoming a drag, but it may have halted a bounce or a page turn
    // halfway. Ending with zero velocity lets endDrag spring back from past an edge or settle on a
    // page.
    if (!isActiveGesture(*m_pan) && m_phase == Phase::Idle)
        endDrag(true);
    View::touchesEnded(touches, event);
}

void ScrollView::touchesCancelled(const TouchSet &touches, const Event &event)
{
    m_tracking = false;
    // A cancel that arrives during a drag must not end it; handlePan does so when the pan itself
    // ends.
    if (!isActiveGesture(*m_pan) && m_phase == Phase::Idle && !m_dragging)
        endDrag(true);
    View::touchesCancelled(touches, event);
}

void ScrollView::handlePan()
{
    switch (m_pan->state()) {
    case GestureRecognizer::State::Began:
        beginDrag();
        break;
    case GestureRecognizer::State::Changed:
        drag();
        break;
    case GestureRecognizer::State::Ended:
        endDrag(false);
        break;
    case GestureRecognizer::State::Cancelled:
        endDrag(true);
        break;
    default:
        break;
    }
}

void ScrollView::beginDrag()
{
    stopMotion();
    // Zeroed so that drag() measures the finger's travel from m_dragStartOffset, which is worked
    // out for this very moment.
    m_pan->setTranslation({}, nullptr);
    // Start from where a rubber band would have put the finger, so a caught
    // bounce continues without a jump.
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    const auto unband = [](qreal offset, qreal lo, qreal hi, qreal d) {
        const qreal excess = offset < lo ? lo - offset : (offset > hi ? offset - hi : 0);
        // The band approaches the view's dimension without reaching it, so no finger position
        // matches an excess of d or more, and the division below would fail at d.
        if (excess <= 0 || excess >= d)
            return offset;
        // The inverse of rubberBand: in a dimension of 600, a visible excess of about 50.4 goes
        // back to a finger pull of 100.
        const qreal raw = d / kRubberBandFactor * excess / (d - excess);
        return offset < lo ? lo - raw : hi + raw;
    };
    const QPointF offset = contentOffset();
    m_dragStartOffset = { unband(offset.x(), min.x(), max.x(), bounds().width()),
        unband(offset.y(), min.y(), max.y(), bounds().height()) };
    // Set before the callbacks, so that watchers and updateIndicators find the drag already under
    // way.
    m_dragging = true;
    dragDidBegin();
    if (m_keyboardDismissMode == KeyboardDismissMode::OnDrag && Responder::firstResponder())
        Responder::firstResponder()->resignFirstResponder();
    if (m_delegate)
        m_delegate->scrollViewWillBeginDragging(*this);
    notifyObservers([this](ScrollViewObserver &o) { o.scrollViewPanStateDidChange(*this, true); });
    updateIndicators();
}

qreal ScrollView::rubberBand(qreal raw, qreal min, qreal max, qreal dimension) const
{
    if (!m_bounces)
        return std::clamp(raw, min, max);
    const auto band = [dimension](qreal excess) {
        if (dimension <= 0)
            return 0.0;
        // Resistance grows with the pull: in a dimension of 600, pulling 100 past the edge shows
        // about 50, and no pull shows 600 or more.
        return (1 - 1 / (excess * kRubberBandFactor / dimension + 1)) * dimension;
    };
    if (raw < min)
        return min - band(min - raw);
    if (raw > max)
        return max + band(raw - max);
    return raw;
}

void ScrollView::drag()
{
    // During a pinch applyZoom sets the offset itself; a pan moving it too would pull the content
    // away from the pinch's anchor.
    if (!m_dragging || (m_pinch && isActiveGesture(*m_pinch)))
        return;
    // The content follows the finger, so the offset runs against it: from 200, a finger moving
    // down by 30 gives 170. Using the total travel since the start lets the band be computed
    // afresh each time.
    const QPointF raw = m_dragStartOffset - m_pan->translationInView(nullptr);
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    QPointF offset = contentOffset();
    if (canScrollHorizontally())
        offset.setX(rubberBand(raw.x(), min.x(), max.x(), bounds().width()));
    if (canScrollVertically())
        offset.setY(rubberBand(raw.y(), min.y(), max.y(), bounds().height()));
    setContentOffset(offset);
}

bool ScrollView::scrollWheel(const QPointF &delta)
{
    if (!m_scrollEnabled || m_dragging)
        return View::scrollWheel(delta);
    if (m_pagingEnabled ? turnPageByWheel(delta) : scrollByWheel(delta))
        return true;
    // A wheel cannot pull past the end as a finger does: what waits there (a
    // load-more footer) is told of the push instead.
    if (!m_pagingEnabled && delta.y() > 0) {
        bool taken = false;
        // The call stands before the ||, so each observer hears of the push even after one has
        // taken it.
        notifyObservers([this, &taken](ScrollViewObserver &o) {
            taken = o.scrollViewWheelPastEnd(*this) || taken;
        });
        if (taken)
            return true;
    }
    return View::scrollWheel(delta);
}

bool ScrollView::scrollByWheel(const QPointF &delta)
{
    QPointF offset = contentOffset();
    if (canScrollHorizontally())
        offset.rx() += delta.x();
    if (canScrollVertically())
        offset.ry() += delta.y();
    offset = clampedOffset(offset);
    // The wheel stops hard at the edges. Reporting false when nothing moved lets scrollWheel offer
    // the push to the observers or pass it on.
    if (offset == contentOffset())
        return false;
    stopMotion();
    setContentOffset(offset);
    return true;
}

bool ScrollView::turnPageByWheel(const QPointF &delta)
{
    // A notch or a swipe turns one page; what comes while it glides belongs to it.
    if (m_wheelPageTurn && m_phase == Phase::Decelerating)
        return true;
    m_wheelPageTurn = false;
    if (now() - m_lastWheelMs > kWheelPauseMs)
        m_wheelPageDelta = {};
    m_lastWheelMs = now();
    m_wheelPageDelta += delta;
    const QPointF offset = contentOffset();
    const auto nextPage = [](qreal at, qreal travel, qreal pageSize) {
        if (pageSize <= 0 || travel == 0)
            return at;
        // Counts from the nearest page: with pages of 300, an offset of 310 is on page 1, so
        // forward travel aims at 600 and backward travel at 0.
        return (std::round(at / pageSize) + (travel > 0 ? 1 : -1)) * pageSize;
    };
    QPointF target = offset;
    qreal travel = 0;
    if (canScrollHorizontally()) {
        target.setX(nextPage(offset.x(), m_wheelPageDelta.x(), bounds().width()));
        travel = std::abs(m_wheelPageDelta.x());
    }
    if (canScrollVertically()) {
        target.setY(nextPage(offset.y(), m_wheelPageDelta.y(), bounds().height()));
        travel = std::max(travel, std::abs(m_wheelPageDelta.y()));
    }
    target = clampedOffset(target);
    // Clamping leaves no page to go to on this side. The gathered travel is dropped and the event
    // is left to View::scrollWheel.
    if (target == offset) {
        m_wheelPageDelta = {};
        return false;
    }
    // Travel too short for a turn is kept and the event counts as handled: three steps of 15
    // within the pause limit add up to 45 and turn the page.
    if (travel < kWheelPageTurnPt)
        return true;
    m_wheelPageDelta = {};
    m_wheelPageTurn = true;
    if (m_delegate)
        m_delegate->scrollViewWillBeginDecelerating(*this);
    const auto glide = [](qreal from, qreal to) {
        return from == to ? ScrollMotion::still(to) : ScrollMotion::glide(from, to, kPagingRate);
    };
    startMotion(Phase::Decelerating, glide(offset.x(), target.x()), glide(offset.y(), target.y()));
    return true;
}

QPointF ScrollView::pagingTarget(const QPointF &velocity) const
{
    const QPointF offset = contentOffset();
    const auto page = [](qreal position, qreal v, qreal pageSize) {
        if (pageSize <= 0)
            return position;
        const qreal p = position / pageSize;
        // With pages of 300 and an offset of 380, a slow release rounds back to 300, while a flick
        // at 0.5 goes on to 600. A flick at -0.5 settles on 300.
        const qreal index = v > kPagingFlickVelocity ? std::ceil(p)
            : v < -kPagingFlickVelocity              ? std::floor(p)
                                                     : std::round(p);
        return index * pageSize;
    };
    return clampedOffset({ page(offset.x(), velocity.x(), bounds().width()),
        page(offset.y(), velocity.y(), bounds().height()) });
}

void ScrollView::endDrag(bool cancelled)
{
    const bool wasDragging = m_dragging;
    // Cleared before the watchers run, so that a refresh they start treats the finger as lifted;
    // wasDragging keeps the old value for the steps below.
    m_dragging = false;
    // Watchers (a refresh header) may change the insets the motion aims at.
    if (wasDragging)
        notifyObservers(
            [this](ScrollViewObserver &o) { o.scrollViewPanStateDidChange(*this, false); });
    QPointF velocity;
    if (!cancelled && wasDragging) {
        // The recognizer's speed is turned into points per millisecond and reversed, as the offset
        // runs against the finger: -800 per second becomes 0.8.
        velocity = -m_pan->velocityInView(nullptr) / 1000.0;
        if (!canScrollHorizontally())
            velocity.setX(0);
        if (!canScrollVertically())
            velocity.setY(0);
    }
    const QPointF offset = contentOffset();
    const qreal rate = m_pagingEnabled ? kPagingRate : m_decelerationRate;
    // The same landing point that ScrollMotion::momentum works out, needed here early so that the
    // delegate can see and change the target.
    const QPointF natural = offset - velocity / std::log(rate);
    const QPointF proposed = m_pagingEnabled ? pagingTarget(velocity) : clampedOffset(natural);
    QPointF target = proposed;
    if (wasDragging && m_delegate)
        m_delegate->scrollViewWillEndDragging(*this, velocity, target);
    // A page or a target changed by the delegate has to be hit exactly and gets a glide. Otherwise
    // free momentum keeps its unclamped landing point, so it can run past an edge and bounce.
    const bool targeted = m_pagingEnabled || target != proposed;
    target = clampedOffset(target);

    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    // Being past an edge comes first: from -50 with limits 0 to 400 the axis springs to the
    // clamped target at whatever speed it has. An axis within half a point of its target, or too
    // slow for momentum, stays inactive.
    const auto plan = [&](qreal x, qreal v, qreal lo, qreal hi, qreal to, Axis &axis) {
        axis.active = true;
        if (x < lo || x > hi)
            axis.motion = ScrollMotion::spring(x, to, v);
        else if (targeted && std::abs(to - x) >= 0.5)
            axis.motion = ScrollMotion::glide(x, to, rate);
        else if (!targeted && std::abs(v) >= kMomentumVelocity)
            axis.motion = ScrollMotion::momentum(x, v, rate);
        else
            axis.active = false;
    };
    Axis x, y;
    plan(offset.x(), velocity.x(), min.x(), max.x(), target.x(), x);
    plan(offset.y(), velocity.y(), min.y(), max.y(), target.y(), y);
    const bool decelerate = x.active || y.active;

    if (wasDragging && m_delegate)
        m_delegate->scrollViewDidEndDragging(*this, decelerate);
    if (!decelerate) {
        hideIndicatorsLater();
        return;
    }
    if (m_delegate)
        m_delegate->scrollViewWillBeginDecelerating(*this);
    startMotion(Phase::Decelerating, x.active ? x.motion : ScrollMotion::still(offset.x()),
        y.active ? y.motion : ScrollMotion::still(offset.y()));
}

// ---- motion ----

void ScrollView::startMotion(Phase phase, const ScrollMotion &x, const ScrollMotion &y)
{
    m_ticker.cancel();
    const qint64 start = now();
    m_x = { x, start, x.kind() != ScrollMotion::Kind::Still };
    m_y = { y, start, y.kind() != ScrollMotion::Kind::Still };
    // With nothing to move no ticker starts, so finishMotion and its delegate calls do not run;
    // callers that need an end report have to check the phase.
    if (!m_x.active && !m_y.active) {
        m_phase = Phase::Idle;
        return;
    }
    m_phase = phase;
    m_ticker = platform::RunLoop::main().every(kFrameMs, [this] { tick(); });
}

void ScrollView::stepAxis(Axis &axis, qreal min, qreal max, qreal &position)
{
    if (!axis.active)
        return;
    const qreal t = qreal(now() - axis.startMs);
    const qreal p = axis.motion.position(t);
    // Only a glide that leaves the range from inside counts as a crossing.
    if (m_phase == Phase::Decelerating && axis.motion.kind() == ScrollMotion::Kind::Glide
        && (p < min || p > max) && position >= min && position <= max) {
        // Momentum ran past an edge: bounce there, or stop at it.
        const qreal edge = p < min ? min : max;
        if (!m_bounces) {
            position = edge;
            axis.active = false;
            return;
        }
        // The spring takes over the glide's position and speed at this instant, and its clock
        // restarts at zero, so the content passes the edge without a jerk.
        axis.motion = ScrollMotion::spring(p, edge, axis.motion.velocity(t));
        axis.startMs = now();
        position = p;
        return;
    }
    if (axis.motion.isFinished(t)) {
        // Glides and springs only come close to their target, so the last step lands on it
        // exactly.
        position = axis.motion.target();
        axis.active = false;
        return;
    }
    position = p;
}

void ScrollView::tick()
{
    // The limits are read anew on every tick, because insets or content size may change while the
    // motion runs.
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    QPointF offset = contentOffset();
    stepAxis(m_x, min.x(), max.x(), offset.rx());
    stepAxis(m_y, min.y(), max.y(), offset.ry());
    // The one-argument form is needed: the other one, when not animated, calls stopMotion and
    // would end this motion.
    setContentOffset(offset);
    if (!m_x.active && !m_y.active)
        finishMotion();
}

void ScrollView::finishMotion()
{
    // The phase is saved and everything is reset before the delegate is called, so a new motion
    // started from its callback is not wiped out here.
    const Phase phase = m_phase;
    m_phase = Phase::Idle;
    m_ticker.cancel();
    hideIndicatorsLater();
    const bool toTop = std::exchange(m_scrollingToTop, false);
    if (!m_delegate)
        return;
    if (toTop)
        m_delegate->scrollViewDidScrollToTop(*this);
    else if (phase == Phase::Decelerating)
        m_delegate->scrollViewDidEndDecelerating(*this);
    else if (phase == Phase::Animating)
        m_delegate->scrollViewDidEndScrollingAnimation(*this);
}

void ScrollView::stopMotion()
{
    m_phase = Phase::Idle;
    m_scrollingToTop = false;
    m_ticker.cancel();
}

// ---- scroll to top ----

bool ScrollView::scrollToTopForStatusBarTap(View &root)
{
    std::vector<ScrollView *> candidates;
    const std::function<void(View &)> collect = [&](View &view) {
        if (view.isHidden())
            return;
        if (auto *scroll = dynamic_cast<ScrollView *>(&view); scroll && scroll->m_scrollsToTop)
            candidates.push_back(scroll);
        for (const auto &sub : view.subviews())
            collect(*sub);
    };
    collect(root);
    // The tap acts only when exactly one visible scroll view accepts it; with two candidates,
    // nested ones included, there is no clear choice and nothing scrolls.
    if (candidates.size() != 1)
        return false;
    ScrollView &scroll = *candidates.front();
    if (scroll.m_delegate && !scroll.m_delegate->scrollViewShouldScrollToTop(scroll))
        return false;
    const QPointF top(scroll.contentOffset().x(), scroll.minimumContentOffset().y());
    scroll.setContentOffset(top, true);
    // A view already at its top starts no animation and ends up Idle. The flag then stays false
    // and the delegate is told at once, as finishMotion will not do it.
    scroll.m_scrollingToTop = scroll.m_phase == Phase::Animating;
    if (!scroll.m_scrollingToTop && scroll.m_delegate)
        scroll.m_delegate->scrollViewDidScrollToTop(scroll);
    return true;
}

// ---- indicators ----

void ScrollView::updateIndicators()
{
    const bool moving = m_dragging || m_phase != Phase::Idle;
    if (!moving)
        return;
    const QRectF b = bounds();
    const QRectF visible = m_contentInset.inset(b);
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    const auto place = [&](View::Ptr &indicator, bool shows, qreal contentLength,
                           qreal visibleLength, qreal offset, qreal lo, qreal hi, bool vertical) {
        if (!shows || contentLength <= visibleLength || visibleLength <= 0) {
            if (indicator)
                indicator->setHidden(true);
            return;
        }
        if (!indicator) {
            indicator = std::make_shared<View>();
            indicator->setBackgroundColor(kIndicatorColor);
            indicator->setCornerRadius(kIndicatorWidth / 2);
            indicator->setUserInteractionEnabled(false);
        }
        // The bar's share of the track equals the visible share of the content: 600 of 2400 gives
        // a length of 150. For very long content the minimum keeps it visible.
        const qreal length
            = std::max(kIndicatorMinLength, visibleLength * visibleLength / contentLength);
        // Clamped so that the bar rests at the end of its track while the content is pulled past
        // an edge.
        const qreal progress = hi > lo ? std::clamp((offset - lo) / (hi - lo), 0.0, 1.0) : 0;
        const qreal along = progress * (visibleLength - length);
        // The frame is in the scrolling coordinates of the bounds, so it has to be set again at
        // each offset change for the bar to keep its place on screen.
        const QRectF frame = vertical
            ? QRectF(b.right() - kIndicatorMargin - kIndicatorWidth, visible.top() + along,
                kIndicatorWidth, length)
            : QRectF(visible.left() + along, b.bottom() - kIndicatorMargin - kIndicatorWidth,
                length, kIndicatorWidth);
        indicator->setFrame(frame);
        indicator->setHidden(false);
        if (indicator->superview() != this || subviews().back() != indicator)
            addSubview(indicator);
    };
    place(m_verticalIndicator, m_showsVerticalIndicator, m_contentSize.height(), visible.height(),
        b.top(), min.y(), max.y(), true);
    place(m_horizontalIndicator, m_showsHorizontalIndicator, m_contentSize.width(), visible.width(),
        b.left(), min.x(), max.x(), false);
}

void ScrollView::hideIndicatorsLater()
{
    m_indicatorHide = platform::RunLoop::main().after(kIndicatorHideMs, [this] {
        // A drag or motion may have begun during the delay; the indicators then stay until that
        // one ends.
        if (m_dragging || m_phase != Phase::Idle)
            return;
        for (auto *indicator : { m_verticalIndicator.get(), m_horizontalIndicator.get() }) {
            if (indicator)
                indicator->setHidden(true);
        }
    });
}

// ---- zooming ----

View *ScrollView::zoomView()
{
    return m_delegate ? m_delegate->viewForZoomingInScrollView(*this) : nullptr;
}

void ScrollView::setMaximumZoomScale(qreal scale)
{
    m_maximumZoomScale = scale;
    // The pinch is created once, when the scales first allow zooming; a later call with a smaller
    // maximum leaves it attached.
    if (m_maximumZoomScale > m_minimumZoomScale && !m_pinch) {
        m_pinch = std::make_shared<PinchGestureRecognizer>(
            [this](GestureRecognizer &) { handlePinch(); });
        m_pinch->setDelegate(this);
        addGestureRecognizer(m_pinch);
    }
}

void ScrollView::applyZoom(
    qreal scale, const QPointF &anchorInZoomView, const QPointF &anchorInViewport)
{
    View *view = zoomView();
    if (!view)
        return;
    m_zoomScale = std::clamp(scale, m_minimumZoomScale, m_maximumZoomScale);
    const QSizeF size = view->bounds().size();
    view->setTransform(QTransform::fromScale(m_zoomScale, m_zoomScale));
    // Scaling works about the centre, so the centre moves to half the scaled size to keep the
    // corner at the content's origin: a width of 200 at scale 2 needs 200 and covers 0 to 400.
    view->setCenter(QPointF(size.width() * m_zoomScale / 2, size.height() * m_zoomScale / 2));
    // Has to precede the offset, whose limits depend on the new content size.
    setContentSize(size * m_zoomScale);
    // Keeps the anchor under the same spot of the viewport: point 100 at scale 2 lies at 200, so
    // showing it at 150 takes an offset of 50.
    setContentOffset(clampedOffset(anchorInZoomView * m_zoomScale - anchorInViewport));
    if (m_delegate)
        m_delegate->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScale(qreal scale, bool)
{
    View *view = zoomView();
    if (!view)
        return;
    const QPointF viewportCenter(bounds().width() / 2, bounds().height() / 2);
    // Dividing by the current scale gives the centre in unzoomed coordinates, and must be done
    // before applyZoom replaces that scale.
    const QPointF anchor = (contentOffset() + viewportCenter) / m_zoomScale;
    applyZoom(scale, anchor, viewportCenter);
    if (m_delegate)
        m_delegate->scrollViewDidEndZooming(*this, view, m_zoomScale);
}

void ScrollView::zoomToRect(const QRectF &rect, bool)
{
    View *view = zoomView();
    if (!view || rect.isEmpty())
        return;
    // The smaller ratio makes the whole rect fit: bounds of 400 by 600 and a rect of 100 by 200
    // give 4 and 3, so 3 is used, subject to the zoom limits.
    const qreal scale
        = std::min(bounds().width() / rect.width(), bounds().height() / rect.height());
    applyZoom(scale, rect.center(), QPointF(bounds().width() / 2, bounds().height() / 2));
    if (m_delegate)
        m_delegate->scrollViewDidEndZooming(*this, view, m_zoomScale);
}

void ScrollView::handlePinch()
{
    View *view = zoomView();
    if (!view)
        return;
    // The location includes the scroll offset; without it the position is relative to the visible
    // corner and does not shift as zooming moves the content.
    const QPointF viewport = m_pinch->locationInView(this) - contentOffset();
    switch (m_pinch->state()) {
    case GestureRecognizer::State::Began:
        stopMotion();
        m_pinchStartScale = m_zoomScale;
        m_pinchAnchor = (contentOffset() + viewport) / m_zoomScale;
        break;
    case GestureRecognizer::State::Changed:
        // The recognizer's scale is applied to the scale at the pinch's start, not the current
        // one, or each change would compound: a start of 2 and a pinch of 1.5 give 3.
        applyZoom(m_pinchStartScale * m_pinch->scale(), m_pinchAnchor, viewport);
        break;
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled:
        if (m_delegate)
            m_delegate->scrollViewDidEndZooming(*this, view, m_zoomScale);
        break;
    default:
        break;
    }
}

} // namespace ui
