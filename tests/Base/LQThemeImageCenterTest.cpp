/*
 * Checks which pictures a shared image store answers with, both for fields left empty and for
 * fields a theme has filled. The fixture writes the default pictures to a folder, points the
 * picture lookup by name at it and resets the store. The tests then call the store's getters and
 * compare the answers with pictures looked up by name. The store and the resource folder are both
 * process-wide, so set-up and tear-down reset the store around the folder switch and put the
 * earlier folder back.
 */
#include "LQThemeImageCenter.h"
#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace
{

// Every default picture, each a different colour, in a resource folder of
// the test's own.
class LQThemeImageCenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString root = lqtest::dataDir() + "/theme-resources";
        const QString dir = root + "/images";
        QDir().mkpath(dir);
        QStringList names { "TabBar_YaoXin_normal", "TabBar_YaoXin_HL", "tabImage_48",
            "tabImage_60", "TabBar_YaoYou_normal", "TabBar_YaoYou_HL", "VevOzev_search_icon_normal",
            "VevOzev_search_icon_selected", "live_chat_icon_message", "live_chat_icon_share",
            "live_chat_icon_camera", "live_chat_icon_gift_1", "live_chat_icon_gift_2",
            "live_activity_redpacket_1" };
        // These fifteen bubbles are shared out as 1 to 8 for the normal set and 9 to 15 for the
        // special set.
        for (int i = 1; i <= 15; ++i)
            names << QStringLiteral("live_bubble_%1").arg(i);
        for (int i = 0; i < names.size(); ++i) {
            QImage image(4, 4, QImage::Format_ARGB32);
            // With 29 names the hue climbs about 12 degrees a step, from 0 to 28 * 359 / 29 = 346,
            // so it stays below 360 and no two pictures share a hue.
            image.fill(QColor::fromHsv(i * 359 / int(names.size()), 200, 200));
            image.save(dir + "/" + names[i] + "@2x.png");
        }
        // Read before the folder is switched, so that TearDown can put it back for tests that run
        // later in the same process.
        m_previous = ui::Image::resourceDirectory();
        ui::Image::setResourceDirectory(root);
        center().reset();
    }
    void TearDown() override
    {
        center().reset();
        ui::Image::setResourceDirectory(m_previous);
    }
    static LQThemeImageCenter &center() { return LQThemeImageCenter::sharedCenter(); }
    // The null check matters because a missing file could otherwise make two null pictures compare
    // as equal. It is an EXPECT since gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    static ui::Image named(const char *name)
    {
        const ui::Image image = ui::Image::named(QString::fromLatin1(name));
        EXPECT_FALSE(image.isNull()) << name;
        return image;
    }

private:
    QString m_previous;
};

} // namespace

TEST_F(LQThemeImageCenterTest, EmptyFieldsAnswerTheirDefaults)
{
    auto &c = center();
    // The getters run while this table is being built. The normal picture of the centre tab is
    // left out, because asking for it also changes a flag; the next test covers that.
    const struct {
        ui::Image shown;
        const char *name;
    } cases[] = {
        { c.tabBarLeftImage_normal(), "TabBar_YaoXin_normal" },
        { c.tabBarLeftImage_highlight(), "TabBar_YaoXin_HL" },
        { c.tabBarRightImage_normal(), "TabBar_YaoYou_normal" },
        { c.tabBarRightImage_highlight(), "TabBar_YaoYou_HL" },
        { c.tabBarCenterImage_highlight(), "tabImage_60" },
        { c.searchImage_normal(), "VevOzev_search_icon_normal" },
        { c.searchImage_highlight(), "VevOzev_search_icon_selected" },
        { c.liveMessageImage_highlight(), "live_chat_icon_message" },
        { c.liveShareImage_normal(), "live_chat_icon_share" },
        { c.liveCameraImage_highlight(), "live_chat_icon_camera" },
    };
    for (const auto &item : cases)
        EXPECT_EQ(item.shown, named(item.name)) << item.name;
    // An invalid colour is the answer when no theme has set one.
    EXPECT_FALSE(c.tabBarColor().isValid());

    const QList<ui::Image> bubbles = c.bubbles_normal(), special = c.bubbles_special();
    // The sizes are asserted, not just expected, because front() and back() need a list that is
    // not empty.
    ASSERT_EQ(bubbles.size(), 8);
    ASSERT_EQ(special.size(), 7);
    EXPECT_EQ(bubbles.front(), named("live_bubble_1"));
    EXPECT_EQ(bubbles.back(), named("live_bubble_8"));
    EXPECT_EQ(special.front(), named("live_bubble_9"));
    EXPECT_EQ(special.back(), named("live_bubble_15"));
    EXPECT_EQ(c.activityRedPackets(), QList<ui::Image> { named("live_activity_redpacket_1") });
}

TEST_F(LQThemeImageCenterTest, CentreTabDefaultTurnsTheThemeFlagOff)
{
    auto &c = center();
    // Switched on first, so that the getter's side effect on the flag can be seen.
    c.setIsTabBarCenterImageOn(true);
    EXPECT_EQ(c.tabBarCenterImage_normal(), named("tabImage_48"));
    EXPECT_FALSE(c.isTabBarCenterImageOn());
    // A theme picture, once set, is answered and leaves the flag alone.
    const ui::Image theme(QImage(8, 8, QImage::Format_ARGB32), 2);
    c.setTabBarCenterImage_normal(theme);
    // The earlier getter call cleared the flag, so it has to be set again before this half of the
    // test.
    c.setIsTabBarCenterImageOn(true);
    EXPECT_EQ(c.tabBarCenterImage_normal(), theme);
    EXPECT_TRUE(c.isTabBarCenterImageOn());
    // Setting a null picture empties the field, and the default is answered again.
    c.setTabBarCenterImage_normal(ui::Image());
    EXPECT_EQ(c.tabBarCenterImage_normal(), named("tabImage_48"));
}

TEST_F(LQThemeImageCenterTest, GiftButtonShowsTheSecondFrameForFiveOfEightSteps)
{
    const LQAnimatedImage gift = center().liveGiftImage_normal();
    ASSERT_EQ(gift.images.size(), 8);
    EXPECT_DOUBLE_EQ(gift.durationSec, 1.6);
    const ui::Image first = named("live_chat_icon_gift_1"), second = named("live_chat_icon_gift_2");
    // Frames one to four alternate, then the second picture stays to the end: five frames in a
    // row, or 1 s if the 1.6 s are shared evenly at 0.2 s a frame. The list stands in parentheses
    // because the macro would otherwise split it at its commas.
    EXPECT_EQ(gift.images,
        (QList<ui::Image> { first, second, first, second, second, second, second, second }));
    EXPECT_EQ(center().liveGiftImage_highlight(), gift);
}

TEST_F(LQThemeImageCenterTest, SetDefaultImageEmptiesEveryGroup)
{
    // The fields set here come from different groups, and each theme list has a length other than
    // its default, such as 1 bubble against 8 or 2 red packets against 1. A group left filled
    // would therefore show in the sizes.
    auto &c = center();
    const ui::Image theme(QImage(8, 8, QImage::Format_ARGB32), 2);
    c.setLiveCameraImage_highlight(theme);
    c.setSearchImage_normal(theme);
    c.setTabBarRightImage_normal(theme);
    c.setBubbles_normal({ theme });
    c.setActivityRedPackets({ theme, theme });
    c.setLiveGiftImage_normal({ { theme }, 1.0 });
    // Proves that a setter took effect; without this the defaults found after the call would prove
    // little.
    EXPECT_EQ(c.liveCameraImage_highlight(), theme);
    c.setDefaultImage();
    EXPECT_EQ(c.liveCameraImage_highlight(), named("live_chat_icon_camera"));
    EXPECT_EQ(c.searchImage_normal(), named("VevOzev_search_icon_normal"));
    EXPECT_EQ(c.tabBarRightImage_normal(), named("TabBar_YaoYou_normal"));
    EXPECT_EQ(c.bubbles_normal().size(), 8);
    EXPECT_EQ(c.activityRedPackets().size(), 1);
    EXPECT_EQ(c.liveGiftImage_normal().images.size(), 8);
}

TEST_F(LQThemeImageCenterTest, ThemeDownloadCallsNeitherCallback)
{
    int calls = 0;
    // Success and failure add to the same counter, so a zero rules out both.
    center().getUpdateThemeButtonImageWithSuccess([&] { ++calls; }, [&] { ++calls; });
    center().checkThemeImage();
    EXPECT_EQ(calls, 0);
}
