// The application's share sheet.
#include "LQRoomShareView.h"
#include "ImageView.h"
#include "LQRoomShareButton.h"
#include "Label.h"
#include "LiveOverlayTestSupport.h"

namespace
{

// The share sheet is one shared instance, so each test drops it afterwards; otherwise its handler
// and buttons would carry over into the next test.
class LQRoomShareViewTest : public overlaytest::OverlayTest
{
protected:
    void TearDown() override
    {
        LQRoomShareView::resetShareView();
        OverlayTest::TearDown();
    }
    void settle() { at(elapsedMs() + 1000); }
};

TEST_F(LQRoomShareViewTest, ShowsFourPlatformsPlacedOnTheScreen)
{
    auto &sheet = LQRoomShareView::showShareViewWithShareHandler({});
    settle();
    EXPECT_EQ(sheet.superview(), window.get());
    EXPECT_EQ(sheet.tag(), LQRoomShareView::kTag);
    // The panel fills the bottom 130 points of a 667-point screen, so its top edge is at 537.
    EXPECT_EQ(sheet.bgView().frame(), QRectF(0, 667 - 130, 375, 130));
    ASSERT_EQ(sheet.btnArr().size(), 4u);
    const char *titles[] = { "QQ", "微信", "QQ空间", "朋友圈" };
    const int types[] = { 1, 2, 4, 5 };
    for (size_t i = 0; i < 4; ++i) {
        const auto &button = *sheet.btnArr()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(button.tag(), types[i]);
        EXPECT_EQ(button.shareLabel().text(), QString::fromUtf8(titles[i]));
        EXPECT_FALSE(button.shareImageView().image().isNull());
        // Margins of 25 and four buttons of 50 leave 125 of the 375 points for three gaps. The
        // second button starts at about 116.67, and the last at 300 so that it ends at 350.
        EXPECT_NEAR(button.x(), 25 + qreal(i) * (50 + 125.0 / 3), 0.01);
        EXPECT_NEAR(button.y(), 50, 0.01);
        EXPECT_NEAR(button.width(), 50, 0.01);
        EXPECT_NEAR(button.height(), 60, 0.01);
    }
    EXPECT_EQ(LQRoomShareView::titleForShareBtnType(3), "") << "no Weibo button";
    render(*window, QStringLiteral("share-sheet.png"));
}

TEST_F(LQRoomShareViewTest, ATouchDownSharesATapBesideClosesAndASecondShowingTakesTheNewHandler)
{
    std::vector<int> first, second;
    auto &sheet
        = LQRoomShareView::showShareViewWithShareHandler([&](int type) { first.push_back(type); });
    settle();
    // Beside the panel: closes, no handler.
    window->tap(QPointF(180, 200));
    settle();
    EXPECT_EQ(sheet.superview(), nullptr);
    EXPECT_TRUE(first.empty());

    auto &again
        = LQRoomShareView::showShareViewWithShareHandler([&](int type) { second.push_back(type); });
    EXPECT_EQ(&again, &sheet);
    settle();
    // Index 2 is the QQ空间 button, whose type is 4. The pointer is kept to show at the end that the
    // button was not rebuilt.
    const auto panelButton = sheet.btnArr()[2];
    // The panel's background and title do nothing.
    tapView(sheet.bgView(), QRectF(2, 2, 4, 4));
    settle();
    EXPECT_EQ(sheet.superview(), window.get());
    // The type goes out as the finger comes down.
    window->touchDown(1, panelButton->convertRectTo(panelButton->bounds(), nullptr).center());
    // Checked while the finger is still down, so a handler that waited for the release would fail
    // here.
    EXPECT_EQ(second, std::vector<int> { 4 });
    window->touchUp(1, panelButton->convertRectTo(panelButton->bounds(), nullptr).center());
    settle();
    EXPECT_EQ(sheet.superview(), nullptr);
    EXPECT_TRUE(first.empty()) << "the earlier handler was replaced";
    EXPECT_EQ(sheet.btnArr()[2], panelButton) << "the same buttons are reused";
}

} // namespace
