#include "../Platform/webimage/WebImageTestSupport.h"

#include "Button.h"
#include "ImageDecoder.h"
#include "ImageView.h"
#include "LQButtonWebImage.h"
#include "LQImageViewWebImage.h"
#include "Settings.h"
#include "StandinImageMaker.h"
#include "WebImageLoading.h"

#include <QBuffer>
#include <QPainter>

namespace
{

using webimagetest::Result;

// Encodes a plain picture of one colour in memory. The buffer writes straight into the byte array,
// so that array is complete once save() returns.
QByteArray pngOfSize(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor("#3366cc"));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

class LQWebImageTest : public webimagetest::LoaderTest
{
protected:
    void SetUp() override
    {
        // Comes first because the service's address is needed for the settings below.
        LoaderTest::SetUp();
        savedImageBase = platform::Settings::shared().value("image-base");
        savedApiBase = platform::Settings::shared().value("api-base");
        platform::Settings::shared().set("image-base", service.httpBase() + "comm");
        platform::Settings::shared().set("api-base", service.httpBase());
        // Answers under this prefix with a picture that is not square, 300 by 400, so the circle
        // test can see that it was cut.
        service.api().addPrefixHandler(
            "tall/",
            [](const StandinHttpRequest &) {
                StandinHttpResponse response;
                response.contentType = "image/png";
                response.body = pngOfSize(300, 400);
                return response;
            },
            StandinApi::Access::Open);
    }
    void TearDown() override
    {
        // The settings are shared by the process, so they are put back before the base class tears
        // its part down.
        platform::Settings::shared().set("image-base", savedImageBase);
        platform::Settings::shared().set("api-base", savedApiBase);
        LoaderTest::TearDown();
    }
    QString savedImageBase;
    QString savedApiBase;
    // Decodes the picture the service makes for a key, to be compared pixel by pixel with what a
    // view shows.
    static QImage served(const QString &key)
    {
        return ui::ImageDecoder::decode(StandinImageMaker::pngForKey(key)).bitmap();
    }
    static std::shared_ptr<ui::ImageView> imageView()
    {
        return std::make_shared<ui::ImageView>(QRectF(0, 0, 60, 60));
    }
    // One picture for the whole run: pictures compare by identity.
    static const ui::Image &placeholder()
    {
        static const ui::Image image = [] {
            QImage bitmap(2, 2, QImage::Format_ARGB32_Premultiplied);
            bitmap.fill(Qt::gray);
            return ui::Image(bitmap, 1);
        }();
        return image;
    }
    bool waitForImage(const ui::ImageView &view, const QImage &bitmap)
    {
        // Compares the pixels and not the picture objects, since the expected bitmap is decoded
        // separately.
        return lqtest::waitUntil([&] { return view.image().bitmap() == bitmap; });
    }
    bool waitForCached(const QString &key)
    {
        return lqtest::waitUntil([&] { return !cache->imageFromMemory(key).isNull(); });
    }
};

TEST_F(LQWebImageTest, LoadsAKeyUnderTheImageBaseAfterShowingThePlaceholder)
{
    auto view = imageView();
    Result result;
    // The doubled and leading slashes are on purpose: base "comm" and key "/face//a.jpg" must give
    // comm/face/a.jpg.
    LQImageViewWebImage::setWebImageWithSubURLString(
        *view, "/face//a.jpg", placeholder(), result.completion());
    EXPECT_EQ(view->image(), placeholder()) << "the placeholder shows at once";
    ASSERT_TRUE(result.wait());
    EXPECT_EQ(result.url.toString(), service.httpBase() + "comm/face/a.jpg");
    EXPECT_EQ(view->image().bitmap(), served("face/a.jpg")) << "set before the completion ran";
    // None says that the picture came from the network and not from a cache.
    EXPECT_EQ(result.type, ui::ImageCacheType::None);
}

TEST_F(LQWebImageTest, NullKeyShowsThePlaceholderAndReportsAnError)
{
    auto view = imageView();
    // Without a completion, a null placeholder is replaced by the default one.
    LQImageViewWebImage::setWebImageWithSubURLString(*view, QString(), ui::Image());
    EXPECT_EQ(view->image(), ui::Image::named(LQImageViewWebImage::kDefaultPlaceholder));
    EXPECT_FALSE(view->image().isNull());

    Result result;
    LQImageViewWebImage::setWebImageWithSubURLString(
        *view, QString(), ui::Image(), result.completion());
    // There is nothing to load, so the completion has already run when the call returns and no
    // wait is needed.
    EXPECT_TRUE(result.done);
    EXPECT_TRUE(result.image.isNull());
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(view->image().isNull())
        << "only the two-argument form takes the default placeholder";
}

TEST_F(LQWebImageTest, AReusedViewShowsOnlyTheLatestOfTwoOverlappingLoads)
{
    // b is in memory, so the second load lands at once while the first is
    // still on the network: without cancellation the first would land after it.
    auto other = imageView();
    Result warm;
    LQImageViewWebImage::setWebImageWithSubURLString(
        *other, "face/b.jpg", placeholder(), warm.completion());
    // From here on b is in the memory cache, which the overlap below depends on.
    ASSERT_TRUE(warm.wait());

    auto reused = imageView();
    Result first;
    Result second;
    LQImageViewWebImage::setWebImageWithSubURLString(
        *reused, "face/slow.jpg", placeholder(), first.completion());
    LQImageViewWebImage::setWebImageWithSubURLString(
        *reused, "face/b.jpg", placeholder(), second.completion());
    // Checked without waiting, because a hit in memory completes inside the call.
    EXPECT_TRUE(second.done);
    EXPECT_EQ(second.type, ui::ImageCacheType::Memory);

    // A second view asks for the same slow picture. Once that has arrived, the replaced load has
    // had its chance to land too.
    Result witness;
    auto third = imageView();
    LQImageViewWebImage::setWebImageWithSubURLString(
        *third, "face/slow.jpg", placeholder(), witness.completion());
    ASSERT_TRUE(witness.wait());
    // The condition is never true, so this simply runs the event loop for 100 ms.
    lqtest::waitUntil([] { return false; }, 100);
    // A load that was replaced does not report at all, not even as an error.
    EXPECT_FALSE(first.done);
    EXPECT_EQ(reused->image().bitmap(), served("face/b.jpg"));
}

TEST_F(LQWebImageTest, RoundedCopyIsCachedUnderItsDerivedKeyAndReusedWithoutDownloading)
{
    auto view = imageView();
    LQImageViewWebImage::setRadiusImageWithURL(
        *view, "face/r.jpg", QSizeF(40, 40), 8, placeholder());
    ASSERT_TRUE(waitForCached("face/r.jpgradiusCache"));
    const QImage copy = cache->imageFromMemory("face/r.jpgradiusCache").bitmap();
    // Waited for separately, since the copy being in the cache does not mean that the view already
    // has it.
    ASSERT_TRUE(lqtest::waitUntil([&] { return view->image().bitmap() == copy; }));
    const QImage shown = view->image().bitmap();
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0) << "corner cut";
    EXPECT_EQ(qAlpha(shown.pixel(shown.width() / 2, shown.height() / 2)), 255);

    // Counted before the restart, so that an equal number afterwards proves the original was not
    // fetched again.
    const int requests = requestsFor("comm/face/r.jpg");
    restart(); // the copy comes back from disk
    auto again = imageView();
    LQImageViewWebImage::setRadiusImageWithURL(
        *again, "face/r.jpg", QSizeF(40, 40), 8, placeholder());
    EXPECT_EQ(again->image().bitmap(), shown) << "set at once from the derived key";
    EXPECT_EQ(requestsFor("comm/face/r.jpg"), requests);

    auto square = imageView();
    LQImageViewWebImage::setRadiusImageWithURL(
        *square, "face/s.jpg", QSizeF(40, 40), 0, placeholder());
    // With radius 0 the view gets the picture as served, so it can be compared directly.
    ASSERT_TRUE(waitForImage(*square, served("face/s.jpg")));
    EXPECT_TRUE(cache->imageFromCache("face/s.jpgradiusCache").isNull())
        << "radius 0 rounds and caches nothing";
}

TEST_F(LQWebImageTest, BorderedCopiesAreCachedPerColourLevelAndWidth)
{
    // The key joins the picture's key, the level, the width with six decimals and the colour. If
    // one of these were missing, two different borders would share a copy.
    EXPECT_EQ(LQImageViewWebImage::radiusColorCacheKey("face/1.jpg", "12", 1, "ff6600"),
        "face/1.jpg-radiusColorCache+12+1.000000+ff6600");
    auto white = imageView();
    // Colour and level are left empty here, and the key below shows what takes their place: ffffff
    // and default.
    LQImageViewWebImage::setRadiusImageWithURL(*white, "k.jpg", QSizeF(40, 40),
        LQImageViewWebImage::kHalfWidthRadius, QString(), 2, QString(), placeholder());
    const QString whiteKey = "k.jpg-radiusColorCache+default+2.000000+ffffff";
    ASSERT_TRUE(waitForCached(whiteKey));
    // Same picture, size and width as before, but another colour and level, so it needs a copy of
    // its own.
    auto orange = imageView();
    LQImageViewWebImage::setRadiusImageWithURL(*orange, "k.jpg", QSizeF(40, 40),
        LQImageViewWebImage::kHalfWidthRadius, "ff6600", 2, "12", placeholder());
    const QString orangeKey = "k.jpg-radiusColorCache+12+2.000000+ff6600";
    ASSERT_TRUE(waitForCached(orangeKey));

    // The ring is drawn just inside the edge, at the middle of the left side.
    const QImage w = cache->imageFromMemory(whiteKey).bitmap();
    const QImage o = cache->imageFromMemory(orangeKey).bitmap();
    const QPoint edge(2, w.height() / 2);
    EXPECT_EQ(QColor(w.pixel(edge)).name(), "#ffffff");
    EXPECT_EQ(QColor(o.pixel(edge)).name(), "#ff6600");
    EXPECT_EQ(qAlpha(w.pixel(0, 0)), 0) << "half the view's width rounds to a circle";
    EXPECT_TRUE(lqtest::waitUntil([&] { return orange->image().bitmap() == o; }));
}

TEST_F(LQWebImageTest, CircularCopyIsCutAfterThePlaceholderShowed)
{
    // Switches to the prefix that serves the 300 by 400 picture.
    platform::Settings::shared().set("image-base", service.httpBase() + "tall");
    auto view = imageView();
    Result result;
    LQImageViewWebImage::setWebCircleImageWithSubURLString(
        *view, "p.png", placeholder(), result.completion());
    EXPECT_EQ(view->image(), placeholder());
    ASSERT_TRUE(result.wait());
    // The result is square although the source is not, so the picture was cut and not squeezed
    // into an oval.
    EXPECT_EQ(result.image.size(), QSizeF(200, 200));
    EXPECT_EQ(view->image(), result.image);
    const QImage circle = result.image.bitmap();
    EXPECT_EQ(qAlpha(circle.pixel(0, 0)), 0);
    EXPECT_EQ(QColor(circle.pixel(circle.width() / 2, circle.height() / 2)).name(), "#3366cc");

    // Unlike the plain load, the circular one does not call its completion for a null key; the
    // view just shows the placeholder.
    Result never;
    LQImageViewWebImage::setWebCircleImageWithSubURLString(
        *view, QString(), placeholder(), never.completion());
    EXPECT_EQ(view->image(), placeholder());
    lqtest::waitUntil([] { return false; }, 50);
    EXPECT_FALSE(never.done);
}

TEST_F(LQWebImageTest, BlurredLoadBlursOnSuccessAndKeepsThePlaceholderOnFailure)
{
    auto view = imageView();
    LQImageViewWebImage::setBluredWebImageSubURLString(*view, "face/blur.jpg", placeholder());
    // The placeholder is 2 by 2, so this size can only come from the blurred result.
    ASSERT_TRUE(lqtest::waitUntil([&] { return view->image().size() == QSizeF(500, 500); }));

    platform::Settings::shared().set("image-base", service.httpBase() + "missing");
    auto failing = imageView();
    LQImageViewWebImage::setBluredWebImageSubURLString(*failing, "face/blur.jpg", placeholder());
    // The failure changes nothing in the view, so there is no change to wait for. The test waits
    // for the request to arrive and then a little longer, to let the answer be handled.
    ASSERT_TRUE(lqtest::waitUntil([&] { return requestsFor("missing/face/blur.jpg") == 1; }));
    lqtest::waitUntil([] { return false; }, 100);
    EXPECT_EQ(failing->image(), placeholder());
}

TEST_F(LQWebImageTest, ChatPicturesComeFromTheChatBase)
{
    auto view = imageView();
    Result result;
    LQImageViewWebImage::setChatWebImageWithSubURLString(
        *view, "abc", placeholder(), result.completion());
    ASSERT_TRUE(result.wait());
    // Chat pictures are built on the API base, with msg/img/down/ before the key, and not on the
    // image base.
    EXPECT_EQ(result.url.toString(), service.httpBase() + "msg/img/down/abc");
}

TEST_F(LQWebImageTest, ButtonLoadsItsImageAndBackgroundPerState)
{
    auto button = ui::Button::create();
    LQButtonWebImage::setWebImageWithSubURLString(*button, "face/n.jpg", placeholder());
    LQButtonWebImage::setWebBackgroundImageWithSubURLString(
        *button, "face/sel.jpg", ui::Control::Selected, placeholder());
    EXPECT_EQ(button->image(ui::Control::Normal), placeholder());
    // The two loads may finish in either order, so both pictures are waited for together. They
    // belong to different states and slots, and neither may cancel the other.
    ASSERT_TRUE(lqtest::waitUntil([&] {
        return button->image(ui::Control::Normal).bitmap() == served("face/n.jpg")
            && button->backgroundImage(ui::Control::Selected).bitmap() == served("face/sel.jpg");
    }));
    // Loads that have finished must be removed from the button's list.
    EXPECT_EQ(ui::WebImageLoading::pendingLoads(*button), 0);
}

} // namespace
