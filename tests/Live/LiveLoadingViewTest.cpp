/*
 * Puts the loading view through its pause, entering, loading and hidden states, and checks text,
 * animation and visibility after each. One view serves the whole table, so a row starts from what
 * the row before left. The second test sets the end panel's message twice, fires its close button,
 * and saves pictures of both views to the data directory.
 */
#include "Button.h"
#include "ImageView.h"
#include "LQLiveLoadingView.h"
#include "LQVideoOfficialEndView.h"
#include "Label.h"
#include "Snapshot.h"

#include "TestSupport.h"

#include <QDir>

namespace
{

class LiveLoadingViewTest : public lqtest::ClockTest
{
};

TEST_F(LiveLoadingViewTest, StatesShowTheirTextAndPicture)
{
    LQLiveLoadingView view(QRectF(0, 0, 375, 667));
    EXPECT_FALSE(view.isHidden()) << "entering from the start";
    EXPECT_EQ(view.loadingLabel->text(), "正在进入包房...");
    EXPECT_TRUE(view.loadingImageView->isAnimating());

    struct Step {
        const char *name;
        std::function<void()> show;
        QString text;
        bool animating;
        bool hidden;
    };
    // The order counts: hiding leaves the loading text and the running animation as they were, and
    // the pause after it has to make the view visible again.
    const QList<Step> steps {
        { "pause", [&] { view.showLivePause(); }, "主播暂停,马上回来", false, false },
        { "entering again", [&] { view.showLiveEntering(); }, "正在进入包房...", true, false },
        { "loading", [&] { view.showLiveStreamLoading(); }, "努力加载中...", true, false },
        { "hidden", [&] { view.hideLoadingView(); }, "努力加载中...", true, true },
        { "pause after hiding", [&] { view.showLivePause(); }, "主播暂停,马上回来", false, false },
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        s.show();
        EXPECT_EQ(view.loadingLabel->text(), s.text);
        EXPECT_EQ(view.loadingImageView->isAnimating(), s.animating);
        // A pause has to drop the 26 frames, not merely stop them, as the last row's still picture
        // is checked next.
        EXPECT_EQ(view.loadingImageView->animationImages().size(), s.animating ? 26 : 0);
        EXPECT_EQ(view.isHidden(), s.hidden);
    }
    EXPECT_FALSE(view.loadingImageView->image().isNull()) << "the pause picture";
}

TEST_F(LiveLoadingViewTest, OfficialEndKeepsOnePanelAndReplacesItsText)
{
    LQVideoOfficialEndView panel(QRectF(0, 0, 375, 667));
    int closes = 0;
    panel.closeBtn->addTarget(ui::Control::TouchUpInside, [&](ui::Control &) { ++closes; });
    panel.setMessage("该直播间因违反社区规范已被关闭");
    panel.setMessage("直播已被管理员结束");
    // The second message replaces the first instead of being added to it.
    EXPECT_EQ(panel.contentLabel->attributedText().string(), "直播已被管理员结束");
    EXPECT_EQ(panel.contentLabel->attributedText().attributesAt(0).lineSpacing, 5.0);
    panel.closeBtn->sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_EQ(closes, 1);

    const QString dir = lqtest::dataDir() + "/live-snapshots";
    QDir().mkpath(dir);
    LQLiveLoadingView loading(QRectF(0, 0, 375, 667));
    loading.showLivePause();
    EXPECT_TRUE(ui::snapshot(loading, 2).save(dir + "/loading-paused.png"));
    EXPECT_TRUE(ui::snapshot(panel, 2).save(dir + "/official-end.png"));
}

} // namespace
