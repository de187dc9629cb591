// What the live room's parts join to the room, against the stand-in: the
// viewer's end view's share buttons and the gift panel's combo button.
#include "Button.h"
#include "LQGiftPanel.h"
#include "LQGiftSendBtn.h"
#include "LQGiftView.h"
#include "LQLiveChatInputHelper.h"
#include "LQLiveFunctionView.h"
#include "LQLiveRoomParts.h"
#include "LQVideoEndedView.h"
#include "Label.h"
#include "LiveRoomTestSupport.h"

namespace
{

// Works with the room's own parts rather than recorders, so a tap or a frame runs through the real
// views, and only the outermost effect is caught by the test.
class LiveRoomPartsLinksTest : public liveroomtest::LiveRoomTest
{
protected:
    void TearDown() override
    {
        // The gift panel is shared between tests and would carry its data and selection over. It
        // goes first, while the helper and the screen still stand.
        LQGiftView::resetShareGiftView();
        LiveRoomTest::TearDown();
    }
    // Dereferences without a check, so it is for use after SetUp and before the base TearDown
    // resets the helper.
    static LQLiveRoomParts &parts() { return *entry().roomParts; }
};

TEST_F(LiveRoomPartsLinksTest, TheEndViewsShareButtonsShareToTheirPlatforms)
{
    watch("10201");
    QList<int> platforms;
    // Takes the place of the real share action, so a tap ends here with the platform number it
    // asked for.
    parts().functionView().chatInputHelper().share
        = [&](const LQLiveChatShare &share) { platforms << share.platform; };
    parts().showEndView(false, { { "nickname", QStringLiteral("小鹿") } }, false);
    LQVideoEndedView *ended = parts().playEndView();
    ASSERT_TRUE(ended && ended->superview());
    struct Case {
        int button;
        int platform; // 4 QQ, 3 WeChat, 2 Weibo, 1 Moments
    };
    // Each button tag is paired with the number its share must carry; the two sets are numbered
    // independently.
    const Case cases[] = { { LQVideoEndedView::QQ, 4 }, { LQVideoEndedView::Wechat, 3 },
        { LQVideoEndedView::Circle, 1 }, { LQVideoEndedView::Weibo, 2 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        ui::Button *button = ended->buttonWithTag(c.button);
        ASSERT_TRUE(button);
        // Cleared for each button, so the comparison below also fails if one tap shares twice.
        platforms.clear();
        tap(*button);
        EXPECT_EQ(platforms, QList<int> { c.platform });
    }
}

TEST_F(LiveRoomPartsLinksTest, TheViewersEndViewCountsTheOnlookersTheRoomSent)
{
    // Installed before entering, so the parts are in place when the end frame arrives, and kept in
    // a local so the test can ask them for the end view.
    const auto parts = LQLiveRoomParts::install(screen);
    watch("10201");
    // Cause 0 is an ordinary end, so the viewer's end view opens, and looknum 4 becomes the
    // label's "4 真人围观".
    service.roomSocket().sendToRoom("10201", 11001, { { "looknum", 4 }, { "cause", 0 } }, 10201);
    ASSERT_TRUE(waitFor([&] {
        const LQVideoEndedView *ended = parts->playEndView();
        return ended && ended->superview() && !rooms().isLiving();
    }));
    EXPECT_EQ(parts->playEndView()->onlookersLabel().text(), "4 真人围观");
}

TEST_F(LiveRoomPartsLinksTest, TheRoomSeesTheGiftPanelsComboButtonWhileItCounts)
{
    auto user = LQCacheDataShare::shareStore()->userDetailInfo();
    user->diamond = "500";
    user->gold = "2000";
    watch("10201");
    // Asks by the road the room itself uses, the function view's neighbours, and not the panel, so
    // it is the link between them that gets tested.
    const auto comboShowing = [] { return parts().functionView().neighbours.isComboSendShowing(); };
    EXPECT_FALSE(comboShowing());

    LQGiftView &panel = *LQGiftView::shareGiftView();
    panel.requestGiftDataWithType(3);
    ASSERT_TRUE(waitFor([&] { return !panel.dataSource().isEmpty(); }));
    LQGiftPanel::showForRoom(screen, "10201", 0);
    // Cells are not in the order of the data, so this looks for the cell that shows gift 0. It
    // ends only because some cell maps to that gift.
    int item = 0;
    while (LQGiftView::dataIndexForItem(item) != 0)
        ++item;
    panel.didSelectItemAtIndexPath(*panel.giftCollectionView(), { 0, item });
    ASSERT_EQ(panel.selectedIndex(), 0);
    panel.sendBtn()->sendActionsForControlEvents(ui::Control::TouchUpInside);
    // The combo button exists only while the combo runs: it appears after a send and is null again
    // once the count is over.
    ASSERT_TRUE(waitFor([&] { return panel.giftSendBtn() != nullptr; })) << "the combo counts";
    EXPECT_TRUE(comboShowing());

    // Untouched, the combo ends by itself and the room hears of it.
    ASSERT_TRUE(waitFor([&] { return panel.giftSendBtn() == nullptr; }, 10000));
    EXPECT_FALSE(comboShowing());
}

} // namespace
