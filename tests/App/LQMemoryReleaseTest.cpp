#include "TestSupport.h"

#include "Font.h"
#include "ImageView.h"
#include "LQMemoryRelease.h"
#include "Label.h"
#include "PrescaledImages.h"
#include "Snapshot.h"
#include "View.h"

namespace
{

// A title in the bold face (the sign-in's) over a picture drawn larger than
// its pixels (kept pre-scaled once drawn twice).
std::shared_ptr<ui::View> screen()
{
    auto root = std::make_shared<ui::View>(QRectF(0, 0, 120, 80));
    root->setBackgroundColor(Qt::white);
    auto title = std::make_shared<ui::Label>(QRectF(4, 4, 112, 24));
    title->setFont(ui::Font::bold(17));
    title->setText(QStringLiteral("登录 Sign in"));
    root->addSubview(title);
    QImage bitmap(30, 24, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            bitmap.setPixel(x, y, qRgba(x * 8, y * 10, 255 - x * 8, 255));
    auto picture = std::make_shared<ui::ImageView>(QRectF(4, 32, 40, 32));
    picture->setImage(ui::Image(bitmap, 2));
    root->addSubview(picture);
    return root;
}

// What is let go once the client has settled comes back as it is next
// drawn: a screen laid out before it, and one laid out after it, look as
// the screen did before.
TEST(LQMemoryReleaseTest, ScreensDrawnAfterTheReleaseLookAsBefore)
{
    const auto shown = screen();
    const QImage before = ui::snapshot(*shown, 2);
    EXPECT_EQ(ui::snapshot(*shown, 2), before);
    ASSERT_GT(ui::PrescaledImages::cachedCount(), 0);
    LQMemoryRelease::letGo(LQMemoryRelease::drawMark());
    EXPECT_EQ(ui::PrescaledImages::cachedCount(), 0);
    EXPECT_EQ(ui::snapshot(*shown, 2), before);
    EXPECT_EQ(ui::snapshot(*screen(), 2), before);
    LQMemoryRelease::trimHeap();
    EXPECT_EQ(ui::snapshot(*screen(), 2), before);
}

} // namespace
