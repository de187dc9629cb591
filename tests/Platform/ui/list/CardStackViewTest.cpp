/*
 * Plays a stack of cards that can be swiped away, with simulated touches and a clock moved by the
 * tests. The stack asks its data source for cards as it needs them, keeps the top few as views and
 * tells its delegate about drags, taps and cards leaving; one object takes both roles here and
 * notes the reports in order. A card is known by its tag, which the stack sets to the card's
 * index. A dragged card leaves the list at once but stays on screen while it flies out, so some
 * checks come after more time has passed.
 */
#include "CardStackView.h"
#include "AnimationTestSupport.h"
#include "Label.h"
#include "Snapshot.h"

#include <gtest/gtest.h>

using namespace ui;

namespace
{

// A card that notes the size it was laid out at.
class Card : public View
{
public:
    using View::View;
    std::vector<QSizeF> layouts;
    void layoutSubviews() override { layouts.push_back(bounds().size()); }
};

class Cards : public CardStackDataSource, public CardStackDelegate
{
public:
    int count = 5;
    // Indices in the order the stack requested them, which shows how far ahead it loads and
    // whether it asks twice.
    std::vector<int> asked;
    QStringList events;
    std::vector<std::pair<qreal, qreal>> ratios;

    int numberOfCards(CardStackView &) override { return count; }
    View::Ptr cardForIndex(CardStackView &, int index) override
    {
        asked.push_back(index);
        // The size is unlike the stack's, so a card that the stack fails to resize shows up in the
        // checks.
        auto card = std::make_shared<Card>(QRectF(0, 0, 10, 10));
        card->setBackgroundColor(QColor::fromHsv(index * 60 % 360, 120, 240));
        card->setCornerRadius(10);
        auto name = std::make_shared<Label>(QRectF(20, 20, 200, 30));
        name->setText(QString("主播 %1").arg(index));
        card->addSubview(name);
        return card;
    }
    void cardStackDidDrag(CardStackView &, CardDirection direction, qreal w, qreal h) override
    {
        ratios.emplace_back(w, h);
        lastDragLeft = direction == CardDirection::Left;
    }
    void cardStackDidTapCard(CardStackView &, View &card, int index) override
    {
        // Tag and index are both written, so the entry shows whether the view and the number
        // passed with it agree.
        events << QString("tap %1 %2").arg(card.tag()).arg(index);
    }
    void cardStackDidDragAwayCard(CardStackView &, View &card, CardDirection d) override
    {
        events << QString("dragged %1 %2").arg(card.tag()).arg(side(d));
    }
    void cardStackDidSendAwayCard(CardStackView &, View &card, int index, CardDirection d) override
    {
        events << QString("sent %1 %2 %3").arg(card.tag()).arg(index).arg(side(d));
    }
    void cardStackDidRemoveLastCard(CardStackView &) override { events << "last"; }
    bool lastDragLeft = false;

private:
    static QString side(CardDirection d) { return d == CardDirection::Left ? "left" : "right"; }
};

class CardStackViewTest : public uitest::AnimationTest
{
protected:
    void SetUp() override
    {
        // The base has to set up first, since the window used below comes from it.
        AnimationTest::SetUp();
        stack = std::make_shared<CardStackView>(QRectF(0, 100, 375, 395));
        window->addSubview(stack);
        stack->setDataSource(&cards);
        stack->setDelegate(&cards);
    }
    void load(int count)
    {
        // The count is set before the reload, which asks for it.
        cards.count = count;
        stack->reloadData();
    }
    // Drags the top card by dx from the stack's middle, slowly (no fling).
    void dragBy(qreal dx, bool release = true)
    {
        const QPointF from(187, 300);
        window->touchDown(1, from);
        // Ten moves 40 ms apart, 400 ms in all: with dx = 150 that is 15 points a move.
        for (int i = 1; i <= 10; ++i) {
            advance(40);
            window->touchMove(1, from + QPointF(dx * i / 10, 5.0 * i / 10));
        }
        if (release) {
            // Resting for 200 ms and then moving to the same point leaves no speed at the lift, so
            // the distance alone decides. With release false the finger stays down, and the test
            // has to lift it itself.
            advance(200);
            window->touchMove(1, from + QPointF(dx, 5));
            window->touchUp(1, from + QPointF(dx, 5));
        }
    }
    // Tags from the top card downwards.
    std::vector<int> topIndices() const
    {
        std::vector<int> result;
        for (View *card : stack->cards())
            result.push_back(card->tag());
        return result;
    }

    Cards cards;
    std::shared_ptr<CardStackView> stack;
};

} // namespace

TEST_F(CardStackViewTest, LoadsCardsLazilyInOrderFramedToTheStackAndLaidOut)
{
    load(5);
    EXPECT_EQ(cards.asked, (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(topIndices(), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(stack->subviews().back().get(), stack->topCard()) << "the top card is drawn last";
    for (View *view : stack->cards()) {
        // The bounds are full size for the lower cards too, while the second card's frame is
        // narrower than 375: it is shrunk by a transform, not resized. The first layout a card
        // notes must already be at full size, not at the 10 by 10 it was made with.
        EXPECT_EQ(view->bounds().size(), QSizeF(375, 395));
        EXPECT_EQ(static_cast<Card *>(view)->layouts.front(), QSizeF(375, 395));
    }
    EXPECT_EQ(stack->topCard()->frame(), QRectF(0, 0, 375, 395));
    EXPECT_LT(stack->cards()[1]->frame().width(), 375) << "cards under the top are smaller";

    // A new frame for the stack lays the cards out again at the new size.
    stack->setFrame(QRectF(0, 100, 300, 340));
    EXPECT_EQ(static_cast<Card *>(stack->topCard())->layouts.back(), QSizeF(300, 340));
    EXPECT_EQ(stack->topCard()->frame(), QRectF(0, 0, 300, 340));
}

TEST_F(CardStackViewTest, DraggingPastAQuarterSendsTheCardAwayAndTheNextMovesUp)
{
    load(5);
    View *first = stack->topCard();
    dragBy(150, false);
    ASSERT_FALSE(cards.ratios.empty());
    // The ratios are the finger's travel over the stack's width and height; 150 of 375 is 0.4,
    // past the quarter.
    EXPECT_NEAR(cards.ratios.back().first, 150.0 / 375, 1e-6);
    EXPECT_NEAR(cards.ratios.back().second, 5.0 / 395, 1e-6);
    EXPECT_FALSE(cards.lastDragLeft);
    EXPECT_GT(first->center().x(), 187.5 + 100) << "the card follows the finger";
    window->touchUp(1, QPointF(337, 305));

    EXPECT_EQ(cards.events, QStringList { "dragged 0 right" });
    // The next card counts as the top one as soon as the finger lifts, and card 3 is fetched to
    // keep three loaded.
    EXPECT_EQ(topIndices(), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(cards.asked.back(), 3);
    EXPECT_EQ(first->superview(), stack.get()) << "still flying out";
    // Once out, the stack lets go of the card, which may be gone by now.
    const std::weak_ptr<View> flying = first->weak_from_this();
    // After this wait the raw pointer may dangle, so the card is reached only through the weak
    // one.
    at(platform::RunLoop::main().nowMs() + 400);
    EXPECT_TRUE(flying.expired() || !flying.lock()->superview());
    EXPECT_EQ(stack->topCard()->frame(), QRectF(0, 0, 375, 395));
}

TEST_F(CardStackViewTest, AShortDragReportsItsSideAndSettlesBack)
{
    load(2);
    // 60 of 375 is 0.16, under a quarter, so the card goes back. To the left the ratio is
    // negative.
    dragBy(-60);
    EXPECT_TRUE(cards.lastDragLeft);
    EXPECT_LT(cards.ratios.back().first, 0);
    EXPECT_TRUE(cards.events.isEmpty());
    at(platform::RunLoop::main().nowMs() + 400);
    EXPECT_EQ(topIndices(), (std::vector<int> { 0, 1 }));
    // The presentation layer holds what is on screen, so this shows that the way back has finished
    // at the middle of 375 by 395, not merely that it was set as the goal.
    EXPECT_EQ(stack->topCard()->presentationLayer().center, QPointF(187.5, 197.5));
}

TEST_F(CardStackViewTest, SendingByCodeReportsEveryCardAndTheLastCardStays)
{
    load(2);
    stack->sendTopCard(CardDirection::Left);
    EXPECT_EQ(topIndices(), std::vector<int> { 1 });
    stack->sendTopCard(CardDirection::Right);
    // Only card 1 is left by now. Sending it is reported both times, yet it stays in the stack and
    // no "last" follows.
    stack->sendTopCard(CardDirection::Right);
    at(platform::RunLoop::main().nowMs() + 500);
    EXPECT_EQ(cards.events, (QStringList { "sent 0 0 left", "sent 1 1 right", "sent 1 1 right" }));
    EXPECT_EQ(topIndices(), std::vector<int> { 1 });
    EXPECT_EQ(stack->topCard()->superview(), stack.get());
    EXPECT_EQ(cards.asked, (std::vector<int> { 0, 1 })) << "never past the count, never wrapping";
}

TEST_F(CardStackViewTest, DraggingTheLastCardAwayEmptiesTheStackAndSaysSo)
{
    load(1);
    dragBy(-200);
    // Unlike a send by code, a drag does remove the last card, and the drag is reported before the
    // empty stack.
    EXPECT_EQ(cards.events, (QStringList { "dragged 0 left", "last" }));
    EXPECT_EQ(stack->topCard(), nullptr);
    EXPECT_EQ(cards.asked, std::vector<int> { 0 });
    stack->sendTopCard(CardDirection::Right); // nothing left to send
    EXPECT_EQ(cards.events.size(), 2);
}

TEST_F(CardStackViewTest, ATapOnTheTopCardReportsItsIndex)
{
    load(3);
    stack->sendTopCard(CardDirection::Left);
    // Card 0 has flown out by then, so the tap meets card 1.
    at(platform::RunLoop::main().nowMs() + 500);
    window->tap(QPointF(100, 200));
    EXPECT_EQ(cards.events.last(), "tap 1 1");
    window->tap(QPointF(100, 60)); // above the stack
    // One send and one tap; the point at y = 60 lies above the stack's top edge at 100 and adds
    // nothing.
    EXPECT_EQ(cards.events.size(), 2);
}

TEST_F(CardStackViewTest, DrawsAStackMidDrag)
{
    load(4);
    dragBy(80, false);
    keep(snapshot(*window, 2), "card-stack");
    // 80 of 375 is 0.21, short of a quarter, so the card is not sent away although the finger
    // lifts right after its last move.
    window->touchUp(1, QPointF(267, 305));
    EXPECT_TRUE(cards.events.isEmpty());
}
