// The stranger strip: each button reports to its own callback, nothing else.
#include "LQChatStrangerView.h"

#include "Button.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "UiTestSupport.h"

namespace
{

class ChatStrangerViewTest : public uitest::UiTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because the lines below already use the window. The layout at
        // the end gives the buttons the frames that tap() relies on.
        UiTest::SetUp();
        window->makeKeyAndVisible();
        bar = std::make_shared<LQChatStrangerView>(QRectF(0, 64, 375, LQChatStrangerView::kHeight));
        window->addSubview(bar);
        window->layoutIfNeeded();
    }
    void tap(const ui::View &view)
    {
        // Taps the middle of the view in window coordinates, so the touch takes the normal route
        // through the window and doesn't call the button directly.
        window->tap(view.convertRectTo(view.bounds(), nullptr).center());
    }
    std::shared_ptr<LQChatStrangerView> bar;
};

TEST_F(ChatStrangerViewTest, EachTapRunsItsOwnCallbackOnceWithItsButton)
{
    QStringList calls;
    // Comparing addresses shows that the sender is the very button tapped. The list keeps growing,
    // so the second check also proves that the first callback didn't run again.
    bar->addFriendHandler = [&](ui::Button &sender) {
        calls << (&sender == &bar->addFriendBtn() ? "add(add)" : "add(other)");
    };
    bar->blockFriendHandler = [&](ui::Button &sender) {
        calls << (&sender == &bar->blockFriendBtn() ? "block(block)" : "block(other)");
    };
    tap(bar->addFriendBtn());
    EXPECT_EQ(calls, QStringList { "add(add)" });
    tap(bar->blockFriendBtn());
    EXPECT_EQ(calls, (QStringList { "add(add)", "block(block)" }));
    lqtest::saveSnapshot(ui::snapshot(*bar, 2), "stranger-bar");
}

TEST_F(ChatStrangerViewTest, ATapWithoutItsCallbackDoesNothing)
{
    int blocks = 0;
    bar->blockFriendHandler = [&](ui::Button &) { ++blocks; };
    // addFriendHandler is still empty here, and the tap must cope with that.
    tap(bar->addFriendBtn());
    EXPECT_EQ(blocks, 0) << "the other callback is not run";
    EXPECT_EQ(bar->addFriendBtn().title(), QStringLiteral("加为好友"));
    EXPECT_EQ(bar->blockFriendBtn().title(), QStringLiteral("拉黑"));
}

} // namespace
