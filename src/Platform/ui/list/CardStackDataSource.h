#pragma once

#include "View.h"

namespace ui
{

class CardStackView;

// Gives a card stack its cards: how many there are and the card for an
// index. The stack asks lazily, in index order, never past the count.
class CardStackDataSource
{
public:
    virtual ~CardStackDataSource() = default;
    virtual int numberOfCards(CardStackView &stack) = 0;
    virtual View::Ptr cardForIndex(CardStackView &stack, int index) = 0;
};

} // namespace ui
