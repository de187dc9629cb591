#pragma once

#include "View.h"

namespace ui
{

class CardStackView;

enum class CardDirection { Left, Right };

// What a card stack reports; every report is optional.
class CardStackDelegate
{
public:
    virtual ~CardStackDelegate() = default;
    // The top card is being dragged: the side it leans to and how far, as
    // signed fractions of the stack's width and height.
    virtual void cardStackDidDrag(
        CardStackView &, CardDirection, qreal widthRatio, qreal heightRatio)
    {
    }
    virtual void cardStackDidTapCard(CardStackView &, View &card, int index) { }
    // The user dragged the top card out of the stack.
    virtual void cardStackDidDragAwayCard(CardStackView &, View &card, CardDirection) { }
    // sendTopCard() sent the card away (or, for the last card, left it in place).
    virtual void cardStackDidSendAwayCard(CardStackView &, View &card, int index, CardDirection) { }
    // The last card was dragged away: the stack is empty now.
    virtual void cardStackDidRemoveLastCard(CardStackView &) { }
};

} // namespace ui
