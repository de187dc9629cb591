#include "UiTestSupport.h"

#include "MappedPixels.h"

#include <QPainter>

namespace
{

bool allTransparent(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != 0)
                return false;
    }
    return true;
}

} // namespace

// Both kinds: from the heap and mapped on their own.
TEST(MappedPixelsTest, ABlankImageIsClearWritableAndOutlivesItsCopies)
{
    for (const QSize size : { QSize(10, 7), QSize(600, 400) }) {
        SCOPED_TRACE(size.width());
        QImage first = ui::blankImage(size);
        ASSERT_EQ(first.size(), size);
        EXPECT_EQ(first.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_TRUE(allTransparent(first));

        // A copy shares the pixels until one side draws, then they part.
        QImage second = first;
        {
            QPainter painter(&second);
            painter.fillRect(QRect(QPoint(0, 0), size), Qt::red);
        }
        EXPECT_TRUE(allTransparent(first));
        first.setDevicePixelRatio(2);
        first.setPixel(size.width() - 1, size.height() - 1, qRgba(0, 0, 255, 255));
        const QImage kept = first;
        first = QImage(); // the mapping stays while a copy holds it
        EXPECT_EQ(kept.pixel(size.width() - 1, size.height() - 1), qRgba(0, 0, 255, 255));
        EXPECT_EQ(second.pixel(0, 0), qRgba(255, 0, 0, 255));
    }
    EXPECT_TRUE(ui::blankImage(QSize(0, 5)).isNull());
    EXPECT_TRUE(ui::blankImage(QSize(-3, 5)).isNull());
}
