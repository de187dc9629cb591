/*
 * Checks that the pictures used by the refresh header and the theme centre exist, have the
 * expected sizes and differ where they should, and draws them on sheets for viewing. The checks
 * take images by name or straight from the centre, while the sheets pass them through real views
 * and a snapshot. The header states depend on the test clock, which is moved between the calls
 * that start and end a refresh. The centre is shared by the whole process, so the fixture resets
 * it after each test.
 */
#include "BaseTestSupport.h"
#include "ImageView.h"
#include "LQRefreshHeader.h"
#include "LQThemeImageCenter.h"
#include "ScrollView.h"
#include "Snapshot.h"

#include <QDir>

#include <gtest/gtest.h>

namespace
{

// Writes the image for a person to look at when LQ_SNAPSHOT_DIR is set.
void keep(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("LQ_SNAPSHOT_DIR");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(name + ".png"));
}

// The share of a picture's pixels that are not transparent.
qreal coverage(const ui::Image &image)
{
    // One known format with an alpha channel, so that pixels of pictures stored in other ways are
    // counted alike.
    const QImage bitmap = image.bitmap().convertToFormat(QImage::Format_ARGB32);
    int inked = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            inked += qAlpha(bitmap.pixel(x, y)) > 0;
    // A null picture has no pixels; dividing by at least 1 gives 0 for it instead of a division by
    // zero. A 2 by 2 picture with one visible pixel gives 0.25.
    return qreal(inked) / std::max(1, bitmap.width() * bitmap.height());
}

class LQPicturesTest : public basetest::ViewTest
{
protected:
    void TearDown() override
    {
        LQThemeImageCenter::sharedCenter().reset();
        ViewTest::TearDown();
    }
};

} // namespace

TEST_F(LQPicturesTest, EveryRefreshFrameIsAPictureOfTheImageViewsSize)
{
    LQRefreshHeader header;
    header.layoutIfNeeded();
    // The names come from the header's own lists, so a frame added there is checked here without a
    // change to the test.
    for (const QStringList *frames :
        { &header.pullDownArray(), &header.releaseArray(), &header.loadSuccessArray() }) {
        for (const QString &name : *frames) {
            const ui::Image image = ui::Image::named(name);
            // Stops at the first missing picture, whose name is then in the message.
            ASSERT_FALSE(image.isNull()) << name.toStdString();
            EXPECT_EQ(image.size(), QSizeF(30, 30)) << name.toStdString();
        }
    }
    // The pull frames grow: the last covers more than the first.
    EXPECT_GT(coverage(ui::Image::named("pull_down17")), coverage(ui::Image::named("pull_down00")));
    // The spinner turns: neighbouring frames differ.
    EXPECT_NE(ui::Image::named("release_refresh_00").bitmap(),
        ui::Image::named("release_refresh_01").bitmap());
}

TEST_F(LQPicturesTest, EveryThemeDefaultIsAPicture)
{
    LQThemeImageCenter &center = LQThemeImageCenter::sharedCenter();
    const std::vector<std::pair<const char *, ui::Image>> singles = {
        { "tab left", center.tabBarLeftImage_normal() },
        { "tab left hl", center.tabBarLeftImage_highlight() },
        { "tab centre", center.tabBarCenterImage_normal() },
        { "tab centre hl", center.tabBarCenterImage_highlight() },
        { "tab right", center.tabBarRightImage_normal() },
        { "tab right hl", center.tabBarRightImage_highlight() },
        { "search", center.searchImage_normal() },
        { "search hl", center.searchImage_highlight() },
        { "message", center.liveMessageImage_normal() },
        { "share", center.liveShareImage_normal() },
        { "camera", center.liveCameraImage_highlight() },
    };
    for (const auto &[what, image] : singles)
        EXPECT_FALSE(image.isNull()) << what;
    // The highlighted centre tab is meant to be larger than the normal one, so the two sizes are
    // fixed separately.
    EXPECT_EQ(center.tabBarCenterImage_normal().size(), QSizeF(48, 48));
    EXPECT_EQ(center.tabBarCenterImage_highlight().size(), QSizeF(60, 60));
    for (const auto &list : { center.bubbles_normal(), center.bubbles_special(),
             center.activityRedPackets(), center.liveGiftImage_normal().images })
        for (const ui::Image &image : list)
            EXPECT_FALSE(image.isNull());
    // Neighbouring gift frames have to differ, or the animation would seem to stand still.
    EXPECT_NE(center.liveGiftImage_normal().images[0].bitmap(),
        center.liveGiftImage_normal().images[1].bitmap());
}

TEST_F(LQPicturesTest, DrawsTheThemeSheetAndTheHeaderStates)
{
    LQThemeImageCenter &center = LQThemeImageCenter::sharedCenter();
    QList<ui::Image> sheet = { center.tabBarLeftImage_normal(), center.tabBarLeftImage_highlight(),
        center.tabBarCenterImage_normal(), center.tabBarCenterImage_highlight(),
        center.tabBarRightImage_normal(), center.tabBarRightImage_highlight(),
        center.searchImage_normal(), center.searchImage_highlight(),
        center.liveMessageImage_normal(), center.liveShareImage_normal(),
        center.liveCameraImage_normal() };
    // Two gift frames are enough for the sheet; the bubbles and red packets go in whole.
    sheet << center.liveGiftImage_normal().images.mid(0, 2) << center.bubbles_normal()
          << center.bubbles_special() << center.activityRedPackets();
    auto board = std::make_shared<ui::View>(QRectF(0, 0, 375, 300));
    board->setBackgroundColor(QColor("#5A5A66"));
    // Six pictures to a row, in steps of 60 across and 62 down: number 7, counted from 0, lands at
    // x 70, y 72.
    for (int i = 0; i < sheet.size(); ++i) {
        auto view
            = std::make_shared<ui::ImageView>(QRectF(10 + i % 6 * 60, 10 + i / 6 * 62, 60, 60));
        // Centred pictures keep their own size, so the 48 and 60 point tabs can be told apart on
        // the sheet.
        view->setContentMode(ui::ContentMode::Center);
        view->setImage(sheet[i]);
        board->addSubview(view);
    }
    keep(ui::snapshot(*board, 2), "theme-images");

    // The header pulled half way, refreshing and ending, side by side.
    auto strip = std::make_shared<ui::View>(QRectF(0, 0, 375, 150));
    strip->setBackgroundColor(Qt::white);
    window->addSubview(strip);
    std::vector<std::shared_ptr<LQRefreshHeader>> headers;
    for (int i = 0; i < 3; ++i) {
        // Three lists, each 50 high, stacked so that one snapshot shows all three states.
        auto scroll = std::make_shared<ui::ScrollView>(QRectF(0, i * 50, 375, 50));
        strip->addSubview(scroll);
        auto header = std::make_shared<LQRefreshHeader>();
        scroll->addSubview(header);
        header->setFrame(QRectF(0, 0, 375, 50));
        headers.push_back(header);
    }
    // The first list is held pulled down so its header shows.
    static_cast<ui::ScrollView *>(headers[0]->superview())->setContentOffset({ 0, -50 });
    // Half way through frames numbered 00 to 17 is frame 09, the name expected at the end.
    headers[0]->setPullingPercent(0.5);
    headers[1]->beginRefreshing();
    headers[2]->beginRefreshing();
    advance(300);
    // The third header refreshes for 300 ms and then has 700 ms to play its success frames up to
    // the one checked below. The second is never ended, so the snapshot catches it still spinning.
    headers[2]->endRefreshing();
    advance(700);
    EXPECT_EQ(headers[0]->loadingImageName(), "pull_down09");
    EXPECT_EQ(headers[2]->loadingImageName(), "loadsuc_13");
    keep(ui::snapshot(*strip, 2), "refresh-header-states");
}
