#include "TestSupport.h"

#include "Font.h"
#include "ImageView.h"
#include "LQMemoryRelease.h"
#include "Label.h"
#include "PrescaledImages.h"
#include "Snapshot.h"
#include "View.h"

#include <QFile>

namespace
{

// A title in the bold face (the sign-in's) over a picture drawn larger than
// its pixels (kept pre-scaled once drawn twice).
std::shared_ptr<ui::View> screen(qreal titleSize = 17)
{
    auto root = std::make_shared<ui::View>(QRectF(0, 0, 120, 80));
    root->setBackgroundColor(Qt::white);
    auto title = std::make_shared<ui::Label>(QRectF(4, 4, 112, 24));
    title->setFont(ui::Font::bold(titleSize));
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

// Resident kilobytes of the font files mapped in this process (smaps).
qint64 fontFilePagesKb()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    qint64 kb = 0;
    bool font = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.isEmpty())
            continue;
        if (fields.at(0).contains('-') && !fields.at(0).endsWith(':')) { // a mapping's first line
            const QByteArray path = fields.size() >= 6 ? fields.at(5) : QByteArray();
            font = path.endsWith(".ttf") || path.endsWith(".ttc") || path.endsWith(".otf")
                || path.endsWith(".otc");
        } else if (font && fields.at(0) == "Rss:" && fields.size() >= 2) {
            kb += fields.at(1).toLongLong();
        }
    }
    return kb;
}

// The font files' pages read for the glyphs drawn go back with the heap's
// free pages, while the files stay mapped for the texts still shown; a glyph
// asked for anew reads its page again and looks as it did.
TEST(LQMemoryReleaseTest, FontFilePagesGoBackAndGlyphsReadAgainLookAsBefore)
{
    const auto shown = screen(); // its text holds its face
    ui::snapshot(*shown, 2);
    const QImage larger = ui::snapshot(*screen(23), 2); // another size: glyphs of their own
    ASSERT_GT(fontFilePagesKb(), 0);
    LQMemoryRelease::letGo(LQMemoryRelease::drawMark());
    LQMemoryRelease::trimHeap();
    EXPECT_EQ(fontFilePagesKb(), 0);
    EXPECT_EQ(ui::snapshot(*screen(23), 2), larger);
    EXPECT_GT(fontFilePagesKb(), 0) << "read again";
}

} // namespace
