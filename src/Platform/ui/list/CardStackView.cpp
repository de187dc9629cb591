/*
 * Keeps a short queue of cards, the front one on top, and moves them as the user drags or
 * sendTopCard is called. loadCards fills the queue from the data source, and place works out where
 * a card lies from its depth, the drag offset and the drag's progress. A card that goes is popped
 * first; then leave animates it out, loadCards refills the back and settle moves the others up.
 */
#include "CardStackView.h"

#include "LayerAnimator.h"
#include "PanGestureRecognizer.h"
#include "TapGestureRecognizer.h"
#include "ViewAnimation.h"

#include <QtMath>

#include <algorithm>

namespace ui
{

namespace
{
constexpr qreal kDepthScaleStep = 0.05; // each card under the top is this much smaller
constexpr qreal kDepthDropPt = 10; // and shows this much of its lower edge
constexpr qreal kMaxTiltDeg = 12; // the top card's tilt at a full width of drag
constexpr qreal kLeaveBeyondWidth = 1.5; // a leaving card's centre ends this far out
constexpr unsigned kMotion = ViewAnimation::CurveEaseOut | ViewAnimation::AllowUserInteraction;

CardDirection directionOf(qreal dx)
{
    return dx < 0 ? CardDirection::Left : CardDirection::Right;
}
} // namespace

CardStackView::CardStackView(const QRectF &frame)
    : View(frame)
{
    addGestureRecognizer(std::make_shared<PanGestureRecognizer>(
        [this](GestureRecognizer &g) { panned(static_cast<PanGestureRecognizer &>(g)); }));
    addGestureRecognizer(std::make_shared<TapGestureRecognizer>(
        [this](GestureRecognizer &g) { tapped(g.locationInView(this)); }));
}

void CardStackView::setVisibleCardCount(int count)
{
    m_visibleCount = std::max(1, count);
}

std::vector<View *> CardStackView::cards() const
{
    std::vector<View *> result;
    for (const auto &card : m_cards)
        result.push_back(card.get());
    return result;
}

void CardStackView::reloadData()
{
    for (auto &card : m_cards) {
        LayerAnimator::shared().removeAll(*card);
        card->removeFromSuperview();
    }
    m_cards.clear();
    m_nextIndex = 0;
    m_dragOffset = {};
    loadCards();
}

void CardStackView::loadCards()
{
    if (!m_dataSource)
        return;
    const int count = m_dataSource->numberOfCards(*this);
    while (int(m_cards.size()) < m_visibleCount && m_nextIndex < count) {
        // The index moves on even when the source returns null, so that card is skipped until a
        // reload and the loop still ends.
        const int index = m_nextIndex++;
        View::Ptr card = m_dataSource->cardForIndex(*this, index);
        if (!card)
            continue;
        card->setTag(index);
        // The transform is reset before the frame is set, since a frame does not describe a scaled
        // or tilted view properly.
        card->setTransform(QTransform());
        card->setFrame(QRectF(QPointF(0, 0), bounds().size()));
        card->layoutIfNeeded();
        insertSubview(card, 0);
        // Runs before the push, so the queue's size is still the new card's depth.
        place(*card, int(m_cards.size()), 0);
        m_cards.push_back(std::move(card));
    }
}

void CardStackView::setFrame(const QRectF &frame)
{
    View::setFrame(frame);
    setNeedsLayout();
    layoutIfNeeded();
}

void CardStackView::layoutSubviews()
{
    const QSizeF size = bounds().size();
    for (const auto &card : m_cards) {
        if (card->bounds().size() != size) {
            // The size is changed with the transform taken off and put back afterwards, so a
            // tilted top card keeps its tilt.
            const QTransform transform = card->transform();
            card->setTransform(QTransform());
            card->setFrame(QRectF(QPointF(0, 0), size));
            card->setTransform(transform);
        }
        card->setNeedsLayout();
        card->layoutIfNeeded();
    }
    // place still adds m_dragOffset to the top card, so a layout during a drag leaves it under the
    // finger.
    placeAll(0);
}

void CardStackView::place(View &card, int depth, qreal progress) const
{
    const QPointF rest = bounds().center();
    if (depth == 0) {
        // The tilt grows with the sideways drag: half the stack's width gives 6 degrees.
        const qreal tilt = size().width() > 0 ? kMaxTiltDeg * m_dragOffset.x() / size().width() : 0;
        card.setCenter(rest + m_dragOffset);
        card.setTransform(QTransform().rotate(tilt));
        return;
    }
    // Progress lifts a card by part of a place: depth 2 at progress 0.5 counts as 1.5, which gives
    // scale 0.925 and a drop of 15 points.
    const qreal d = depth - std::clamp(progress, 0.0, 1.0);
    const qreal scale = 1 - kDepthScaleStep * d;
    card.setCenter(rest + QPointF(0, kDepthDropPt * d));
    card.setTransform(QTransform::fromScale(scale, scale));
}

void CardStackView::placeAll(qreal progress) const
{
    for (size_t depth = 0; depth < m_cards.size(); ++depth)
        place(*m_cards[depth], int(depth), progress);
}

void CardStackView::settle()
{
    // Cleared before the animation, so that placeAll aims the top card at the centre.
    m_dragOffset = {};
    ViewAnimation::animate(kSettleSec, 0, kMotion, [this] { placeAll(0); });
}

void CardStackView::panned(PanGestureRecognizer &pan)
{
    if (m_cards.empty())
        return;
    View &top = *m_cards.front();
    const qreal width = std::max(1.0, size().width());
    const qreal height = std::max(1.0, size().height());
    switch (pan.state()) {
    case GestureRecognizer::State::Began:
    case GestureRecognizer::State::Changed: {
        // A settle still running on the card would pull against the finger.
        LayerAnimator::shared().removeAll(top);
        m_dragOffset = pan.translationInView(this);
        // Progress reaches 1 just where the card is far enough to leave: after 100 points on a
        // stack 400 wide.
        placeAll(std::abs(m_dragOffset.x()) / (width * kDragAwayRatio));
        if (m_delegate)
            m_delegate->cardStackDidDrag(*this, directionOf(m_dragOffset.x()),
                m_dragOffset.x() / width, m_dragOffset.y() / height);
        return;
    }
    case GestureRecognizer::State::Ended: {
        const qreal dx = m_dragOffset.x();
        const qreal vx = pan.velocityInView(this).x();
        const bool farEnough = std::abs(dx) >= width * kDragAwayRatio;
        // A fling must go the same way as the drag, so a short drag right that ends in a flick
        // left does not count.
        const bool flung = dx != 0 && std::abs(vx) >= kFlingVelocity && (vx > 0) == (dx > 0);
        if (!farEnough && !flung) {
            settle();
            return;
        }
        View::Ptr card = m_cards.front();
        m_cards.pop_front();
        const CardDirection direction = directionOf(dx);
        leave(card, direction, pan.velocityInView(this));
        // The refill comes before the reports, so the delegate already finds the next card on top,
        // and an empty queue means that nothing more could be loaded.
        loadCards();
        settle();
        if (m_delegate) {
            m_delegate->cardStackDidDragAwayCard(*this, *card, direction);
            if (m_cards.empty())
                m_delegate->cardStackDidRemoveLastCard(*this);
        }
        return;
    }
    case GestureRecognizer::State::Cancelled:
        settle();
        return;
    default:
        return;
    }
}

void CardStackView::tapped(const QPointF &point)
{
    if (m_cards.empty() || !m_delegate)
        return;
    View &top = *m_cards.front();
    if (top.pointInside(top.convertPointFrom(point, this), nullptr))
        m_delegate->cardStackDidTapCard(*this, top, top.tag());
}

void CardStackView::sendTopCard(CardDirection direction)
{
    if (m_cards.empty())
        return;
    View::Ptr card = m_cards.front();
    const int index = card->tag();
    // Last means no card waits below and the source has none left to load.
    const bool last = m_cards.size() == 1
        && (!m_dataSource || m_nextIndex >= m_dataSource->numberOfCards(*this));
    if (!last) {
        m_cards.pop_front();
        leave(card, direction, {});
        loadCards();
        settle();
    }
    if (m_delegate)
        m_delegate->cardStackDidSendAwayCard(*this, *card, index, direction);
}

void CardStackView::leave(View::Ptr card, CardDirection direction, const QPointF &velocity)
{
    const qreal sign = direction == CardDirection::Right ? 1 : -1;
    const QPointF from = card->center();
    // Half the way the finger's vertical speed would cover: 400 points per second gives 400 * 0.3
    // / 2 = 60 points.
    const qreal drop = velocity.isNull() ? 0 : velocity.y() * kLeaveSec / 2;
    // On a stack 400 wide the centre ends at x = 800 on the right or -400 on the left.
    const QPointF to(
        bounds().center().x() + sign * size().width() * kLeaveBeyondWidth, from.y() + drop);
    // Held weakly, so the completion does nothing for a card that is already gone.
    std::weak_ptr<View> weak = card;
    ViewAnimation::animate(
        kLeaveSec, 0, kMotion,
        [&] {
            card->setCenter(to);
            card->setTransform(QTransform().rotate(sign * kMaxTiltDeg * 2));
        },
        [weak](bool) {
            if (auto view = weak.lock())
                view->removeFromSuperview();
        });
}

} // namespace ui
