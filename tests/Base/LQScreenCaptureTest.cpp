// Screen captures: the crop answered in pixels, the whole picture saved to
// the album only, a denied album logged.
#include "BaseScreenTestSupport.h"
#include "ImagePickerController.h"
#include "LQViewExtend.h"
#include "RunLoop.h"
#include "Settings.h"
#include "ViewController.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>

namespace
{

using Authorization = ui::ImagePickerController::Authorization;

// Builds a white screen with a blue panel and a red badge on it. The three colours show at once
// whether a crop is shifted or too large. Each test gets an album folder of its own, and the album
// setting and permission are put back afterwards.
class LQScreenCaptureTest : public basetest::ScreenTest
{
protected:
    void SetUp() override
    {
        basetest::ScreenTest::SetUp();
        // Counts up across the tests of one run, giving capture-album-1, capture-album-2 and so
        // on, so pictures saved by an earlier test are not counted in a later one.
        static int nextAlbum = 0;
        album
            = QDir(lqtest::dataDir()).filePath(QStringLiteral("capture-album-%1").arg(++nextAlbum));
        QDir().mkpath(album);
        platform::Settings::shared().set("album-dir", album);
        ui::ImagePickerController::setAuthorizationStatus(Authorization::Authorized);

        screen = std::make_shared<ui::ViewController>();
        window->setRootViewController(screen);
        screen->view()->setBackgroundColor(Qt::white);
        panel = std::make_shared<ui::View>(QRectF(20, 100, 200, 200));
        panel->setBackgroundColor(Qt::blue);
        screen->view()->addSubview(panel);
        badge = std::make_shared<ui::View>(QRectF(10, 10, 40, 30));
        badge->setBackgroundColor(Qt::red);
        panel->addSubview(badge);
    }
    void TearDown() override
    {
        // Permission and album folder are process-wide, and one test denies the album; without
        // this the next suite would inherit both.
        ui::ImagePickerController::setAuthorizationStatus(Authorization::Authorized);
        platform::Settings::shared().set("album-dir", "");
        basetest::ScreenTest::TearDown();
    }

    // Every PNG under the data folder, relative to it.
    static QStringList picturesWritten()
    {
        QStringList found;
        QDirIterator it(lqtest::dataDir(), { "*.png" }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(lqtest::dataDir()).relativeFilePath(it.next());
        return found;
    }
    // QDir sorts by name unless told otherwise, and the names carry the time from year down to
    // millisecond, so the last entry is the newest picture.
    QStringList albumFiles() const { return QDir(album).entryList({ "*.png" }, QDir::Files); }
    // Uses the run loop's clock in UTC, not the system time, so the expected name does not depend
    // on the machine or its time zone.
    static QString nameForNow()
    {
        return "IMG_"
            + QDateTime::fromMSecsSinceEpoch(platform::RunLoop::main().epochMs())
                  .toUTC()
                  .toString("yyyyMMdd_HHmmsszzz")
            + ".png";
    }
    // An empty image also passes, since the loops never run; callers therefore assert the size
    // first.
    static bool allOneColour(const QImage &image, QColor colour)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != colour)
                    return false;
        return true;
    }

    QString album;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::View> panel;
    std::shared_ptr<ui::View> badge;
};

} // namespace

TEST_F(LQScreenCaptureTest, AViewsPlaceIsCroppedInPixelsAndTheScreenGoesToTheAlbum)
{
    const QStringList before = picturesWritten();
    // Taken before the capture, while the clock still shows the time that goes into the file name.
    const QString name = nameForNow();
    const ui::Image crop = LQViewExtend::screenCapture(*badge);
    // The badge sits at (30, 110) on its screen, 40 x 30 points: 80 x 60 pixels at scale 2.
    EXPECT_EQ(crop.scale(), 2.0);
    ASSERT_EQ(crop.bitmap().size(), QSize(80, 60));
    EXPECT_TRUE(allOneColour(crop.bitmap(), Qt::red)) << "nothing of the panel around it";

    // The crop is returned directly, but the album file is written later, so the loop has to be
    // pumped until it appears.
    ASSERT_TRUE(pumpUntil([&] { return !albumFiles().isEmpty(); }));
    EXPECT_EQ(albumFiles(), QStringList { name });
    const QImage saved(QDir(album).filePath(name));
    EXPECT_EQ(saved.size(), QSize(750, 1334)) << "the whole screen at its scale";
    // Pixel (70, 230) is point (35, 115) at scale 2, which lies inside the badge at (30, 110).
    EXPECT_EQ(saved.pixelColor(70, 230), QColor(Qt::red));
    // Subtracting the earlier files leaves what this capture wrote, wherever it landed under the
    // data folder.
    QStringList added = picturesWritten();
    for (const QString &old : before)
        added.removeAll(old);
    EXPECT_EQ(added.size(), 1) << "the album's file and no other";

    // A rectangle of a view: the view alone is saved, the rectangle cropped.
    advance(1000);
    // The rectangle is in the panel's own coordinates. It starts at x = 60, right of the badge,
    // which ends at 10 + 40 = 50, so the crop must be pure blue; 10 x 5 points give 20 x 10
    // pixels.
    const ui::Image part = LQViewExtend::screenCapture(QRectF(60, 50, 10, 5), *panel);
    ASSERT_EQ(part.bitmap().size(), QSize(20, 10));
    EXPECT_TRUE(allOneColour(part.bitmap(), Qt::blue));
    ASSERT_TRUE(pumpUntil([&] { return albumFiles().size() == 2; }));
    // The panel's 200 x 200 points at scale 2, not the whole screen.
    EXPECT_EQ(QImage(QDir(album).filePath(albumFiles().last())).size(), QSize(400, 400));

    ui::View loose(QRectF(0, 0, 10, 10));
    EXPECT_TRUE(LQViewExtend::screenCapture(loose).isNull()) << "a view on no screen";
}

TEST_F(LQScreenCaptureTest, ADeniedAlbumIsLoggedAndTheCropStillAnswered)
{
    ui::ImagePickerController::setAuthorizationStatus(Authorization::Denied);
    const ui::Image crop = LQViewExtend::screenCapture(*badge);
    ASSERT_EQ(crop.bitmap().size(), QSize(80, 60));
    EXPECT_TRUE(allOneColour(crop.bitmap(), Qt::red));
    // The refusal is reported after the capture has returned, so the log is polled. The crop above
    // does not depend on it.
    ASSERT_TRUE(pumpUntil([&] {
        return std::any_of(logLines.begin(), logLines.end(),
            [](const QString &line) { return line.contains("--->截图保存到相册失败"); });
    }));
    EXPECT_TRUE(albumFiles().isEmpty());
}
