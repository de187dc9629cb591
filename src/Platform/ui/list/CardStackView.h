#pragma once

#include "CardStackDataSource.h"
#include "CardStackDelegate.h"
#include "View.h"

#include <deque>
#include <memory>

namespace ui
{

class PanGestureRecognizer;

// A stack of cards from a data source. The top card follows the finger and
// leaves by the side it is dragged past; the cards under it move up. Each
// card is tagged with its index, framed to the stack's bounds and then laid
// out. Code can send the top card away to a side; the last card stays
// (the report still comes), so a one-card stack keeps its card.
class CardStackView : public View
{
public:
    static constexpr int kDefaultVisibleCards = 3;
    static constexpr qreal kDragAwayRatio = 0.25; // of the width
    static constexpr qreal kFlingVelocity = 800; // points per second
    static constexpr qreal kLeaveSec = 0.3;
    static constexpr qreal kSettleSec = 0.25;

    explicit CardStackView(const QRectF &frame = {});

    void setDataSource(CardStackDataSource *dataSource) { m_dataSource = dataSource; }
    void setDelegate(CardStackDelegate *delegate) { m_delegate = delegate; }
    void setVisibleCardCount(int count);
    int visibleCardCount() const { return m_visibleCount; }

    // Drops the cards and loads them again from the first.
    void reloadData();
    // Sends the top card away to a side, as a drag past the edge would.
    void sendTopCard(CardDirection direction);

    View *topCard() const { return m_cards.empty() ? nullptr : m_cards.front().get(); }
    int topCardIndex() const { return m_cards.empty() ? -1 : m_cards.front()->tag(); }
    // The cards in the stack, top first (a leaving card is no longer one).
    std::vector<View *> cards() const;

    void setFrame(const QRectF &frame) override;
    void layoutSubviews() override;

private:
    void loadCards();
    // Where the card k places below the top rests, with progress towards
    // the place above it (0..1).
    void place(View &card, int depth, qreal progress) const;
    void placeAll(qreal progress) const;
    void settle();
    void panned(PanGestureRecognizer &pan);
    void tapped(const QPointF &point);
    void leave(View::Ptr card, CardDirection direction, const QPointF &velocity);

    CardStackDataSource *m_dataSource = nullptr;
    CardStackDelegate *m_delegate = nullptr;
    std::deque<View::Ptr> m_cards;
    int m_nextIndex = 0;
    int m_visibleCount = kDefaultVisibleCards;
    QPointF m_dragOffset;
};

} // namespace ui
