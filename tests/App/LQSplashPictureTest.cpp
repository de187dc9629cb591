#include "TestSupport.h"

#include "Image.h"
#include "ImageResource.h"
#include "LQBuiltSplash.h"
#include "LQSplashPicture.h"
#include "LQStartPageViewController.h"
#include "PixelFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <functional>

namespace
{

// A splash of 30 x 50 points at two pixels a point, in a resource folder of
// its own, shown in a window of the same points at 1.5 pixels a point. A
// start that decodes shows the picture as decoded (the frame scales it), then
// scales it to the window's pixels, which is the copy it keeps.
class LQSplashPictureTest : public ::testing::Test
{
protected:
    static constexpr QSizeF kPoints { 30, 50 };
    static constexpr QSize kPixels { 45, 75 };
    static constexpr QSize kSourcePixels { 60, 100 };

    void SetUp() override
    {
        ASSERT_TRUE(QDir(resources.path()).mkpath(QStringLiteral("images")));
        previousResources = ui::Image::resourceDirectory();
        ui::Image::setResourceDirectory(resources.path());
        drawSource(Qt::blue);
    }
    void TearDown() override { ui::Image::setResourceDirectory(previousResources); }

    void drawSource(const QColor &color)
    {
        QImage picture(kSourcePixels, QImage::Format_ARGB32);
        picture.fill(color);
        for (int y = 0; y < 100; ++y)
            picture.setPixelColor(y % 60, y, Qt::white);
        ASSERT_TRUE(picture.save(resources.filePath(QStringLiteral("images/splash@2x.png"))));
    }

    // A byte in the middle of a file changed, as a torn write leaves it.
    static void damage(const QString &path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(file.size() / 2));
        ASSERT_TRUE(file.putChar('\x7f'));
    }
    // The picture replaced, in another colour and with a later time.
    void changeSource(const QColor &color)
    {
        drawSource(color);
        QFile source(sourceFile);
        ASSERT_TRUE(source.open(QIODevice::ReadWrite));
        ASSERT_TRUE(source.setFileTime(
            QDateTime::currentDateTime().addSecs(3600), QFile::FileModificationTime));
    }

    struct Start {
        ui::Image image;
        ui::Image atWindowPixels;
        bool fromKeptCopy = false;
        LQSplashPicture::Origin origin = LQSplashPicture::Origin::Decoded;
    };
    // One start: the picture as the first frame gets it, then kept for the next.
    Start start(const QSize &pixels = kPixels, LQSplashPicture::Ahead ahead = {})
    {
        LQSplashPicture splash(QStringLiteral("splash"), keptFile, built);
        splash.load(kPoints, pixels, std::move(ahead));
        Start started { splash.image(), splash.imageAtWindowPixels(), splash.fromKeptCopy(),
            splash.origin() };
        splash.keepForNextStart();
        return started;
    }

    QTemporaryDir resources;
    QTemporaryDir data;
    QString previousResources;
    const QString keptFile = data.filePath(QStringLiteral("Caches/splash.pixels"));
    const QString sourceFile = resources.filePath(QStringLiteral("images/splash@2x.png"));
    // Pixels as a build would make them; empty: none given.
    LQSplashPicture::BuiltPixels built;
};

} // namespace

TEST_F(LQSplashPictureTest, TheFirstStartDecodesAndLaterOnesReadTheCopyAtTheWindowsPixels)
{
    const Start first = start();
    EXPECT_FALSE(first.fromKeptCopy);
    EXPECT_EQ(first.image.bitmap().size(), kSourcePixels);
    EXPECT_NEAR(first.image.size().width(), kPoints.width(), 0.01);
    EXPECT_NEAR(first.image.size().height(), kPoints.height(), 0.01);
    EXPECT_EQ(first.image.bitmap().pixelColor(40, 2), QColor(Qt::blue));
    EXPECT_EQ(first.atWindowPixels.bitmap().size(), kPixels);
    EXPECT_NEAR(first.atWindowPixels.size().height(), kPoints.height(), 0.01);
    ASSERT_TRUE(QFile::exists(keptFile));

    const Start later = start();
    EXPECT_TRUE(later.fromKeptCopy);
    EXPECT_EQ(later.image.bitmap().size(), kPixels);
    EXPECT_NEAR(later.image.size().width(), kPoints.width(), 0.01);
    EXPECT_NEAR(later.image.size().height(), kPoints.height(), 0.01);
    EXPECT_EQ(later.image.bitmap().pixelColor(40, 2), QColor(Qt::blue));
    // The fading splash of the first start is what every later one shows.
    EXPECT_EQ(later.image.bitmap(), first.atWindowPixels.bitmap());
    EXPECT_EQ(later.atWindowPixels.bitmap(), later.image.bitmap());
    EXPECT_TRUE(start().fromKeptCopy);
}

// A copy that is damaged, short, made before the picture changed or for
// another window is passed over: the picture is decoded, shown, and kept again.
TEST_F(LQSplashPictureTest, ACopyThatDoesNotFitIsPassedOverAndMadeAgain)
{
    const struct {
        const char *name;
        std::function<void()> spoil;
        QSize pixels = kPixels;
        QColor shown = Qt::blue;
    } cases[] = {
        { "damaged", [&] { damage(keptFile); } },
        { "short", [&] { ASSERT_TRUE(QFile(keptFile).resize(QFileInfo(keptFile).size() - 4)); } },
        { "empty", [&] { ASSERT_TRUE(QFile(keptFile).resize(0)); } },
        { "the picture changed", [&] { changeSource(Qt::red); }, kPixels, Qt::red },
        { "another window", [] {}, QSize(60, 100) },
    };
    for (const auto &c : cases) {
        drawSource(Qt::blue);
        QFile::remove(keptFile);
        start();
        ASSERT_TRUE(start().fromKeptCopy) << c.name;
        c.spoil();
        const Start passedOver = start(c.pixels);
        EXPECT_FALSE(passedOver.fromKeptCopy) << c.name;
        EXPECT_EQ(passedOver.image.bitmap().size(), kSourcePixels) << c.name;
        EXPECT_EQ(passedOver.image.bitmap().pixelColor(kSourcePixels.width() - 5, 2), c.shown)
            << c.name;
        const Start again = start(c.pixels);
        EXPECT_TRUE(again.fromKeptCopy) << c.name;
        EXPECT_EQ(again.image.bitmap().size(), c.pixels) << c.name;
        EXPECT_EQ(again.image.bitmap().pixelColor(c.pixels.width() - 5, 2), c.shown) << c.name;
    }
}

// A first start decodes ahead, before its window is up; the start takes that
// picture and keeps the copy as before. With a copy kept nothing is decoded
// ahead, and a copy that does not fit is still passed over.
TEST_F(LQSplashPictureTest, AFirstStartTakesThePictureDecodedAheadAndLaterOnesDecodeNothingAhead)
{
    const auto ahead = [this] { return LQSplashPicture::decodeAhead("splash", keptFile); };
    const LQSplashPicture::Decoding decoding = ahead();
    ASSERT_TRUE(decoding.valid());
    const Start first = start(kPixels, { .decoding = decoding });
    EXPECT_FALSE(first.fromKeptCopy);
    EXPECT_EQ(first.image.bitmap().size(), kSourcePixels);
    EXPECT_EQ(first.image.bitmap().pixelColor(40, 2), QColor(Qt::blue));
    ASSERT_TRUE(QFile::exists(keptFile));

    EXPECT_FALSE(ahead().valid());
    EXPECT_TRUE(start(kPixels, { .decoding = ahead() }).fromKeptCopy);
    const Start otherWindow = start(kSourcePixels, { .decoding = ahead() });
    EXPECT_FALSE(otherWindow.fromKeptCopy);
    EXPECT_EQ(otherWindow.image.bitmap().pixelColor(40, 2), QColor(Qt::blue));
}

// A later start reads its copy ahead, before it knows its window, and shows
// that read (the file is gone by then here) when the copy was made for its
// window; for another window it passes the read over, decodes, and keeps a
// copy for that window. A first start reads no copy ahead.
TEST_F(LQSplashPictureTest, ALaterStartShowsTheCopyReadAheadWhenItWasMadeForItsWindow)
{
    EXPECT_FALSE(LQSplashPicture::readAhead("splash", keptFile).keptCopy.valid());
    start();
    LQSplashPicture::Ahead ahead = LQSplashPicture::readAhead("splash", keptFile);
    ASSERT_TRUE(ahead.keptCopy.valid());
    EXPECT_FALSE(ahead.decoding.valid());
    ahead.keptCopy.wait();
    ASSERT_TRUE(QFile::remove(keptFile));
    const Start later = start(kPixels, ahead);
    EXPECT_EQ(later.origin, LQSplashPicture::Origin::KeptCopy);
    EXPECT_EQ(later.image.bitmap().size(), kPixels);
    EXPECT_NEAR(later.image.size().width(), kPoints.width(), 0.01);
    EXPECT_EQ(later.image.bitmap().pixelColor(40, 2), QColor(Qt::blue));

    start();
    ahead = LQSplashPicture::readAhead("splash", keptFile);
    const Start otherWindow = start(kSourcePixels, ahead);
    EXPECT_EQ(otherWindow.origin, LQSplashPicture::Origin::Decoded);
    EXPECT_EQ(otherWindow.image.bitmap().size(), kSourcePixels);
    const Start again = start(kSourcePixels);
    EXPECT_EQ(again.origin, LQSplashPicture::Origin::KeptCopy);
    EXPECT_EQ(again.image.bitmap().size(), kSourcePixels);
}

// Past the first frame the splash lives as long as the page that shows it,
// not as long as the process, read ahead or not.
TEST_F(LQSplashPictureTest, TheStartLetsThePictureGoOnceItIsKept)
{
    start(); // the copy for the window, which the starts below read
    for (const bool readAhead : { false, true }) {
        LQSplashPicture splash(QStringLiteral("splash"), keptFile);
        splash.load(kPoints, kPixels,
            readAhead ? LQSplashPicture::readAhead("splash", keptFile) : LQSplashPicture::Ahead());
        QImage shown = splash.image().bitmap();
        ASSERT_FALSE(shown.isNull()) << readAhead;
        EXPECT_FALSE(shown.isDetached()) << readAhead;
        splash.keepForNextStart();
        // The pool thread that read the copy lets its hold go as it ends, a
        // moment after handing the picture over.
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_TRUE(shown.isDetached()) << readAhead;
        EXPECT_TRUE(splash.image().isNull()) << readAhead;
    }
}

// The build's pixels are the picture as the client decodes it, pixel for
// pixel, and a first start shows them without decoding, as it shows the
// decoded picture.
TEST_F(LQSplashPictureTest, TheBuildsPixelsAreTheSplashAsDecoded)
{
    ui::Image::setResourceDirectory(previousResources);
    const ui::ImageResource resource
        = ui::ImageResource::find(LQStartPageViewController::kSplashImage);
    const QSize fullSize(LQ_BUILT_SPLASH_WIDTH, LQ_BUILT_SPLASH_HEIGHT);
    const QImage decoded = resource.read().bitmap();
    ASSERT_EQ(decoded.size(), fullSize);
    const QImage mapped
        = ui::PixelFile::read(LQ_BUILT_SPLASH_FILE, ui::PixelFile::keyOf(resource.path, fullSize));
    ASSERT_FALSE(mapped.isNull());
    EXPECT_EQ(mapped, decoded);

    built = { QStringLiteral(LQ_BUILT_SPLASH_FILE), fullSize };
    LQSplashPicture splash(LQStartPageViewController::kSplashImage, keptFile, built);
    splash.load(kPoints, kPixels);
    EXPECT_EQ(splash.origin(), LQSplashPicture::Origin::BuiltPixels);
    EXPECT_EQ(splash.image().bitmap(), decoded);
    EXPECT_NEAR(splash.image().size().height(), kPoints.height(), 0.01);
}

// Built pixels told apart from the picture (green, the picture blue): a first
// start shows them at the picture's size, decodes nothing ahead, and keeps
// the copy for the window from them.
TEST_F(LQSplashPictureTest, AFirstStartShowsTheBuiltPixelsAndKeepsTheCopyFromThem)
{
    QImage green(kSourcePixels, QImage::Format_ARGB32_Premultiplied);
    green.fill(Qt::green);
    built = { data.filePath(QStringLiteral("built.pixels")), kSourcePixels };
    ASSERT_TRUE(
        ui::PixelFile::write(built.file, ui::PixelFile::keyOf(sourceFile, kSourcePixels), green));
    EXPECT_FALSE(LQSplashPicture::decodeAhead("splash", keptFile, built).valid());

    const Start first = start();
    EXPECT_EQ(first.origin, LQSplashPicture::Origin::BuiltPixels);
    EXPECT_EQ(first.image.bitmap().size(), kSourcePixels);
    EXPECT_NEAR(first.image.size().width(), kPoints.width(), 0.01);
    EXPECT_EQ(first.image.bitmap().pixelColor(40, 2), QColor(Qt::green));

    const Start later = start();
    EXPECT_EQ(later.origin, LQSplashPicture::Origin::KeptCopy);
    EXPECT_EQ(later.image.bitmap().size(), kPixels);
    EXPECT_EQ(later.image.bitmap().pixelColor(40, 2), QColor(Qt::green));
}

// A first start reads the built pixels ahead (the file is gone by then
// here) and shows them; pixels made for another size are passed over.
TEST_F(LQSplashPictureTest, AFirstStartShowsTheBuiltPixelsReadAhead)
{
    QImage green(kSourcePixels, QImage::Format_ARGB32_Premultiplied);
    green.fill(Qt::green);
    for (const QSize size : { kSourcePixels, QSize(30, 50) }) {
        built = { data.filePath(QStringLiteral("built.pixels")), size };
        ASSERT_TRUE(ui::PixelFile::write(
            built.file, ui::PixelFile::keyOf(sourceFile, kSourcePixels), green));
        const LQSplashPicture::Ahead ahead = LQSplashPicture::readAhead("splash", keptFile, built);
        ASSERT_TRUE(ahead.builtPixels.valid());
        EXPECT_FALSE(ahead.keptCopy.valid());
        EXPECT_FALSE(ahead.decoding.valid());
        ahead.builtPixels.wait();
        ASSERT_TRUE(QFile::remove(built.file));
        const Start first = start(kPixels, ahead);
        const bool fits = size == kSourcePixels;
        EXPECT_EQ(first.origin,
            fits ? LQSplashPicture::Origin::BuiltPixels : LQSplashPicture::Origin::Decoded);
        EXPECT_EQ(first.image.bitmap().size(), kSourcePixels);
        EXPECT_EQ(
            first.image.bitmap().pixelColor(40, 2), fits ? QColor(Qt::green) : QColor(Qt::blue));
        ASSERT_TRUE(QFile::remove(keptFile));
    }
}

// Built pixels that are missing, damaged, made from the picture before it
// changed or for another size are passed over: the picture is decoded.
TEST_F(LQSplashPictureTest, BuiltPixelsThatDoNotFitFallBackToDecoding)
{
    const QString builtFile = data.filePath(QStringLiteral("built.pixels"));
    const struct {
        const char *name;
        std::function<void()> spoil;
        QSize size = kSourcePixels;
        QColor shown = Qt::blue;
    } cases[] = {
        { "missing", [&] { ASSERT_TRUE(QFile::remove(builtFile)); } },
        { "damaged", [&] { damage(builtFile); } },
        { "short", [&] { ASSERT_TRUE(QFile(builtFile).resize(QFileInfo(builtFile).size() - 4)); } },
        { "the picture changed", [&] { changeSource(Qt::red); }, kSourcePixels, Qt::red },
        { "another size", [] {}, QSize(30, 50) },
    };
    for (const auto &c : cases) {
        drawSource(Qt::blue);
        QFile::remove(keptFile);
        QImage green(kSourcePixels, QImage::Format_ARGB32_Premultiplied);
        green.fill(Qt::green);
        ASSERT_TRUE(ui::PixelFile::write(
            builtFile, ui::PixelFile::keyOf(sourceFile, kSourcePixels), green));
        c.spoil();
        built = { builtFile, c.size };
        const Start shown = start();
        EXPECT_EQ(shown.origin, LQSplashPicture::Origin::Decoded) << c.name;
        EXPECT_EQ(shown.image.bitmap().size(), kSourcePixels) << c.name;
        EXPECT_EQ(shown.image.bitmap().pixelColor(kSourcePixels.width() - 5, 2), c.shown) << c.name;
    }
}

// A window whose pixels are a pixel off the picture's shape is filled to the
// pixel (the frames copy the picture one to one); one of another shape has
// the picture fitted, aspect kept. A copy a pixel short of its window, kept
// before such pictures filled it, is passed over and made again.
TEST_F(LQSplashPictureTest, APictureOfTheWindowsShapeFillsItsPixels)
{
    const struct {
        QSize window;
        QSize shown;
    } cases[] = {
        { kPixels, kPixels },
        { QSize(45, 76), QSize(45, 76) },
        { QSize(46, 75), QSize(46, 75) },
        { QSize(60, 75), QSize(45, 75) },
        { QSize(45, 90), QSize(45, 75) },
    };
    for (const auto &c : cases) {
        QFile::remove(keptFile);
        const Start first = start(c.window);
        EXPECT_EQ(first.atWindowPixels.bitmap().size(), c.shown)
            << c.window.width() << "x" << c.window.height();
        const Start later = start(c.window);
        EXPECT_TRUE(later.fromKeptCopy);
        EXPECT_EQ(later.image.bitmap(), first.atWindowPixels.bitmap());
    }

    QFile::remove(keptFile);
    const QSize window(45, 76);
    QImage shortCopy(kPixels, QImage::Format_ARGB32_Premultiplied);
    shortCopy.fill(Qt::green);
    ASSERT_TRUE(
        ui::PixelFile::write(keptFile, ui::PixelFile::keyOf(sourceFile, window), shortCopy));
    const Start again = start(window);
    EXPECT_FALSE(again.fromKeptCopy);
    EXPECT_EQ(again.atWindowPixels.bitmap().size(), window);
    EXPECT_EQ(again.atWindowPixels.bitmap().pixelColor(40, 2), QColor(Qt::blue));
    EXPECT_TRUE(start(window).fromKeptCopy);
}
