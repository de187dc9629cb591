#include "BeautyFilter.h"
#include "PictureConvert.h"

#include "MediaTestSupport.h"

#include <QPainter>
#include <QRandomGenerator>

using media::BeautyFilter;

namespace
{

// A face-like picture: a noisy skin oval with dark eyes and mouth on a plain ground.
QImage face()
{
    QImage image(320, 320, QImage::Format_RGB32);
    image.fill(QColor(40, 60, 90));
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(224, 172, 140));
    p.drawEllipse(QRect(60, 40, 200, 250));
    p.setBrush(QColor(30, 20, 20));
    p.drawEllipse(QRect(110, 120, 30, 18));
    p.drawEllipse(QRect(180, 120, 30, 18));
    p.setBrush(QColor(150, 40, 50));
    p.drawRect(QRect(130, 220, 60, 12));
    p.end();
    QRandomGenerator rng(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int n = int(rng.bounded(21)) - 10;
            image.setPixelColor(x, y,
                QColor(std::clamp(c.red() + n, 0, 255), std::clamp(c.green() + n, 0, 255),
                    std::clamp(c.blue() + n, 0, 255)));
        }
    return image;
}

// Mean absolute difference of neighbouring brightness values in a square.
double roughness(const media::I420Frame &f, int x0, int y0, int size)
{
    double sum = 0;
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x)
            sum += std::abs(int(f.y()[y * f.width + x]) - int(f.y()[y * f.width + x + 1]));
    return sum / (size * size);
}

int brightness(const media::I420Frame &f, int x, int y)
{
    return f.y()[y * f.width + x];
}

} // namespace

TEST(BeautyFilter, SmoothsSkinAndKeepsEdgesByLevel)
{
    const media::I420Frame before = media::toI420(face());
    double lastRoughness = roughness(before, 150, 170, 24);
    for (int level : { 0, 4, 9 }) {
        media::I420Frame after = before;
        BeautyFilter(level).apply(after);
        const double r = roughness(after, 150, 170, 24); // cheek between eyes and mouth
        if (level == 0) {
            EXPECT_EQ(after.data, before.data);
            continue;
        }
        EXPECT_LT(r, lastRoughness) << "level " << level;
        lastRoughness = r;
        // The eye stays dark against the skin around it.
        EXPECT_GT(brightness(after, 125, 105) - brightness(after, 125, 129), 80)
            << "level " << level;
        if (level == 4) {
            saveSnapshot(media::toImage(before), QStringLiteral("beauty-before"));
            saveSnapshot(media::toImage(after), QStringLiteral("beauty-after"));
        }
    }
}
